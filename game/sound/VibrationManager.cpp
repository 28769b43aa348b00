/*
 * Sends a vibration to the platform if the player's setting allows it.
 */
#include "game/sound/VibrationManager.h"

#include "engine/platform/Platform.h"
#include "game/data/PlayerDataManager.h"

namespace game {

bool VibrationManager::isVibrationMuted() const {
    // Read at each call, so a changed setting applies from the next pop.
    return !PlayerDataManager::GetVibrateSetting();
}

void VibrationManager::VibratePop() {
    if (isVibrationMuted())
        return;
    if (engine::Platform* platform = engine::Platform::Current())
        platform->vibration().Vibrate();
}

}  // namespace game
