/*
 * Fills a wheel slot from its prize data: picture, tint and amount are chosen by prize type, then
 * the icon is resized to fit its layout frame. Init can run again on the same slot, since it turns
 * the count back on and sizes from the remembered frame. The late update then sets the icon and
 * the text upright again.
 */
#include "game/ui/RewardLuckyWheel.h"

#include <algorithm>
#include <optional>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/SpriteTable.h"
#include "game/data/PlayerDataManager.h"

namespace game {

void RewardLuckyWheel::Init(const DataRewardLuckyWheel& data, const DataLuckyWheel& wheel) {
    engine::Image* icon = iconReward.Get();
    engine::Text* count = txtNumberCoin.Get();
    if (count)
        count->gameObject().SetActive(true);
    auto show = [&](const std::string& sprite, glm::vec4 tint, int amount) {
        if (icon) {
            icon->sprite = sprite;
            icon->color = tint;
        }
        if (count)
            count->SetText(std::to_string(amount));
    };
    switch (static_cast<TypeGift>(data.Type_)) {
        case TypeGift::GOLD:
            show(wheel.IconCoin, kGoldTint, data.Amount);
            break;
        case TypeGift::GEM:
            show(wheel.IconGem, kGemTint, data.Amount);
            break;
        case TypeGift::HAT:
        case TypeGift::SKIN:
        case TypeGift::PET:
            if (PlayerDataManager::GetUnlockSkin(data.CosmeticKind(), data.IdType)) {
                // Owned already: the spin would pay gold, so the slot shows gold.
                show(wheel.IconCoin, kGoldTint, data.NumberCoinReplace);
            } else {
                show(data.Icon, kCosmeticTint, 0);
                if (count)
                    count->gameObject().SetActive(false);
            }
            break;
        // A type without a case of its own gets a grey icon and no count.
        default:
            show(std::string(), glm::vec4(0.5f, 0.5f, 0.5f, 1.0f), 0);
            if (count)
                count->gameObject().SetActive(false);
            break;
    }
    FitIcon();
}

void RewardLuckyWheel::FitIcon() {
    engine::Image* icon = iconReward.Get();
    engine::RectTransform* rect = icon ? icon->gameObject().GetComponent<engine::RectTransform>() : nullptr;
    if (rect == nullptr)
        return;
    // Read on the first call alone: later sizeDelta holds a fitted size, and taking that as the
    // frame could shrink the icon from prize to prize.
    if (!m_frameKnown) {
        m_frame = rect->sizeDelta;
        m_frameKnown = true;
    }
    // Back to the full frame first, so a sprite of unknown size does not keep the previous one's
    // fit.
    rect->sizeDelta = m_frame;
    const std::optional<glm::vec2> native = engine::SpriteTable::Instance().Find(icon->sprite);
    if (!native || native->x <= 0.0f || native->y <= 0.0f)
        return;
    // The largest size of the sprite's proportions inside the frame.
    const float scale = std::min(m_frame.x / native->x, m_frame.y / native->y);
    // A 200 by 100 sprite in a 100 by 80 frame gets scale 0.5 and becomes 100 by 50.
    rect->sizeDelta = *native * scale;
}

void RewardLuckyWheel::LateUpdate() {
    if (engine::Image* icon = iconReward.Get())
        icon->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
    if (engine::Text* count = txtNumberCoin.Get())
        count->transform().SetRotation(glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace game
