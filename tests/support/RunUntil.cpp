/*
 * Steps an engine by a fixed time per frame, so game time follows the frame count and not the wall
 * clock.
 */
#include "support/RunUntil.h"

namespace testing_support {

bool RunUntil(engine::Engine& engine, int maxFrames, const std::function<bool()>& predicate) {
    for (int i = 0; i < maxFrames; ++i) {
        if (predicate())
            return true;
        engine.Frame(kFrameStep);
    }
    // Catches a condition met by the last frame; with `maxFrames` 0 this is the only check.
    return predicate();
}

bool RunUntil(int maxFrames, const std::function<bool()>& predicate) {
    return RunUntil(engine::Engine::Current(), maxFrames, predicate);
}

void RunFrames(int frames) {
    engine::Engine::Current().RunFrames(frames, kFrameStep);
}

}  // namespace testing_support
