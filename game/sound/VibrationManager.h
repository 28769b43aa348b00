#pragma once
// Short vibration pops, honouring the player's vibration switch. A scene component of the main
// scene; the desktop client turns the platform's pops into gamepad rumble where there is a pad.
#include "game/core/Singleton.h"

namespace game {

class VibrationManager final : public SimpleSceneSingleton<VibrationManager> {
public:
    // The manager that is active now, or null (then nothing vibrates through it; see Singleton.h).
    static VibrationManager* instance() { return Instance(); }

    // The player switched vibration off in the settings.
    bool isVibrationMuted() const;
    // One short pop through the platform, unless muted.
    void VibratePop();
};

}  // namespace game
