/*
 * Checks that a tap on a covering button that carries EventBubbler still clicks the button beneath
 * it. The fixture builds an engine with a stretched canvas, MakeButton places square buttons on
 * it, and Tap plays a press and a release through the current input. One counter per button tells
 * a click passed on to what lies under the pointer from one sent to everything.
 */
#include "game/ui/EventBubbler.h"

#include <gtest/gtest.h>

#include "engine/EngineSetup.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/GameModule.h"

namespace {

class EventBubblerTest : public ::testing::Test {
protected:
    void SetUp() override {
        game::RegisterGameComponents();
        engine::EngineOptions options;
        options.assetsDir = ZD_SOURCE_ASSETS_DIR;
        eng = engine::CreateEngine(options);
        eng->scenes().CreateScene("Test");
        canvas = eng->scenes().CreateGameObject("Canvas");
        canvas->AddComponent<engine::Canvas>();
        auto* rt = canvas->AddComponent<engine::RectTransform>();
        rt->anchorMin = {0, 0};
        rt->anchorMax = {1, 1};
        rt->sizeDelta = {0, 0};
    }
    // A button centred at (x, y) of the canvas, `size` units square.
    engine::Button* MakeButton(const std::string& name, glm::vec2 centre, float size) {
        engine::GameObject* o = eng->scenes().CreateGameObject(name, &canvas->transform());
        auto* rt = o->AddComponent<engine::RectTransform>();
        rt->anchorMin = rt->anchorMax = {0, 0};
        rt->anchoredPosition = centre;
        rt->sizeDelta = {size, size};
        o->AddComponent<engine::Image>();
        return o->AddComponent<engine::Button>();
    }
    void Tap(glm::vec2 at) {
        auto* input = engine::Input::Current();
        input->FeedPointerPosition(at);
        // The press and the release get a frame each, so the UI sees the button down before it
        // sees it up.
        input->FeedPrimaryButton(true);
        eng->RunFrames(1);
        input->FeedPrimaryButton(false);
        eng->RunFrames(1);
    }

    std::unique_ptr<engine::Engine> eng;
    engine::GameObject* canvas = nullptr;
};

TEST_F(EventBubblerTest, TapOnTheOverlayAlsoClicksTheButtonsUnderIt) {
    int under = 0;
    int aside = 0;
    int overlayClicks = 0;
    int k1 = 0, k2 = 0, k3 = 0;
    MakeButton("Under", {500, 500}, 200)->onClick.Add(engine::ListenerKey::Of(&k1), [&] { ++under; });
    MakeButton("Aside", {900, 900}, 100)->onClick.Add(engine::ListenerKey::Of(&k2), [&] { ++aside; });
    // Centred at (540, 960) and 2000 wide, the overlay spans x -460 to 1540 and y -40 to 1960,
    // which covers both other buttons.
    engine::Button* overlay = MakeButton("Overlay", {540, 960}, 2000);
    overlay->onClick.Add(engine::ListenerKey::Of(&k3), [&] { ++overlayClicks; });
    overlay->gameObject().AddComponent<game::EventBubbler>();

    ASSERT_NE(engine::Input::Current(), nullptr);
    // (500, 500) lies inside Under, which spans 400 to 600 on both axes, and outside Aside, which
    // starts at 850.
    Tap({500, 500});
    EXPECT_EQ(overlayClicks, 1);
    EXPECT_EQ(under, 1);
    EXPECT_EQ(aside, 0);
}

}  // namespace
