#pragma once
// Cached waits for routines, so that repeated timed sequences (burn ticks, projectile lives,
// delayed level ends) make no new wait objects after the first use of each duration:
//   co_await Yielders::Get(0.5f);
#include <map>

#include "engine/core/Routine.h"

namespace game {

class Yielders {
public:
    Yielders() = delete;

    // The wait of exactly `seconds` of game time, made on the first request for that duration.
    static engine::WaitAwaiter& Get(float seconds);
    // The one end-of-frame wait.
    static engine::WaitAwaiter& EndOfFrame();

private:
    static inline std::map<float, engine::WaitAwaiter> _timeInterval;
    static inline engine::WaitAwaiter endOfFrame = engine::EndOfFrame();
};

}  // namespace game
