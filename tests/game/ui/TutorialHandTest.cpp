/*
 * Drives the tutorial hand through the lobby and level screens: a test presses the play button,
 * steps frames, feeds mouse or touch input or broadcasts a game event, then reads whether the hand
 * is active and where it stands. The fixture finds the hand once in SetUp and its helpers read
 * that pointer, so a test that loads another level has to find the hand again. Fed input takes
 * effect only when a frame runs after it, while broadcast events are expected to act before the
 * call returns.
 */
#include "game/ui/TutHand.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/input/Input.h"
#include "engine/ui/Image.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/ui/MinimapIconManager.h"
#include "game/ui/RadarController.h"

namespace {

using game::TutHand;

class TutorialHandTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        // Found while the level's interface is up; the hand itself starts hidden.
        engine::GameObject* levelUi = engine::Scenes().Find("LevelUI");
        // A fatal failure in SetUp keeps the test body from running, so no test goes on with a
        // null hand.
        ASSERT_NE(levelUi, nullptr);
        engine::Transform* t = levelUi->transform().Find("TutHand");
        ASSERT_NE(t, nullptr);
        hand = t->gameObject().GetComponent<TutHand>();
        ASSERT_NE(hand, nullptr);
    }
    TutHand* Hand() const { return hand; }
    bool Shown() const { return hand->gameObject().activeInHierarchy(); }
    glm::vec2 HandAt() const { return hand->transHands->ScreenRect().center(); }
    bool LoadLevel(int level) {
        game::GameManager::Instance()->ChangeLevel(level);
        // Both conditions are needed: when the change is asked for from the lobby, the state alone
        // could already match while the new level is still loading. Callers assert on the result,
        // which is false when the limit runs out.
        return RunUntil(120, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == game::GameState::LOBBY;
        });
    }
    // One press of the mouse button anywhere, held for a frame and let go.
    void Click() {
        // The button stays down across one frame so that per-frame code sees it pressed, and the
        // second frame lets the release be seen before a next press.
        engine::Input* input = engine::Input::Current();
        input->FeedPointerPosition({540, 300});
        input->FeedPrimaryButton(true);
        Frames(1);
        input->FeedPrimaryButton(false);
        Frames(1);
    }

    TutHand* hand = nullptr;
};

TEST_F(TutorialHandTest, OnTheFirstLevelTheHandWaitsThenTravelsItsPathAndGoesAtTheFirstClick) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    ASSERT_TRUE(Shown());
    const glm::vec2 start = HandAt();
    Frames(24);  // 0.4 s: still waiting
    EXPECT_EQ(HandAt(), start);
    // With the 24 frames before, this makes 54 frames or 0.9 s, about 0.4 s into the first leg. A
    // count that ended on a full lap would find the hand back at its start.
    Frames(30);  // past the half-second wait
    ASSERT_EQ(Hand()->paths.size(), 5u);
    EXPECT_TRUE(Hand()->tween.playing);
    EXPECT_NE(HandAt(), start) << "the hand slides along its path";
    // The authored path is a closed loop from and back to the first point.
    const auto near = [](glm::vec2 a, glm::vec2 b) { return glm::distance(a, b) < 0.01f; };
    EXPECT_TRUE(near(Hand()->PathPoint(0.0f), Hand()->paths.front()));
    EXPECT_TRUE(near(Hand()->PathPoint(0.5f), Hand()->paths[1])) << "four legs of equal length, 0.5 s each";
    // 1.25 s is two and a half legs of 0.5 s, so the point lies midway between the third and
    // fourth points.
    EXPECT_TRUE(near(Hand()->PathPoint(1.25f), glm::mix(Hand()->paths[2], Hand()->paths[3], 0.5f)));
    // 2.5 s is one lap of 2 s plus 0.5 s, which is the end of the first leg again.
    EXPECT_TRUE(near(Hand()->PathPoint(2.5f), Hand()->paths[1])) << "the path starts over every 2 s";

    Click();
    EXPECT_FALSE(Shown());
    // The frame with the button held and the release add nothing: one click counts once.
    EXPECT_EQ(Hand()->touchCount, 1);
}

TEST_F(TutorialHandTest, AFingerOnTheScreenIsAPressToo) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    Frames(2);
    ASSERT_TRUE(Shown());
    engine::Input* input = engine::Input::Current();
    // No mouse button is fed here, so the hand has to react to the touch itself.
    input->FeedTouchDown(3, {400, 400});
    Frames(1);
    EXPECT_FALSE(Shown());
    input->FeedTouchUp(3, {400, 400});
    Frames(1);
}

TEST_F(TutorialHandTest, LaterLevelsShowNoHandEvenAfterPresses) {
    ASSERT_TRUE(LoadLevel(2));
    // The pointer from SetUp may belong to the interface of the level before, so the hand is found
    // again after the change.
    engine::Transform* t = engine::Scenes().Find("LevelUI")->transform().Find("TutHand");
    ASSERT_NE(t, nullptr);
    hand = t->gameObject().GetComponent<TutHand>();
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    // One second is longer than the half-second wait on the first level, so a hand that was merely
    // late would show up here.
    Frames(60);
    EXPECT_FALSE(Shown());
    Click();
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialHandTest, TheHandIsNotDrawnWhilePausedAndGoesWhenTheLevelEnds) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    Frames(2);
    auto* picture = Hand()->transHands->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(picture, nullptr);
    EXPECT_TRUE(picture->enabled());
    game::GameManager::Instance()->Pause();
    // The pictures follow the pause from frame to frame, so frames must run before they are read;
    // the same holds after resuming.
    Frames(2);
    EXPECT_TRUE(Shown()) << "pausing is not the player's press";
    EXPECT_FALSE(picture->enabled()) << "but the pause screen is not covered by the hand";
    for (engine::Graphic* graphic : hand->gameObject().GetComponentsInChildren<engine::Graphic>())
        EXPECT_FALSE(graphic->enabled()) << "nor by its hint";
    game::GameManager::Instance()->Resume();
    Frames(2);
    EXPECT_TRUE(picture->enabled());

    // No frame runs after the broadcast, so the hand has to be hidden by the event handler itself.
    game::EventManager::Broadcast(game::Events::LevelWinEvent);
    EXPECT_FALSE(Shown());
}

TEST_F(TutorialHandTest, TheSoldiersDeathTakesTheHandAway) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    Frames(2);
    ASSERT_TRUE(Shown());
    game::EventManager::Broadcast(game::Events::PlayerDeathEvent);
    EXPECT_FALSE(Shown());
}

}  // namespace

namespace {

TEST_F(TutorialHandTest, TheLevelsMinimapIsCentredOnTheSoldierWithHisBlueMarker) {
    ASSERT_TRUE(Press("UiMainLobby/BtnPlay"));
    Frames(2);
    auto* radar = engine::Scenes().FindObjectOfType<game::RadarController>();
    ASSERT_NE(radar, nullptr);
    ASSERT_NE(radar->Player(), nullptr);
    EXPECT_EQ(radar->Player()->Name(), "Soldier");
    ASSERT_TRUE(radar->PlayerVisionRadar);
    // The marker settings are read from the component on the soldier that the radar itself tracks,
    // so the colour and scale belong to the object at the centre of the map.
    auto* own = radar->Player()->GetComponent<game::MinimapIconManager>();
    ASSERT_NE(own, nullptr);
    EXPECT_EQ(own->sprite.color, game::MinimapIconManager::kPlayerColor);
    EXPECT_EQ(own->sprite.scale, game::MinimapIconManager::kPlayerScale);
}

}  // namespace
