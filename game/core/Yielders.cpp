/*
 * Builds each timed wait once and returns references that stay valid, because std::map never moves
 * its nodes on insertion.
 */
#include "game/core/Yielders.h"

namespace game {

engine::WaitAwaiter& Yielders::Get(float seconds) {
    auto found = _timeInterval.find(seconds);
    if (found == _timeInterval.end())
        found = _timeInterval.emplace(seconds, engine::Wait(seconds)).first;
    return found->second;
}

engine::WaitAwaiter& Yielders::EndOfFrame() {
    return endOfFrame;
}

}  // namespace game
