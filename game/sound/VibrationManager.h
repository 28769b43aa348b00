#pragma once
// Short vibration pops, honouring the player's vibration switch. A scene component of the main
// scene; the desktop client turns the platform's pops into gamepad rumble where there is a pad.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class VibrationManager final : public engine::Component {
public:
    // The manager that is active now, or null (then nothing vibrates through it).
    static VibrationManager* instance() { return s_instance.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    // The player switched vibration off in the settings.
    bool isVibrationMuted() const;
    // One short pop through the platform, unless muted.
    void VibratePop();

private:
    static inline engine::Ref<VibrationManager> s_instance;
};

}  // namespace game
