/*
 * Drives an on-screen stick through touches, the mouse and direct axis values, and checks the
 * direction it reports. Fed screen positions are doubled into canvas units; the offset from the
 * stick's centre is divided by handleRange, cut to length 1 and zeroed inside the dead zone.
 * Touches and the mouse need a frame before the stick reacts, while SetAxes, Reset and
 * deactivation show their result at once.
 */
#include "engine/input/VirtualJoystick.h"

#include <gtest/gtest.h>

#include "engine/input/Input.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"

namespace {

class VirtualJoystickTest : public ::testing::Test {
protected:
    void SetUp() override {
        input.SetScreenSize({540, 960});  // canvas units are twice the screen pixels
        auto* canvas = scene.CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* go = scene.CreateGameObject("Stick", &canvas->transform());
        auto* rt = go->AddComponent<engine::RectTransform>();
        // With anchors and pivot at zero, the area spans canvas (0, 0) to (540, 700), which is
        // screen (0, 0) to (270, 350).
        rt->anchorMin = rt->anchorMax = rt->pivot = {0, 0};
        rt->sizeDelta = {540, 700};  // lower-left area of the canvas
        stick = go->AddComponent<engine::VirtualJoystick>();
        stick->deadZone = 0.2f;
        stick->handleRange = 100;
        Frame();
    }
    void Frame() { engine.Frame(1.0 / 60); }

    // The engine comes first, since input and scene are references obtained from it during
    // construction.
    engine::Engine engine;
    engine::Input& input = engine.AddSubsystem<engine::Input>();
    engine::Scene& scene = engine.scenes().CreateScene("t");
    engine::VirtualJoystick* stick = nullptr;
};

struct AxesCase {
    glm::vec2 set;
    glm::vec2 expected;
};

TEST_F(VirtualJoystickTest, SetAxesClampsToTheUnitCircleAndAppliesTheDeadZone) {
    // (3, 4) has length 5 and becomes (0.6, 0.8); (0.1, 0.1) has length 0.14, below 0.2, and gives
    // zero. Values past the dead zone are not rescaled: 0.25 stays 0.25.
    const AxesCase cases[] = {
        {{0.5f, 0.0f}, {0.5f, 0.0f}},     {{0.1f, 0.1f}, {0.0f, 0.0f}},  // inside the dead zone
        {{3.0f, 4.0f}, {0.6f, 0.8f}},     {{-1.0f, -1.0f}, {-0.70710677f, -0.70710677f}},
        {{0.0f, -0.25f}, {0.0f, -0.25f}},
    };
    for (const auto& c : cases) {
        stick->SetAxes(c.set.x, c.set.y);
        EXPECT_NEAR(stick->Horizontal(), c.expected.x, 1e-5f) << c.set.x << "," << c.set.y;
        EXPECT_NEAR(stick->Vertical(), c.expected.y, 1e-5f) << c.set.x << "," << c.set.y;
    }
    stick->Reset();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(VirtualJoystickTest, ATouchInsideTheAreaDrivesTheStickUntilItEnds) {
    input.FeedTouchDown(4, {100, 100});  // canvas (200, 200): the floating centre
    Frame();
    EXPECT_TRUE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_EQ(stick->Center(), glm::vec2(200, 200));

    input.FeedTouchMove(4, {130, 100});  // 60 canvas units right
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), 0.6f);
    EXPECT_FLOAT_EQ(stick->Vertical(), 0.0f);

    input.FeedTouchMove(4, {100, 400});  // far up: clamped to full deflection
    Frame();
    EXPECT_FLOAT_EQ(stick->Vertical(), 1.0f);
    EXPECT_EQ(stick->HandleOffset(), glm::vec2(0, 100));

    // 14 of 100 units is 0.14, under the 0.2 dead zone.
    input.FeedTouchMove(4, {105, 105});  // 14 units off the centre: within the dead zone
    Frame();
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));

    // Canvas (100, 200) is exactly 100 units left of the centre, which is full deflection.
    input.FeedTouchMove(4, {50, 100});
    Frame();
    EXPECT_FLOAT_EQ(stick->Horizontal(), -1.0f);
    input.FeedTouchUp(4, {50, 100});
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(VirtualJoystickTest, TouchesOutsideTheAreaAreNotTaken) {
    input.FeedTouchDown(1, {400, 800});  // canvas (800, 1600): top right
    Frame();
    // Canvas (200, 200) is inside the area, yet a touch that began outside stays ignored.
    input.FeedTouchMove(1, {100, 100});
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(VirtualJoystickTest, TheMouseDrivesItWhenNothingTouches) {
    stick->floating = false;  // centre of the area: canvas (270, 350)
    // Screen (135, 175) doubles to the fixed centre, so the press itself gives no deflection.
    input.FeedPointerPosition({135, 175});
    input.FeedPrimaryButton(true);
    Frame();
    input.FeedPointerPosition({135, 150});  // 50 canvas units down
    Frame();
    EXPECT_FLOAT_EQ(stick->Vertical(), -0.5f);
    input.FeedPrimaryButton(false);
    Frame();
    EXPECT_FALSE(stick->IsHeld());
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
}

TEST_F(VirtualJoystickTest, DeactivatingResetsIt) {
    input.FeedTouchDown(0, {100, 100});
    Frame();
    input.FeedTouchMove(0, {100, 150});
    Frame();
    ASSERT_NE(stick->Direction(), glm::vec2(0.0f));
    stick->gameObject().SetActive(false);
    // Checked with no frame in between: the reset happens during SetActive.
    EXPECT_EQ(stick->Direction(), glm::vec2(0.0f));
    EXPECT_FALSE(stick->IsHeld());
}

}  // namespace
