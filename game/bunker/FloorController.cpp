/*
 * Hides its ceilings while the player is inside the trigger and shows them again when he leaves.
 * It also joins the bunker manager's floor list on Start and leaves it on destruction.
 */
#include "game/bunker/FloorController.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/bunker/BunkerManager.h"

namespace game {

namespace {
constexpr const char* kPlayerTag = "Player";
}

void FloorController::Start() {
    if (BunkerManager* bunker = BunkerManager::Instance())
        bunker->AddFloor(this);
}

void FloorController::OnDestroy() {
    // Instance is null when no manager runs, and then there is no list to leave.
    if (BunkerManager* bunker = BunkerManager::Instance())
        bunker->RemoveFloor(this);
}

void FloorController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerTag))
        ShowCeiling(false);
}

void FloorController::OnTriggerExit(engine::Collider& other) {
    if (other.gameObject().CompareTag(kPlayerTag))
        ShowCeiling(true);
}

void FloorController::ShowCeiling(bool show) {
    for (auto& ceiling : m_Ceiling) {
        if (ceiling)
            ceiling->SetActive(show);
    }
}

}  // namespace game
