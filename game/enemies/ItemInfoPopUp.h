#pragma once
// The floating amount shown where a pickup was collected (gold, blueprints). Every kind shows the
// text it is given and, each time it becomes active, rises straight up by its configured height
// over its configured time while growing to kEndScale times its size, then puts itself away.
// Pooled, so each activation starts the rise over from where the copy was placed.
#include <glm/glm.hpp>
#include <string>

#include "engine/core/Component.h"

namespace game {

class ItemInfoPopUp : public engine::Component {
public:
    static constexpr float kEndScale = 1.5f;

    // `index` picks the icon in kinds that have several; the text is shown as given.
    virtual void SetUp(const std::string& text, int index) = 0;

    void OnEnable() override;
    void Update() override;

protected:
    // Metres risen and seconds taken, from the kind's configuration.
    virtual float RiseHeight() const = 0;
    virtual float RiseDuration() const = 0;

private:
    glm::vec3 m_start{0.0f};
    glm::vec3 m_baseScale{1.0f};
    bool m_haveBaseScale = false;
    float m_elapsed = 0;
};

}  // namespace game
