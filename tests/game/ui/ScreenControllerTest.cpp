/*
 * Drives the screens of the main scene through the controller, their buttons and direct Show
 * calls, and checks which one is visible, what the top bar offers and whether game time runs. A
 * request made through the controller takes effect on the next frame, so those tests run a frame
 * before they look. Show and the buttons that close a screen act at once. Loading a level takes
 * several frames and is waited for with a limit.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/core/Engine.h"
#include "engine/ui/Image.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

namespace {

using game::GameState;
using game::ScreenState;

class ScreenControllerTest : public ui_testing::ScreenFixture {
protected:
    // Finds only direct or nested children of the interface root by path. The result is null when
    // the path is missing or its object carries no UICanvas.
    game::UICanvas* Screen(const std::string& name) const {
        engine::Transform* t = root->transform().Find(name);
        return t ? t->gameObject().GetComponent<game::UICanvas>() : nullptr;
    }
};

TEST_F(ScreenControllerTest, TwoOpeningCallsInOneFrameShowOnlyTheSecondScreenOnce) {
    game::UICanvas* stage = Screen("UiStage");
    game::UICanvas* pause = Screen("UiPause");
    int stageOpens = 0;
    int pauseOpens = 0;
    stage->SetActionOpen([&] { ++stageOpens; });
    // Two callbacks are waiting but the screen opens once, so just one of them may run and the
    // count ends at 1, not 2.
    stage->SetActionOpen([&] { ++stageOpens; });
    pause->SetActionOpen([&] { ++pauseOpens; });
    ui->OpenUiPause();
    // The later request replaces the earlier one. The pause screen is never shown, so its callback
    // stays unrun and game time keeps its scale of 1.
    ui->OpenUiStage();
    // Nothing switches before the next frame.
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_FALSE(stage->IsShow());
    Frames(1);
    EXPECT_TRUE(stage->IsShow());
    EXPECT_FALSE(pause->IsShow());
    EXPECT_FALSE(ui->MainLobby()->IsShow());
    EXPECT_EQ(stageOpens, 1);
    EXPECT_EQ(pauseOpens, 0);
    EXPECT_EQ(ui->screenState, ScreenState::Stage);
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
    // The top bar shows its back button in place of the lobby buttons.
    EXPECT_TRUE(root->transform().Find("UiTop/BtnBack")->gameObject().activeSelf());
    EXPECT_FALSE(root->transform().Find("UiTop/LobbyButtons")->gameObject().activeSelf());

    ASSERT_TRUE(Press("UiTop/BtnBack"));
    Frames(1);
    EXPECT_FALSE(stage->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_TRUE(root->transform().Find("UiTop/LobbyButtons")->gameObject().activeSelf());
}

// Two kinds of close callback are told apart here. Those given to SetActionClose are used up one
// per hiding, the latest first, while a listener added to ActionClose stays and runs at each
// hiding. Three real hidings therefore give ran = {2, 1} and closes = 3, the third finding no
// one-time callback left.
TEST_F(ScreenControllerTest, CloseCallbacksRunOnceEachAtTheNextHidings) {
    game::UICanvas* stage = Screen("UiStage");
    std::vector<int> ran;
    int closes = 0;
    stage->ActionClose.Add(engine::ListenerKey::Of(&closes), [&] { ++closes; });
    stage->SetActionClose([&] { ran.push_back(1); });
    stage->SetActionClose([&] { ran.push_back(2); });
    stage->SetActionClose(nullptr);  // ignored
    stage->Show(false);              // already hidden: no callback
    EXPECT_TRUE(ran.empty());
    stage->Show(true);
    stage->Show(true);  // already shown: only brought to the front
    stage->Show(false);
    // Callback 2 was added last and runs first. Callback 1 keeps waiting for the next hiding.
    EXPECT_EQ(ran, std::vector<int>{2});
    stage->Show(true);
    stage->Show(false);
    stage->Show(true);
    stage->Show(false);
    EXPECT_EQ(ran, (std::vector<int>{2, 1}));
    EXPECT_EQ(closes, 3);
    EXPECT_FALSE(stage->gameObject().activeSelf());
}

TEST_F(ScreenControllerTest, ShownScreenMovesInFrontOfItsSiblings) {
    game::UICanvas* stage = Screen("UiStage");
    stage->Show(true);
    // The last sibling is the one in front, so a shown screen must have index childCount - 1.
    EXPECT_EQ(stage->transform().GetSiblingIndex(), root->transform().childCount() - 1);
}

TEST_F(ScreenControllerTest, QuitScreenInTheLobbyOpensTheLobbyAndLeavesTimeRunning) {
    ui->OpenUiStage();
    Frames(1);
    // No level is being played, so there is nothing to quit: the request ends in the lobby, and
    // time must not be stopped on the way.
    ui->OpenUiQuitLevel();
    Frames(1);
    EXPECT_FALSE(Screen("UiQuitLevel")->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
}

TEST_F(ScreenControllerTest, QuitScreenInALevelStopsTimeAndYesReturnsToTheLobby) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    // No frame is needed after the play button, because pressing it sets the game state to IN_GAME
    // at once.
    ui->OpenUiQuitLevel();
    Frames(1);
    ASSERT_TRUE(Screen("UiQuitLevel")->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 0.0f);
    // Answering no undoes everything within the press: time runs, the screen is gone and the level
    // goes on, with no frame in between.
    ASSERT_TRUE(Press("UiQuitLevel/Panel/BtnNo"));
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
    EXPECT_FALSE(Screen("UiQuitLevel")->IsShow());
    EXPECT_EQ(State(), GameState::IN_GAME);

    ui->OpenUiQuitLevel();
    Frames(1);
    // Forgets the calls recorded so far, so that the count of 1 below belongs to the yes button
    // alone.
    host->Clear();
    ASSERT_TRUE(Press("UiQuitLevel/Panel/BtnYes"));
    EXPECT_EQ(host->CountOf("HomePage"), 1);
    ASSERT_TRUE(RunUntil(
        120, [] { return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY; }));
    // The lobby state is reached first and the lobby screen follows through the controller, hence
    // one more frame.
    Frames(1);
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_FALSE(Screen("UiQuitLevel")->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
}

TEST_F(ScreenControllerTest, PauseStopsTimeUntilContinue) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    ASSERT_TRUE(engine::PressButton(*eng->scenes().Find("LevelUI"), "InLevel/BtnPause"));
    // Time stops in the press itself, while the pause screen appears a frame later.
    EXPECT_EQ(eng->time().timeScale(), 0.0f);
    Frames(1);
    ASSERT_TRUE(Screen("UiPause")->IsShow());
    const double before = eng->time().time();
    Frames(30);
    // Frames still run at a time scale of 0 but add nothing to game time, so the two values are
    // compared exactly.
    EXPECT_EQ(eng->time().time(), before);
    ASSERT_TRUE(Press("UiPause/BtnContinue"));
    EXPECT_FALSE(Screen("UiPause")->IsShow());
    EXPECT_EQ(eng->time().timeScale(), 1.0f);
    EXPECT_EQ(State(), GameState::IN_GAME);
}

TEST_F(ScreenControllerTest, CloseButtonBehaviourFollowsTheGameState) {
    struct Case {
        GameState state;
        bool hides;
        bool opensLobby;
    } cases[] = {{GameState::LOBBY, true, true},
                 {GameState::IN_GAME, true, false},
                 {GameState::END_GAME, true, true},
                 {GameState::TYCOON, false, false}};
    game::UICanvas* stage = Screen("UiStage");
    for (const auto& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.state));
        ui->OpenUiStage();
        Frames(1);
        ASSERT_TRUE(stage->IsShow());
        // Writes the state directly, so that only the close button's reading of it is tested,
        // without the effects of really entering that state.
        game::GameManager::Instance()->GameStateController()->CurrentGameState = c.state;
        stage->OnClosePressed();
        Frames(1);
        EXPECT_EQ(stage->IsShow(), !c.hides);
        EXPECT_EQ(ui->MainLobby()->IsShow(), c.opensLobby);
        // The controller's state names the last screen it opened, not what is visible: in the
        // IN_GAME case it is still Stage although the stage screen is hidden.
        EXPECT_EQ(ui->screenState, c.opensLobby ? ScreenState::MainLobby : ScreenState::Stage);
    }
}

TEST_F(ScreenControllerTest, LoadingOverlayCoversLevelLoads) {
    game::UICanvas* loading = Screen("UiLoading");
    EXPECT_FALSE(loading->IsShow());
    game::GameManager::Instance()->LoadLevel();
    EXPECT_TRUE(loading->IsShow());
    ASSERT_TRUE(RunUntil(120, [] { return !game::GameManager::Instance()->IsLevelLoading; }));
    EXPECT_FALSE(loading->IsShow());
}

TEST_F(ScreenControllerTest, StageScreenLoadsOnlyUnlockedLevelsAndReturnsToTheLobby) {
    ASSERT_TRUE(Press("UiMainLobby/BtnStage"));
    Frames(1);
    ASSERT_TRUE(Screen("UiStage")->IsShow());
    auto sprite = [&](const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<engine::Image>()->sprite;
    };
    EXPECT_EQ(sprite("UiStage/Stage01"), "stage_current");
    EXPECT_EQ(sprite("UiStage/Stage03"), "stage_locked");
    // The press on a locked stage succeeds, so the button is live and the refusal lies in what it
    // does: the screen stays and no load begins.
    ASSERT_TRUE(Press("UiStage/Stage03"));
    Frames(1);
    EXPECT_TRUE(Screen("UiStage")->IsShow());
    EXPECT_FALSE(game::GameManager::Instance()->IsLevelLoading);

    ASSERT_TRUE(Press("UiStage/Stage01"));
    EXPECT_TRUE(Screen("UiLoading")->IsShow());
    ASSERT_TRUE(RunUntil(
        120, [] { return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY; }));
    Frames(1);
    EXPECT_FALSE(Screen("UiStage")->IsShow());
    EXPECT_FALSE(Screen("UiLoading")->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_EQ(Level()->level, 1);
}

TEST_F(ScreenControllerTest, PopupClosesFromItsBackground) {
    engine::GameObject* popupObject = eng->scenes().CreateGameObject("Popup", &root->transform());
    // Kept inactive while it is built, so that the background button is already assigned when Show
    // first activates the pop-up.
    popupObject->SetActive(false);
    engine::GameObject* bg = eng->scenes().CreateGameObject("BtnBG", &popupObject->transform());
    auto* bgButton = bg->AddComponent<engine::Button>();
    auto* popup = popupObject->AddComponent<game::UICanvasPopup>();
    popup->btnBG.Set(bgButton);
    popup->Show(true);
    ASSERT_TRUE(popup->IsShow());
    EXPECT_TRUE(bgButton->Click());
    EXPECT_FALSE(popup->IsShow());
    EXPECT_FALSE(popupObject->activeSelf());
}

}  // namespace
