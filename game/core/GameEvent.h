#pragma once
// Base of every event sent over the EventManager bus. Each kind has one shared instance in
// Events; publishers write the payload into it and broadcast it.

namespace game {

class GameEvent {
public:
    GameEvent() = default;
    virtual ~GameEvent() = default;
    GameEvent(const GameEvent&) = delete;
    GameEvent& operator=(const GameEvent&) = delete;

    // Restores the payload fields to their default constants.
    virtual void ResetAll() = 0;
};

}  // namespace game
