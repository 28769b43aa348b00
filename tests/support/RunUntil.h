#pragma once
// Drives the real frame loop at a fixed 60 Hz until a condition holds.
#include <functional>

#include "engine/core/Engine.h"

namespace testing_support {

inline constexpr double kFrameStep = 1.0 / 60.0;

// Runs frames of the current engine until `predicate` is true (checked before each frame and
// after the last one) or `maxFrames` frames have run. Returns whether the predicate held.
bool RunUntil(int maxFrames, const std::function<bool()>& predicate);
bool RunUntil(engine::Engine& engine, int maxFrames, const std::function<bool()>& predicate);

// Runs exactly `frames` frames.
void RunFrames(int frames);

}  // namespace testing_support
