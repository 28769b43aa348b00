#pragma once
// A scroll position: value 0..1 (0 = start of the content) and the visible share of the content
// (size 0..1, the handle's length). Setting the value notifies the listeners when it changes.
#include <nlohmann/json.hpp>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

struct ScrollbarConfig {
    float value = 0.0f;  // 0..1
    float size = 0.2f;   // 0..1
    // 0 = continuous; otherwise the value snaps to this many evenly spaced positions.
    int numberOfSteps = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ScrollbarConfig, value, size, numberOfSteps)
};

class Scrollbar final : public Component, public ScrollbarConfig {
public:
    using Config = ScrollbarConfig;

    Signal<float> onValueChanged;

    // Clamps (and snaps to the steps); listeners run only when the stored value changes.
    void SetValue(float v);
    // Sets the value without notifying (restoring a saved position).
    void SetValueWithoutNotify(float v);

private:
    float Normalize(float v) const;
};

}  // namespace engine
