/*
 * Forwards registration to the AIManager, and does nothing when Instance returns null.
 */
#include "game/enemies/AI.h"

#include "game/enemies/AIManager.h"

namespace game {

void AI::RegisterAI() {
    if (AIManager* manager = AIManager::Instance())
        manager->RegisterAI(this);
}

void AI::UnRegisterAI() {
    if (AIManager* manager = AIManager::Instance())
        manager->UnregisterAI(this);
}

}  // namespace game
