#pragma once
// Easing curves: map a tween's linear progress t in [0, 1] to the eased progress written to its target.
// Every curve starts at 0 and ends at 1; Back and Elastic overshoot in between (OutBack peaks near 1.1).
namespace engine {

enum class Ease {
    Linear,
    InSine,
    OutSine,
    InOutSine,
    InQuad,
    OutQuad,
    InOutQuad,
    InCubic,
    OutCubic,
    InOutCubic,
    InQuart,
    OutQuart,
    InOutQuart,
    InQuint,
    OutQuint,
    InOutQuint,
    InExpo,
    OutExpo,
    InOutExpo,
    InCirc,
    OutCirc,
    InOutCirc,
    InBack,
    OutBack,
    InOutBack,
    InElastic,
    OutElastic,
    InOutElastic,
    InBounce,
    OutBounce,
    InOutBounce,
};

// Eased progress for linear progress t; t is clamped to [0, 1].
float EaseValue(Ease ease, float t);

// The curve's name as written in code ("OutQuad"), for logs and test names.
const char* EaseName(Ease ease);

}  // namespace engine
