/*
 * Both setters store what Normalize returns, so a value set through them is a number in 0..1.
 */
#include "engine/ui/Scrollbar.h"

#include <algorithm>
#include <cmath>

namespace engine {

float Scrollbar::Normalize(float v) const {
    if (std::isnan(v))
        v = 0.0f;
    v = std::clamp(v, 0.0f, 1.0f);
    if (numberOfSteps > 1) {
        const float steps = static_cast<float>(numberOfSteps - 1);
        // Five steps give multiples of 0.25: 0.3 becomes round(1.2) / 4 = 0.25.
        v = std::round(v * steps) / steps;
    }
    return v;
}

void Scrollbar::SetValue(float v) {
    const float next = Normalize(v);
    if (next == value)
        return;
    value = next;
    onValueChanged.Emit(value);
}

void Scrollbar::SetValueWithoutNotify(float v) {
    value = Normalize(v);
}

}  // namespace engine
