/*
 * Gives the screen tests a booted game, with pointers to the interface root, its controller and a
 * host that records the calls made to it. SetUp must finish first, and when one of its assertions
 * fails the test body is skipped, so tests use root and ui unchecked. The helpers read the game
 * through its singletons and step it frame by frame.
 */
#pragma once
// The real game booted to the lobby with a recording host installed, and shortcuts to the
// screens of the main scene's interface root.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/platform/Platform.h"
#include "engine/platform/RecordingHost.h"
#include "engine/ui/Button.h"
#include "game/core/GameManager.h"
#include "game/core/LevelManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/UiController.h"
#include "support/GameFixture.h"

namespace ui_testing {

class ScreenFixture : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToLobby());
        auto recording = std::make_unique<engine::RecordingHost>();
        // The platform takes ownership below, so the plain pointer is kept first. Installed after
        // booting, the recorder holds no calls from the boot.
        host = recording.get();
        engine::Platform::Current()->SetHost(std::move(recording));
        root = eng->scenes().Find("UICanvas");
        ASSERT_NE(root, nullptr);
        ui = game::UiController::Instance();
        ASSERT_NE(ui, nullptr);
    }

    static game::GameState State() {
        return game::GameManager::Instance()->GameStateController()->CurrentGameState;
    }
    static game::LevelController* Level() {
        // Null when the current level manager is of another type or absent, as can be the case
        // while a level loads.
        return dynamic_cast<game::LevelController*>(game::GameManager::Instance()->GetLevelManager());
    }
    bool Press(const std::string& path) { return engine::PressButton(*root, path); }
    engine::Button* ButtonAt(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t ? t->gameObject().GetComponent<engine::Button>() : nullptr;
    }
    static game::RewardedVideoGate& Gate() { return game::RewardedVideoGate::Current(); }
    // The frame count is a limit. The result tells whether the predicate came true within it.
    bool RunUntil(int frames, const std::function<bool()>& predicate) {
        return testing_support::RunUntil(*eng, frames, predicate);
    }
    void Frames(int n) { eng->RunFrames(n); }
    // Plays from the lobby to the lose screen.
    bool LoseLevel() {
        // Skips the play button and its host call. The level must already be loaded, since Level()
        // is used unchecked.
        game::GameManager::Instance()->StartLevel();
        Level()->LoseGame();
        return RunUntil(120, [] { return State() == game::GameState::END_GAME; });
    }
    bool WinLevel() {
        game::GameManager::Instance()->StartLevel();
        Level()->WinGame();
        return RunUntil(120, [] { return State() == game::GameState::END_GAME; });
    }

    engine::RecordingHost* host = nullptr;
    engine::GameObject* root = nullptr;
    game::UiController* ui = nullptr;
};

}  // namespace ui_testing
