/*
 * Chooses the stage's background once per enable and keeps the press handler registered between
 * OnEnable and OnDisable. An unlock made while the button stays enabled therefore shows only after
 * the next enable.
 */
#include "game/core/StageSelection.h"

#include "engine/core/Engine.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"

namespace game {

void StageSelection::ShowBackground(std::size_t index) {
    if (engine::Image* bg = imgBg.Get(); bg && index < listSprBg.size())
        bg->sprite = listSprBg[index];
}

void StageSelection::OnEnable() {
    ShowBackground(PlayerDataManager::GetUnlockedLevel(levelIndex) ? 0 : 1);
    // Runs after the locked/unlocked choice so that sprite 2 replaces it; levelIndex 1 matches
    // build index 2.
    const engine::Scene* loaded = engine::Scenes().GetSceneAt(1);
    if (loaded && loaded->buildIndex() == levelIndex + 1)
        ShowBackground(2);
    if (engine::Button* b = btnStage.Get())
        b->onClick.Add(this, &StageSelection::StageSelect);
}

void StageSelection::OnDisable() {
    if (engine::Button* b = btnStage.Get())
        b->onClick.Remove(this, &StageSelection::StageSelect);
}

void StageSelection::StageSelect() {
    if (!PlayerDataManager::GetUnlockedLevel(levelIndex))
        return;  // a locked stage ignores the press
    if (GameManager* gm = GameManager::Instance())
        gm->ChangeLevel(levelIndex);
}

}  // namespace game
