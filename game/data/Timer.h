#pragma once
// The in-level clock: real seconds since the application started, shown as two-digit minutes
// within the hour and two-digit seconds ("03:07").
#include <string>

#include "engine/core/Component.h"

namespace game {

class Timer : public engine::Component {
public:
    // Real seconds since start-up, refreshed every frame.
    float timeLevel = 0;
    // What the clock shows; also written into a Text on the same object, when there is one.
    std::string displayText = "00:00";

    float GetTime() const { return timeLevel; }
    void Update() override;

    // "mm:ss" of `seconds`, minutes counted within the hour.
    static std::string FormatClock(float seconds);
};

}  // namespace game
