/*
 * Hooks the lobby button's click to a scene load: a click counts only in the LOBBY state with no
 * level loading, and the game manager then does the loading.
 */
#include "game/bunker/BunkerEntry.h"

#include "engine//core/SceneManager.h"
#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/ui/UiSound.h"

namespace game {

void BunkerEntry::Awake() {
    if (auto* button = GetComponent<engine::Button>())
        button->onClick.Add(this, &BunkerEntry::OnEnterBunker);
}

void BunkerEntry::OnEnterBunker() {
    GameManager* gm = GameManager::Instance();
    if (gm == nullptr || gm->IsLevelLoading ||
        gm->GameStateController()->CurrentGameState != GameState::LOBBY)
        return;
    UiSound::Click();
    // With the field at -1 and six scenes in the build list, the index is 5.
    const int index =
        bunkerBuildIndex >= 0 ? bunkerBuildIndex : engine::Scenes().sceneCountInBuildSettings() - 1;
    gm->LoadTycoonScene(index);
}

}  // namespace game
