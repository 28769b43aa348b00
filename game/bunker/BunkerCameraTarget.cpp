/*
 * Sets the target's position outright, without smoothing, and leaves it unchanged while no soldier
 * exists.
 */
#include "game/bunker/BunkerCameraTarget.h"

#include "game/combat/PlayerStateMachine.h"

namespace game {

void BunkerCameraTarget::LateUpdate() {
    if (PlayerStateMachine* soldier = PlayerStateMachine::Instance())
        transform().SetPosition(soldier->transform().position() + offset);
}

}  // namespace game
