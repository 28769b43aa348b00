#pragma once
// The floating amount shown when gold is collected: it shows the text it is given (on its own Text
// or its first child's), rises by `height` over `duration` while growing to 1.5 times its size and
// puts itself away when the rise ends. Pooled, so it starts over each time it becomes active.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"

namespace game {

struct MoneyPopUpConfig {
    float height = 1.5f;    // metres risen
    float duration = 0.8f;  // seconds of the rise
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MoneyPopUpConfig, height, duration)
};

class MoneyPopUp : public engine::Component, public MoneyPopUpConfig {
public:
    using Config = MoneyPopUpConfig;
    static constexpr float kEndScale = 1.5f;

    // `index` selects an icon in other pop-ups; the money pop-up has one.
    void SetUp(const std::string& text, int index);
    const std::string& Shown() const;

    void OnEnable() override;
    void Update() override;

private:
    glm::vec3 m_start{0.0f};
    glm::vec3 m_baseScale{1.0f};
    bool m_haveBaseScale = false;
    float m_elapsed = 0;
};

}  // namespace game
