/*
 * Reads the engine's real-time clock every frame and turns it into the displayed text.
 */
#include "game/data/Timer.h"

#include <cmath>
#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"

namespace game {

void Timer::Update() {
    timeLevel = static_cast<float>(engine::GameTime().realtimeSinceStartup());
    displayText = FormatClock(timeLevel);
    if (auto* text = GetComponent<engine::Text>())
        text->SetText(displayText);
}

std::string Timer::FormatClock(float seconds) {
    // Negative input gives 00:00. An input of 3725.9 floors to 3725, which is 62 minutes and 5
    // seconds, shown as 02:05.
    const long total = seconds > 0 ? static_cast<long>(std::floor(seconds)) : 0;
    char text[8];
    std::snprintf(text, sizeof text, "%02ld:%02ld", (total / 60) % 60, total % 60);
    return text;
}

}  // namespace game
