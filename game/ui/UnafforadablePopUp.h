#pragma once
// The floating "cannot afford" text: appears exactly where it was placed, black, its opacity and
// height (1 m plus the curve above the start) following its curves while it stays active; its
// scale is left alone.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/PopUpCurve.h"

namespace game {

struct UnafforadablePopUpConfig {
    PopUpCurve opacityCurve;  // alpha (0..1) by seconds since enabled
    PopUpCurve heightCurve;   // metres above 1 m over the start
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UnafforadablePopUpConfig, opacityCurve, heightCurve)
};

class UnafforadablePopUp final : public engine::Component, public UnafforadablePopUpConfig {
public:
    using Config = UnafforadablePopUpConfig;

    engine::Ref<engine::Text> tmp;
    float time = 0;  // seconds since enabled, game time
    glm::vec3 origin{0.0f};
    glm::vec4 originColor{1.0f};
    glm::vec3 originPosition{0.0f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    void Apply();
    bool m_created = false;
};

}  // namespace game
