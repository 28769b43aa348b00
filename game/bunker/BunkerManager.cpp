/*
 * Finds the soldier and the interface root on Awake, broadcasts the two level events on Start,
 * then steps the soldier from Update. Floors come and go through calls made by FloorController.
 */
#include "game/bunker/BunkerManager.h"

#include <algorithm>

#include "engine//core/SceneManager.h"
#include "engine/core/Engine.h"
#include "game/bunker/FloorController.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"

namespace game {

void BunkerManager::Awake() {
    playerStateMachine = engine::Scenes().FindObjectOfType<PlayerStateMachine>(true);
    m_BunkerUI = engine::Scenes().FindObjectOfType<BunkerUIManager>(true);
}

void BunkerManager::Start() {
    // The soldier needs his root state before the start of play dresses and arms him.
    EventManager::Broadcast(Events::InitLevelEvent);
    EventManager::Broadcast(Events::StartLevelEvent);
}

void BunkerManager::Update() {
    GameManager* gm = GameManager::Instance();
    // Without a game manager the test passes, so the soldier still moves when there is no state to
    // consult.
    const bool inBunker = gm == nullptr || gm->GameStateController()->CurrentGameState == GameState::TYCOON;
    if (inBunker && playerStateMachine)
        playerStateMachine->OnUpdate();
}

void BunkerManager::AddFloor(FloorController* floor) {
    m_FloorsManager.emplace_back(floor);
}

void BunkerManager::RemoveFloor(FloorController* floor) {
    // Drops every entry for this floor, even if it was added twice; an unknown floor changes
    // nothing.
    std::erase_if(m_FloorsManager,
                  [floor](const engine::Ref<FloorController>& f) { return f.Get() == floor; });
}

}  // namespace game
