#pragma once
// A floating damage number: each time it is enabled it appears where it was placed, moved by a
// random whole number of metres (-2 to 1) in x and in z, and for as long as it stays active its
// opacity, scale and height follow its curves (height is 1 m plus the curve above the start).
// The text is red-orange. The owner that enables it also puts it away.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Text.h"
#include "game/ui/PopUpCurve.h"

namespace game {

struct DamagePopUpAnimationConfig {
    PopUpCurve opacityCurve;  // alpha (0..1) by seconds since enabled
    PopUpCurve scaleCurve;    // times the scale it was created with
    PopUpCurve heightCurve;   // metres above 1 m over the start
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DamagePopUpAnimationConfig, opacityCurve, scaleCurve,
                                                heightCurve)
};

class DamagePopUpAnimation : public engine::Component, public DamagePopUpAnimationConfig {
public:
    using Config = DamagePopUpAnimationConfig;

    static constexpr glm::vec3 kColor{0.8f, 0.2f, 0.0f};

    // The text shown: on this object or its first child.
    engine::Ref<engine::Text> tmp;
    float time = 0;          // seconds since enabled, game time
    glm::vec3 origin{0.0f};  // where this showing started, after the shift
    glm::vec4 originColor{1.0f};
    glm::vec3 originScale{1.0f};
    glm::vec3 originPosition{0.0f};

    void Awake() override;
    void OnEnable() override;
    void Update() override;

protected:
    // Where a showing starts, from the position it was placed at.
    virtual glm::vec3 StartFrom(const glm::vec3& placed) const;
    virtual void Apply();

private:
    bool m_created = false;
};

}  // namespace game
