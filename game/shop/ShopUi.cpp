/*
 * Gives the shop panels access to the player's gems and gold, and sets how buttons and names are
 * shown. The purse functions use the game manager's profile, or a temporary one when there is
 * none. The interface helpers do nothing when their target is absent, so panels can call them
 * without checks.
 */
#include "game/shop/ShopUi.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdio>
#include <utility>

#include "engine/ui/CanvasGroup.h"
#include "game/core/CommonConst.h"
#include "game/core/GameManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiController.h"

namespace game::shop_ui {

namespace {

// How a spent button looks: the whole button faded.
constexpr float kUnusableAlpha = 0.45f;

// Null when there is no game manager or it has no profile; callers then construct a Profile of
// their own for that one call.
Profile* CurrentProfile() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GetProfile() : nullptr;
}

// Keys must match the member names exactly, including case: "RARE" is found, "Rare" is not. The
// declared size has to grow with each added pair.
constexpr std::array<std::pair<std::string_view, std::string_view>, 15> kChineseNames{{
    {"COMMON", "普通"},
    {"RARE", "稀有"},
    {"EPIC", "史诗"},
    {"MYTHICAL", "神话"},
    {"LEGENDARY", "传奇"},
    {"GEM", "钻石"},
    {"GOLD", "金币"},
    {"DESIGN", "设计"},
    {"EQUIPMENT", "装备"},
    {"Machine", "机器人"},
    {"TeslaCoil", "特斯拉线圈"},
    {"Rocket", "火箭"},
    {"Flamethrower", "火焰喷射器"},
    {"Lazer", "激光"},
    {"", ""},
}};

}  // namespace

int Gems() {
    if (Profile* p = CurrentProfile())
        return p->GetGem();
    return Profile().GetGem();
}

int Gold() {
    if (Profile* p = CurrentProfile())
        return p->GetGold();
    return Profile().GetGold();
}

void AddGems(int amount, std::string_view reason) {
    if (Profile* p = CurrentProfile())
        p->AddGem(amount, reason);
    else
        Profile().AddGem(amount, reason);
}

void AddGold(int amount, std::string_view reason) {
    if (Profile* p = CurrentProfile())
        p->AddGold(amount, reason);
    else
        Profile().AddGold(amount, reason);
}

void Toast(std::string_view text) {
    if (UiController* ui = UiController::Instance())
        ui->PopupNotEnough(std::string(text));
}

void SetUsable(engine::Button* button, bool usable) {
    if (button == nullptr)
        return;
    button->SetInteractable(usable);
    // The canvas group is optional: without one the button still stops or starts responding but
    // does not fade.
    if (auto* group = button->gameObject().GetComponent<engine::CanvasGroup>())
        group->alpha = usable ? 1.0f : kUnusableAlpha;
}

void SetActive(const engine::SceneRef<engine::GameObject>& object, bool active) {
    if (engine::GameObject* go = object.Get())
        go->SetActive(active);
}

// A missing name stays missing, so callers can tell it from an empty one.
std::optional<std::string> GetName(std::optional<std::string_view> name) {
    if (!name)
        return std::nullopt;
    if (CommonConst::Instance().isChinesization && !name->empty()) {
        for (const auto& [english, chinese] : kChineseNames) {
            if (english == *name)
                return std::string(chinese);
        }
    }
    return std::string(*name);
}

std::string HexColour(float r, float g, float b) {
    // Clamping keeps each channel to two hex digits, and 0.5 becomes 127.5, rounded to 128 and
    // printed as 80.
    auto byte = [](float v) { return static_cast<int>(std::lround(std::clamp(v, 0.0f, 1.0f) * 255.0f)); };
    // Seven characters and the terminating null fill this buffer exactly.
    char buf[8];
    std::snprintf(buf, sizeof buf, "#%02X%02X%02X", byte(r), byte(g), byte(b));
    return buf;
}

}  // namespace game::shop_ui
