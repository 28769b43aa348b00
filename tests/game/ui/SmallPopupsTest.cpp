/*
 * Tests small interface pieces in a bare world without the full game: panels that stop time,
 * floating texts driven by curves, and layout helpers. Objects are mostly built inactive, given
 * their fields and then activated, since activation is what starts them. Frames last a sixtieth of
 * a second, so frame counts turn directly into seconds. Game time and real time differ while a
 * panel holds the time scale at 0, and several checks rest on that.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiWorld.h"
#include "engine/anim/Camera.h"
#include "engine/input/Input.h"
#include "engine/net/HttpClient.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/core/GameServices.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/DamagePopUpAnimation.h"
#include "game/ui/NotEnoughMoneyPopUpAnimation.h"
#include "game/ui/PopUpCurve.h"
#include "game/ui/PopupNoInternet.h"
#include "game/ui/Scale.h"
#include "game/ui/TutorialPopUp.h"
#include "game/ui/UIBillboarding.h"
#include "game/ui/UIUlti.h"
#include "game/ui/UnafforadablePopUp.h"

namespace {

using ui_testing::UiWorld;

// ----- the tutorial panel -----

class TutorialPopUpTest : public UiWorld {};

TEST_F(TutorialPopUpTest, GameTimeStopsWhileItIsUpAndRunsAgainWhenNextPutsItAway) {
    engine::GameObject* panel = Make("Tutorial");
    // Inactive until its button and text are assigned, because showing the panel is what stops
    // time and fills in the label.
    panel->SetActive(false);
    auto* popup = panel->AddComponent<game::TutorialPopUp>();
    engine::GameObject* next = scene->CreateGameObject("Next", &panel->transform());
    auto* button = next->AddComponent<engine::Button>();
    auto* label = scene->CreateGameObject("Text", &panel->transform())->AddComponent<engine::Text>();
    popup->buttonNext.Set(button);
    popup->text.Set(label);
    popup->textTutorial = "build here";

    Frames(2);
    const double before = engine::GameTime().time();
    panel->SetActive(true);
    EXPECT_EQ(engine::GameTime().timeScale(), 0.0f);
    EXPECT_EQ(label->text, "build here");
    Frames(30);
    EXPECT_DOUBLE_EQ(engine::GameTime().time(), before) << "no game time passes under the panel";

    // The click both hides the panel and restores the time scale, before another frame runs.
    ASSERT_TRUE(button->Click());
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
    Frames(6);
    EXPECT_GT(engine::GameTime().time(), before);

    // Shown again and closed some other way (its screen going), time comes back all the same.
    panel->SetActive(true);
    EXPECT_EQ(engine::GameTime().timeScale(), 0.0f);
    // No button is involved here, so time must be restored by the deactivation itself. If only the
    // click did it, the game would stay frozen.
    panel->SetActive(false);
    EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
}

// ----- the no-connection panel -----

class PopupNoInternetTest : public UiWorld {
protected:
    // Remote settings that answer every switch with one value.
    struct Switches : game::IRemoteSettings {
        bool answer = true;
        int GetInt(const std::string&, int defaultValue) override { return defaultValue; }
        bool GetBool(const std::string&, bool) override { return answer; }
    };

    void SetUp() override {
        UiWorld::SetUp();
        http = engine::HttpClient::Current();
        // An existing client is reused, so the component and the test change and read the same
        // reachability.
        if (http == nullptr)
            http = &eng->AddSubsystem<engine::HttpClient>();
        root = Make("NoInternet");
        root->SetActive(false);
        checker = root->AddComponent<game::PopupNoInternet>();
        // The panel has to be a child of the checker's object. The checker stays active while the
        // panel is hidden, otherwise it could not notice the connection's return.
        panel = scene->CreateGameObject("Panel", &root->transform());
        panel->SetActive(false);
    }
    void TearDown() override {
        // A test may have registered settings that lived in its own body and are gone by now, so
        // the pointer is dropped before the world is taken down.
        game::GameServices::SetRemoteSettings(nullptr, nullptr);
        UiWorld::TearDown();
    }

    engine::HttpClient* http = nullptr;
    engine::GameObject* root = nullptr;
    engine::GameObject* panel = nullptr;
    game::PopupNoInternet* checker = nullptr;
};

TEST_F(PopupNoInternetTest, WithTheShippedRemoteSwitchOffLosingTheConnectionShowsNothing) {
    // The caller's default is true and the answer is still false: the shipped value wins over the
    // default.
    EXPECT_FALSE(game::RemoteSettings::GetBool("config_check_internet", true));
    http->reachability().SetOverride(false);
    root->SetActive(true);
    // Fifteen seconds, longer than the wait between two checks.
    Frames(15 * 60);
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::GameTime().timeScale(), 1.0f);
}

TEST_F(PopupNoInternetTest, WithTheSwitchOnTheLossShowsAtTheNextCheckAndTheReturnHidesItWithinASecond) {
    Switches on;
    // The second argument names the provider's owner. The settings object is local and must
    // outlive the frames run below.
    game::GameServices::SetRemoteSettings(&on, checker);
    http->reachability().SetOverride(true);
    root->SetActive(true);
    Frames(1);
    EXPECT_FALSE(panel->activeSelf()) << "first check, in the first frame: connected";
    // The check has just run and set the countdown back to a full interval, with nothing taken off
    // in the same frame.
    EXPECT_FLOAT_EQ(checker->timeToCheckInternet, checker->interval);

    http->reachability().SetOverride(false);
    // Nine seconds after the loss the old countdown is still running. The next 62 frames carry it
    // past ten seconds, where the check finds the connection gone and switches to the shorter
    // offline wait.
    Frames(9 * 60);
    EXPECT_FALSE(panel->activeSelf()) << "not yet checked again";
    Frames(60 + 2);
    EXPECT_TRUE(panel->activeSelf()) << "at most `interval` seconds after the loss";
    EXPECT_EQ(engine::GameTime().timeScale(), 0.0f);
    EXPECT_FLOAT_EQ(checker->timeToCheckInternet, game::PopupNoInternet::kOfflineRecheck);

    http->reachability().SetOverride(true);
    Frames(60 + 2);  // real time goes on while game time is stopped
    EXPECT_FALSE(panel->activeSelf());
    EXPECT_EQ(engine::GameTime().timeScale(), 0.0f) << "game time stays stopped until a screen starts it";
}

// ----- curves and floating texts -----

TEST(PopUpCurveTest, ReadsKeysRunsStraightBetweenThemAndHoldsTheEnds) {
    // The keys are pairs of time and value, given out of order on purpose, with one whose time is
    // not a number. In time order they read 0:1, 0.6:1, 1:0 and 2:4.
    game::PopUpCurve curve =
        nlohmann::json::parse(R"([[1, 0], [0, 1], [0.6, 1], ["x", 2], [2, 4]])").get<game::PopUpCurve>();
    ASSERT_EQ(curve.keys.size(), 4u) << "the malformed key is left out";
    struct Case {
        float time, value;
    };
    // At 0.8 the time is halfway from 0.6 to 1, so the value is halfway from 1 to 0, which is 0.5.
    // At 1.5 it is halfway from 0 to 4, which is 2. Before the first key and after the last the
    // end values 1 and 4 hold.
    for (const Case c :
         {Case{-1, 1}, {0, 1}, {0.3f, 1}, {0.6f, 1}, {0.8f, 0.5f}, {1, 0}, {1.5f, 2}, {2, 4}, {9, 4}}) {
        EXPECT_NEAR(curve.Evaluate(c.time), c.value, 1e-5f) << "at " << c.time << " s";
    }
    EXPECT_FLOAT_EQ(curve.Duration(), 2.0f);
    // A curve without keys gives 0, and JSON that is not an array gives such a curve without an
    // error.
    EXPECT_EQ(game::PopUpCurve{}.Evaluate(0.5f), 0.0f);
    EXPECT_TRUE(nlohmann::json::parse(R"({"a": 1})").get<game::PopUpCurve>().keys.empty());
}

class FloatingTextTest : public UiWorld {
protected:
    // A pooled text: the component on the root, the text on its first child.
    template <class T>
    T* MakePopUp(const glm::vec4& textColour) {
        engine::GameObject* root = Make("PopUp");
        // Left inactive so that a test can set curves, scale and place before the first
        // activation, which reads them.
        root->SetActive(false);
        auto* label = scene->CreateGameObject("Label", &root->transform())->AddComponent<engine::Text>();
        label->color = textColour;
        text = label;
        return root->AddComponent<T>();
    }
    // Also takes the not-enough-money text, which derives from this class. All three curves end at
    // one second.
    static void Author(game::DamagePopUpAnimation& popup) {
        popup.opacityCurve = nlohmann::json::parse("[[0, 1], [0.6, 1], [1, 0]]").get<game::PopUpCurve>();
        popup.scaleCurve = nlohmann::json::parse("[[0, 0.5], [0.4, 1.5], [1, 1]]").get<game::PopUpCurve>();
        popup.heightCurve = nlohmann::json::parse("[[0, 0], [1, 2]]").get<game::PopUpCurve>();
    }
    engine::Text* text = nullptr;
};

TEST_F(FloatingTextTest, ADamageNumberFollowsItsCurvesFromAShiftedStart) {
    auto* popup = MakePopUp<game::DamagePopUpAnimation>({1, 1, 1, 1});
    Author(*popup);
    engine::GameObject& object = popup->gameObject();
    object.transform().SetLocalScale(glm::vec3(2.0f));
    object.transform().SetPosition({10, 0, 20});
    object.SetActive(true);
    // The origin already includes the random sideways shift, so the test works the shift out from
    // it and checks its range rather than fixed numbers.
    const glm::vec3 start = popup->origin;
    const glm::vec3 shift = start - glm::vec3(10, 0, 20);
    for (float s : {shift.x, shift.z}) {
        EXPECT_EQ(s, std::round(s)) << "whole metres";
        EXPECT_GE(s, -2.0f);
        EXPECT_LE(s, 1.0f);
    }
    EXPECT_EQ(shift.y, 0.0f);
    EXPECT_FLOAT_EQ(object.transform().position().y, 1.0f) << "1 m plus the height curve's 0";

    // (time, opacity, scale factor, height above the start)
    struct Sample {
        int frames;
        float time, opacity, scale, height;
    };
    int done = 0;
    // Between keys the values run straight. At 0.2 s the scale is halfway from 0.5 to 1.5, so 1.0,
    // and the height is 1 + 2 x 0.2 = 1.4. At 0.8 s the scale has gone two thirds of the way from
    // 1.5 to 1, so 1.1667, and the opacity is 0.5.
    for (const Sample c : {Sample{12, 0.2f, 1, 1.0f, 1.4f},
                           {36, 0.6f, 1, 1.3333333f, 2.2f},
                           {48, 0.8f, 0.5f, 1.1666667f, 2.6f},
                           {60, 1.0f, 0, 1.0f, 3.0f}}) {
        // The table counts frames from the start, so only the difference to the last sample is
        // run.
        Frames(c.frames - done);
        done = c.frames;
        EXPECT_NEAR(popup->time, c.time, 1e-4f);
        EXPECT_NEAR(text->color.a, c.opacity, 1e-3f) << "at " << c.time << " s";
        // The text was made white. The component sets its own colour and takes only the opacity
        // from the curve.
        EXPECT_NEAR(text->color.r, 0.8f, 1e-6f);
        EXPECT_NEAR(text->color.g, 0.2f, 1e-6f);
        EXPECT_NEAR(text->color.b, 0.0f, 1e-6f);
        // The curve multiplies the object's own scale of 2 and does not replace it.
        EXPECT_NEAR(object.transform().localScale().x, 2.0f * c.scale, 1e-3f) << "at " << c.time << " s";
        EXPECT_NEAR(object.transform().position().y, c.height, 1e-3f) << "at " << c.time << " s";
        EXPECT_FLOAT_EQ(object.transform().position().x, start.x);
    }

    // Pooled: put away, placed elsewhere and shown again, it starts over from its first look.
    object.SetActive(false);
    object.transform().SetPosition({-5, 0, -5});
    object.SetActive(true);
    EXPECT_EQ(popup->time, 0.0f);
    EXPECT_NEAR(text->color.a, 1.0f, 1e-6f);
    EXPECT_NEAR(object.transform().localScale().x, 1.0f, 1e-5f) << "2 x the curve's 0.5";
    // The place is read again at each activation, before the shift. Otherwise a reused text would
    // appear where it was first shown.
    EXPECT_NEAR(popup->originPosition.x, -5.0f, 1e-6f);
    EXPECT_LE(std::abs(popup->origin.x + 5.0f), 2.0f);
}

TEST_F(FloatingTextTest, NotEnoughMoneyMovesAsADamageNumberDoes) {
    auto* popup = MakePopUp<game::NotEnoughMoneyPopUpAnimation>({1, 1, 1, 1});
    Author(*popup);
    popup->gameObject().SetActive(true);
    // 48 frames are 0.8 s, which gives the same opacity and scale factor as the damage number's
    // third sample. The object's own scale is 1 here.
    Frames(48);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
    EXPECT_NEAR(popup->gameObject().transform().localScale().x, 1.1666667f, 1e-3f);
}

TEST_F(FloatingTextTest, TheCannotAffordTextStaysWhereItWasPutIsBlackAndKeepsItsScale) {
    auto* popup = MakePopUp<game::UnafforadablePopUp>({1, 1, 1, 1});
    popup->opacityCurve = nlohmann::json::parse("[[0, 1], [1, 0]]").get<game::PopUpCurve>();
    popup->heightCurve = nlohmann::json::parse("[[0, 0], [1, 1]]").get<game::PopUpCurve>();
    engine::GameObject& object = popup->gameObject();
    object.transform().SetLocalScale(glm::vec3(3.0f));
    object.transform().SetPosition({4, 2, 6});
    object.SetActive(true);
    // Exact comparison is possible because no random shift is added: 2 + 1 + the curve's 0 gives
    // 3.
    EXPECT_EQ(object.transform().position(), glm::vec3(4, 3, 6)) << "no shift; 1 m above";
    Frames(30);
    EXPECT_NEAR(text->color.a, 0.5f, 1e-3f);
    EXPECT_EQ(glm::vec3(text->color), glm::vec3(0.0f));
    // After half a second the height curve adds 0.5 to the starting 3.
    EXPECT_NEAR(object.transform().position().y, 3.5f, 1e-3f);
    EXPECT_EQ(object.transform().localScale(), glm::vec3(3.0f));
    EXPECT_EQ(object.transform().position().x, 4.0f);
}

// ----- layout helpers -----

class LayoutHelpersTest : public UiWorld {};

TEST_F(LayoutHelpersTest, SetSizeKeepsThePivotWhereItIs) {
    struct Case {
        glm::vec2 pivot, anchorMin, anchorMax;
    };
    // The first two cases have both anchors in one point, where sizeDelta is the size itself. In
    // the third the anchors span the parent and sizeDelta is the difference from it: 400 - 100 =
    // 300 wide and 300 - 60 = 240 high. SetSize has to allow for that, here with -200 and -250 for
    // a size of 200 x 50.
    for (const Case c : {Case{{0, 0}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                         {{0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}},
                         {{1, 0.25f}, {0, 0}, {1, 1}}}) {
        engine::GameObject* parent = Make("Parent");
        auto* parentRect = parent->AddComponent<engine::RectTransform>();
        parentRect->sizeDelta = {400, 300};
        auto* rect =
            scene->CreateGameObject("Child", &parent->transform())->AddComponent<engine::RectTransform>();
        rect->anchorMin = c.anchorMin;
        rect->anchorMax = c.anchorMax;
        rect->pivot = c.pivot;
        rect->anchoredPosition = {30, -20};
        rect->sizeDelta = {-100, -60};
        // With the anchors in one point the negative values above would mean a negative size.
        if (c.anchorMin == c.anchorMax)
            rect->sizeDelta = {120, 80};
        const engine::Rect before = rect->ScreenRect();
        // The pivot's place on the screen is the lower corner plus the pivot's share of the size.
        // It must be the same after resizing, whichever way the edges move.
        const glm::vec2 pivotAt = before.min + before.size * c.pivot;

        game::UIUlti::SetSize(*rect, {200, 50});
        const engine::Rect after = rect->ScreenRect();
        EXPECT_NEAR(after.size.x, 200, 1e-3f);
        EXPECT_NEAR(after.size.y, 50, 1e-3f);
        const glm::vec2 pivotNow = after.min + after.size * c.pivot;
        EXPECT_NEAR(pivotNow.x, pivotAt.x, 1e-3f) << "pivot " << c.pivot.x << "," << c.pivot.y;
        EXPECT_NEAR(pivotNow.y, pivotAt.y, 1e-3f) << "pivot " << c.pivot.x << "," << c.pivot.y;
    }
}

TEST_F(LayoutHelpersTest, ScalePulsesGrowHoldShrinkAndRepeat) {
    engine::GameObject* object = Make("Badge");
    object->transform().SetLocalScale(glm::vec3(2.0f));
    auto* pulse = object->AddComponent<game::Scale>();
    Frames(1);
    EXPECT_EQ(pulse->_originalScale, glm::vec3(2.0f));
    EXPECT_EQ(pulse->_scaleTo, glm::vec3(3.0f));
    // Out-quad: three quarters of the way at half the time.
    struct Sample {
        float seconds, scale;
    };
    // One round takes 5 seconds: 2 growing, 1 holding, 2 shrinking. At 1 s half the growth time
    // has passed, so 2 + 0.75 x 1 = 2.75. At 4 s the shrinking is equally far, 3 - 0.75 = 2.25. At
    // 6 s the second round is one second in and gives 2.75 again.
    for (const Sample c :
         {Sample{0, 2}, {1, 2.75f}, {2, 3}, {2.5f, 3}, {3, 3}, {4, 2.25f}, {5, 2}, {6, 2.75f}})
        EXPECT_NEAR(pulse->ScaleAt(c.seconds).x, c.scale, 1e-4f) << "at " << c.seconds << " s";
    Frames(60);
    // The scale changes by about 0.008 a frame here, so the tolerance forgives a few frames of
    // difference in when the pulse began.
    EXPECT_NEAR(object->transform().localScale().x, 2.75f, 0.05f) << "the running pulse, one second in";
}

TEST_F(LayoutHelpersTest, APointerOrAFirstTouchOverAnElementIsOverTheInterface) {
    engine::Input* input = engine::Input::Current();
    ASSERT_NE(input, nullptr);
    input->SetScreenSize({1080, 1920});
    engine::GameObject* canvas = Make("Canvas");
    canvas->AddComponent<engine::Canvas>();
    engine::GameObject* bar = scene->CreateGameObject("Bar", &canvas->transform());
    auto* rect = bar->AddComponent<engine::RectTransform>();
    // Anchors and pivot in the lower left corner make sizeDelta the bar's size, so it covers
    // heights 0 to 200.
    rect->anchorMin = rect->anchorMax = rect->pivot = {0, 0};
    rect->sizeDelta = {1080, 200};  // along the foot of the screen
    bar->AddComponent<engine::Image>();

    input->FeedPointerPosition({500, 100});  // pointer positions count from the bottom
    Frames(1);
    EXPECT_TRUE(game::UIUlti::IsPointerOverUIObject());
    input->FeedPointerPosition({500, 1000});
    Frames(1);
    EXPECT_FALSE(game::UIUlti::IsPointerOverUIObject());
    // The pointer was left at height 1000, off the bar, so the answer below can only come from the
    // touch at 150.
    input->FeedTouchDown(1, {500, 150});
    Frames(1);
    EXPECT_TRUE(game::UIUlti::IsPointerOverUIObject()) << "the first touch is over the bar";
    input->FeedTouchUp(1, {500, 150});
    // Two frames rather than one, so the answer need not change in the very frame that takes in
    // the release.
    Frames(2);
    EXPECT_FALSE(game::UIUlti::IsPointerOverUIObject());
}

TEST_F(LayoutHelpersTest, ABillboardFacesTheWayTheMainCameraLooks) {
    engine::GameObject* camera = Make("Main Camera", {0, 12, -12});
    camera->SetTag("MainCamera");
    camera->AddComponent<engine::Camera>();
    // Stands to the side of the camera's line of sight. Turning towards the camera's position
    // would give a different rotation from copying the camera's own, which is what is expected.
    engine::GameObject* label = Make("Label", {3, 1, 3});
    label->AddComponent<game::UIBillboarding>();
    // The second pitch shows that the label follows a turning camera and does not just align once.
    for (float pitch : {55.0f, 30.0f}) {
        camera->transform().SetRotation(glm::angleAxis(glm::radians(pitch), glm::vec3(1, 0, 0)));
        Frames(1);
        // A quaternion and its negative are the same rotation, so the dot product may be 1 or -1
        // and its absolute value is compared.
        EXPECT_NEAR(std::abs(glm::dot(label->transform().rotation(), camera->transform().rotation())), 1.0f,
                    1e-5f)
            << "pitch " << pitch;
    }
}

}  // namespace
