/*
 * Registers this scene root with the game manager, if there is one.
 */
#include "game/bunker/TycoonManager.h"

#include "game/core/GameManager.h"

namespace game {

void TycoonManager::Start() {
    if (GameManager* gm = GameManager::Instance())
        gm->RegisterTycoonScene(this);
}

}  // namespace game
