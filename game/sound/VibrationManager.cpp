#include "game/sound/VibrationManager.h"

#include "engine/platform/Platform.h"
#include "game/data/PlayerDataManager.h"

namespace game {

void VibrationManager::OnEnable() {
    s_instance = this;
    // The platform's vibration service needs no set-up of its own here.
}

void VibrationManager::OnDisable() {
    if (s_instance.Get() == this)
        s_instance = nullptr;
}

bool VibrationManager::isVibrationMuted() const {
    return !PlayerDataManager::GetVibrateSetting();
}

void VibrationManager::VibratePop() {
    if (isVibrationMuted())
        return;
    if (engine::Platform* platform = engine::Platform::Current())
        platform->vibration().Vibrate();
}

}  // namespace game
