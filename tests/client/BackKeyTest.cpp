/*
 * Checks which SDL events count as a back press and what such a press does during play and on the
 * end screens. The first test gives hand-built events to IsBackPress alone; the fixture tests hand
 * them to HandleBackPress in a running game, then advance frames before looking at the screens.
 * The win and lose cases share one game, so each must end in a loaded lobby before the next can
 * play its level.
 */
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include "app/client/BackAction.h"
#include "engine/core/Engine.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/ScreenFixture.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiWin.h"

namespace {

using game::GameState;

// Value-initialised, so fields not set here are zero. SDL marks the repeated key-downs of a held
// key with a nonzero repeat.
SDL_Event KeyEvent(Uint32 type, SDL_Keycode key, bool repeat = false) {
    SDL_Event event{};
    event.type = type;
    event.key.keysym.sym = key;
    event.key.repeat = repeat ? 1 : 0;
    return event;
}

// Built apart from key events because SDL_Event is a union: the type decides whether key or
// cbutton may be read.
SDL_Event PadButton(Uint32 type, SDL_GameControllerButton button) {
    SDL_Event event{};
    event.type = type;
    event.cbutton.button = static_cast<Uint8>(button);
    return event;
}

TEST(BackPressTest, EscGoingDownAndThePadsBackButtonAreBackPresses) {
    struct Case {
        const char* what;
        SDL_Event event;
        bool back;
    } cases[] = {
        {"Esc down", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE), true},
        {"Esc held (repeat)", KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE, true), false},
        {"Esc up", KeyEvent(SDL_KEYUP, SDLK_ESCAPE), false},
        {"another key", KeyEvent(SDL_KEYDOWN, SDLK_BACKSPACE), false},
        {"pad back down", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK), true},
        {"pad back up", PadButton(SDL_CONTROLLERBUTTONUP, SDL_CONTROLLER_BUTTON_BACK), false},
        {"pad A", PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_A), false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(client::IsBackPress(c.event), c.back) << c.what;
}

class BackKeyTest : public ui_testing::ScreenFixture {
protected:
    bool BackInLobby() {
        // The state alone is not enough, as a level may still be loading; running into the limit
        // makes this false and fails the caller's assertion.
        return RunUntil(120, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY;
        });
    }
};

TEST_F(BackKeyTest, DuringPlayItPausesAndResumes) {
    game::GameManager::Instance()->StartLevel();
    ASSERT_EQ(State(), GameState::IN_GAME);
    EXPECT_TRUE(client::HandleBackPress(KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)));
    Frames(1);  // screens switch on the next frame
    ASSERT_NE(ui->uiPause.Get(), nullptr);
    EXPECT_TRUE(ui->uiPause->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 0.0);
    EXPECT_TRUE(client::HandleBackPress(PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK)));
    Frames(1);
    EXPECT_FALSE(ui->uiPause->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 1.0);
}

// The end screens have no back action: the result stays on screen, unpaid and undecided, and the
// screen's own buttons still finish the level.
TEST_F(BackKeyTest, OnTheWinAndLoseScreensItDoesNothing) {
    struct Case {
        const char* what;
        bool win;
        SDL_Event press;
    } cases[] = {
        {"Esc on the win screen", true, KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
        {"pad back on the win screen", true, PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK)},
        {"Esc on the lose screen", false, KeyEvent(SDL_KEYDOWN, SDLK_ESCAPE)},
        {"pad back on the lose screen", false,
         PadButton(SDL_CONTROLLERBUTTONDOWN, SDL_CONTROLLER_BUTTON_BACK)},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ASSERT_TRUE(c.win ? WinLevel() : LoseLevel());
        // The casts give both branches the common base type, which the conditional operator needs
        // for two different screen classes.
        const game::UICanvas* screen = c.win ? static_cast<const game::UICanvas*>(ui->Win())
                                             : static_cast<const game::UICanvas*>(ui->Lose());
        ASSERT_TRUE(screen->IsShow());
        // Taken after the win but before the press, so it serves two checks: with 50 gems here,
        // the press must leave 50 and the collect button must then make it 350.
        const int gems = game::PlayerDataManager::GetGem();

        // The press still counts as handled here, although nothing may change.
        EXPECT_TRUE(client::HandleBackPress(c.press));
        // A full 60 frames pass, so a delayed reaction would show up too, not just an immediate
        // one.
        Frames(60);
        EXPECT_EQ(State(), GameState::END_GAME);
        EXPECT_TRUE(screen->IsShow());
        EXPECT_FALSE(ui->MainLobby()->IsShow());
        EXPECT_FALSE(game::GameManager::Instance()->IsLevelLoading);
        EXPECT_EQ(game::PlayerDataManager::GetGem(), gems);

        if (c.win) {
            ASSERT_TRUE(Press("UiWin/BtnCollectGem"));
            EXPECT_EQ(game::PlayerDataManager::GetGem() - gems, 300);
        } else {
            // The retry button does not have to accept clicks at once, so the test waits for it
            // before pressing.
            ASSERT_TRUE(RunUntil(60 * 4, [&] { return ButtonAt("UiLose/BtnRetry")->IsInteractable(); }));
            ASSERT_TRUE(Press("UiLose/BtnRetry"));
        }
        ASSERT_TRUE(BackInLobby());
        EXPECT_EQ(Level()->Result, game::LevelResult::NotDecided) << "a fresh level is loaded";
    }
}

}  // namespace
