/*
 * Hides the home button, makes sure the object named kManagerName exists, then sends a request
 * through OpenAD. The request is sent even when the object could not be made, and disabling the
 * component shows the button again.
 */
#include "game/services/AddADManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/services/AssetsManager.h"
#include "game/services/OpenAD.h"

namespace game {

void AddADManager::ShowHome(bool shown) {
    if (engine::GameObject* home = HomeButten.Get())
        home->SetActive(shown);
}

void AddADManager::OnEnable() {
    ShowHome(false);
}

void AddADManager::OnDisable() {
    ShowHome(true);
}

void AddADManager::Start() {
    ShowHome(false);
    engine::GameObject* manager = engine::Scenes().Find(kManagerName);
    if (manager == nullptr) {
        if (auto asset = AssetsManager::Instance().GetAsset(kManagerName)) {
            if (engine::AssetDatabase* db = engine::AssetDatabase::Current())
                manager = db->Instantiate(*asset);
            if (manager != nullptr) {
                // The lookup in Start goes by name, so this name lets a later Start find the kept
                // object instead of making another.
                manager->SetName(kManagerName);
                engine::Scenes().DontDestroyOnLoad(manager);
            }
        }
    }
    aDManager = manager;
    OpenAD::Instance().YSAD("HomePage");
}

}  // namespace game
