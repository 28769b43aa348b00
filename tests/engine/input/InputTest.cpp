/*
 * Feeds raw button, touch, key and text events into the input subsystem and checks what it reports
 * after the next frame. Events fed between two frames are gathered, and the frame turns them into
 * state: presses, releases and text last one frame, while held state stays until a release. A
 * touch moves through its phases frame by frame and is dropped after the frame that shows its end.
 */
#include "engine/input/Input.h"

#include <gtest/gtest.h>

namespace {

class InputTest : public ::testing::Test {
protected:
    engine::Engine engine;
    // Declared after engine because its initializer uses it; members are built in declaration
    // order.
    engine::Input& input = engine.AddSubsystem<engine::Input>();
    void Frame() { engine.Frame(1.0 / 60); }
};

TEST_F(InputTest, PrimaryButtonDownHeldUpLastOneFrameEach) {
    input.FeedPrimaryButton(true);
    Frame();
    EXPECT_TRUE(input.primaryDown());
    EXPECT_TRUE(input.primaryHeld());
    Frame();
    EXPECT_FALSE(input.primaryDown());
    EXPECT_TRUE(input.primaryHeld());
    input.FeedPrimaryButton(false);
    Frame();
    EXPECT_TRUE(input.primaryUp());
    EXPECT_FALSE(input.primaryHeld());
    Frame();
    EXPECT_FALSE(input.primaryUp());
}

TEST_F(InputTest, AClickBetweenTwoFramesReportsBothDownAndUp) {
    input.FeedPrimaryButton(true);
    input.FeedPrimaryButton(false);
    Frame();
    EXPECT_TRUE(input.primaryDown());
    EXPECT_TRUE(input.primaryUp());
    // Held follows the last event, the release, while both edges are kept.
    EXPECT_FALSE(input.primaryHeld());
}

TEST_F(InputTest, TouchGoesThroughItsPhasesAndLeavesAfterEnding) {
    input.FeedTouchDown(7, {10, 10});
    Frame();
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Stationary);
    input.FeedTouchMove(7, {15, 30});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Moved);
    // From (10, 10) to (15, 30) since the previous frame.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, glm::vec2(5, 20));
    input.FeedTouchUp(7, {16, 31});
    Frame();
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Ended);
    // The release carries its own position, which replaces the last moved one, (15, 30).
    EXPECT_EQ(input.GetTouch(0).position, glm::vec2(16, 31));
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, ATapBetweenTwoFramesStillShowsItsBeganFrame) {
    input.FeedTouchDown(1, {5, 5});
    input.FeedTouchUp(1, {5, 5});
    input.FeedTouchDown(2, {50, 50});
    input.FeedTouchCancel(2);
    Frame();
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, engine::TouchPhase::Began);
    EXPECT_EQ(input.GetTouch(1).phase, engine::TouchPhase::Began);
    Frame();
    EXPECT_EQ(input.FindTouch(1)->phase, engine::TouchPhase::Ended);
    EXPECT_EQ(input.FindTouch(2)->phase, engine::TouchPhase::Canceled);
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, EventsForUnknownFingersAreIgnored) {
    // No touch down came first for finger 9, so neither event may create a touch.
    input.FeedTouchMove(9, {1, 1});
    input.FeedTouchUp(9, {1, 1});
    Frame();
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(InputTest, KeysAndTextLastOneFrame) {
    input.FeedKey(engine::Key::Escape, true);
    input.FeedText("ab");
    Frame();
    EXPECT_TRUE(input.GetKeyDown(engine::Key::Escape));
    EXPECT_EQ(input.textThisFrame(), "ab");
    Frame();
    EXPECT_FALSE(input.GetKeyDown(engine::Key::Escape));
    // No new key event arrived, so the key still counts as held though its down edge is over.
    EXPECT_TRUE(input.GetKey(engine::Key::Escape));
    EXPECT_EQ(input.textThisFrame(), "");
}

}  // namespace
