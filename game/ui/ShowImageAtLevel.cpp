#include "game/ui/ShowImageAtLevel.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace game {

void ShowImageAtLevel::Start() {
    auto& scenes = engine::Scenes();
    // The level scene sits at load position 1, beside the main scene.
    const int levelBuildIndex = scenes.sceneCount() > 1 ? scenes.GetSceneAt(1)->buildIndex() : -1;
    gameObject().SetActive(levelBuildIndex > targetSceneIndex);
}

}  // namespace game
