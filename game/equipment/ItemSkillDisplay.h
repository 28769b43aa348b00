#pragma once
// One effect line of the item pop-up: the effect text of a rarity tier and a lock over the tiers
// the item has not reached.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Text.h"

namespace game {

struct ItemSkillDisplayConfig {
    engine::SceneRef<engine::Text> txtEffectDes;
    engine::SceneRef<engine::GameObject> imgLock;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemSkillDisplayConfig, txtEffectDes, imgLock)
};

class ItemSkillDisplay final : public engine::Component, public ItemSkillDisplayConfig {
public:
    using Config = ItemSkillDisplayConfig;

    void SetTextEffecTDes(const std::string& text) {
        if (txtEffectDes)
            txtEffectDes->SetText(text);
    }
    void SetTextEffectColor(const glm::vec4& colour) {
        if (txtEffectDes)
            txtEffectDes->color = colour;
    }
    void ToggleImgLock(bool flag) {
        if (imgLock)
            imgLock->SetActive(flag);
    }
};

}  // namespace game
