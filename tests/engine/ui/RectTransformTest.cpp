/*
 * Checks how a rectangle on the canvas follows from anchors, pivot, position, size and scale, and
 * how canvas size and sibling order behave. A table of cases feeds one parameterised test under a
 * fixed parent, and the remaining tests build small hierarchies through the fixture. In all of
 * them y grows upwards from the bottom-left corner.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

// Size is the anchor span times the parent's size plus sizeDelta. The minimum is the anchor point
// plus anchoredPosition, less pivot times size. For "offset pivot" the pivot point is (100 + 40,
// 300 + 40) = (140, 340), and taking off (0.25 * 80, 0.75 * 40) leaves (120, 310).
struct RectCase {
    const char* name;
    glm::vec2 anchorMin, anchorMax, pivot, anchoredPosition, sizeDelta;
    glm::vec2 expectedMin, expectedSize;
};

// Parent: a 400x200 box at (100, 300) on a 1080x1920 canvas.
const RectCase kCases[] = {
    {"centred", {.5f, .5f}, {.5f, .5f}, {.5f, .5f}, {0, 0}, {100, 50}, {250, 375}, {100, 50}},
    {"top right corner, pivot top right", {1, 1}, {1, 1}, {1, 1}, {-10, -20}, {50, 40}, {440, 440}, {50, 40}},
    {"stretched with margins", {0, 0}, {1, 1}, {.5f, .5f}, {0, 0}, {-20, -40}, {110, 320}, {380, 160}},
    {"stretched horizontally, bottom strip",
     {0, 0},
     {1, 0},
     {.5f, 0},
     {0, 5},
     {0, 30},
     {100, 305},
     {400, 30}},
    {"offset pivot", {0, 0}, {0, 0}, {.25f, .75f}, {40, 40}, {80, 40}, {120, 310}, {80, 40}},
};

class RectTransformCases : public ui_test::UiFixture, public ::testing::WithParamInterface<RectCase> {};

TEST_P(RectTransformCases, ScreenRectFollowsAnchorsPivotAndSize) {
    const RectCase& c = GetParam();
    auto* canvas = MakeCanvas("C");
    auto* parent = MakeBox("P", canvas, {100, 300}, {400, 200});
    // MakeBox would pin anchors and pivot to the corner, so the child is built by hand.
    auto* child = scene.CreateGameObject("Child", &parent->transform());
    auto* rt = child->AddComponent<engine::RectTransform>();
    rt->anchorMin = c.anchorMin;
    rt->anchorMax = c.anchorMax;
    rt->pivot = c.pivot;
    rt->anchoredPosition = c.anchoredPosition;
    rt->sizeDelta = c.sizeDelta;
    const engine::Rect r = rt->ScreenRect();
    EXPECT_FLOAT_EQ(r.min.x, c.expectedMin.x);
    EXPECT_FLOAT_EQ(r.min.y, c.expectedMin.y);
    EXPECT_FLOAT_EQ(r.size.x, c.expectedSize.x);
    EXPECT_FLOAT_EQ(r.size.y, c.expectedSize.y);
}

INSTANTIATE_TEST_SUITE_P(Layouts, RectTransformCases, ::testing::ValuesIn(kCases), [](const auto& info) {
    std::string n = info.param.name;
    for (char& ch : n) {
        // GoogleTest accepts just letters, digits and underscores in these names, so two case
        // names must not differ in punctuation alone. The cast matters because isalnum is
        // undefined for negative char values.
        if (!std::isalnum(static_cast<unsigned char>(ch)))
            ch = '_';
    }
    return n;
});

using RectTransformTest = ui_test::UiFixture;

TEST_F(RectTransformTest, ScaleAppliesAroundThePivotAndCarriesToChildren) {
    auto* canvas = MakeCanvas("C");
    auto* parent = MakeBox("P", canvas, {500, 500}, {200, 100});
    auto* prt = parent->GetComponent<engine::RectTransform>();
    prt->pivot = {.5f, .5f};  // pivot point now at (500, 500), rectangle centred on it
    // Unscaled, the parent spans (400, 450) to (600, 550). Doubling about the pivot at (500, 500)
    // gives (300, 400) to (700, 600).
    parent->transform().SetLocalScale({2, 2, 1});
    auto* child = MakeBox("Child", parent, {10, 10}, {20, 20});
    const engine::Rect pr = prt->ScreenRect();
    EXPECT_FLOAT_EQ(pr.min.x, 300);
    EXPECT_FLOAT_EQ(pr.min.y, 400);
    EXPECT_FLOAT_EQ(pr.size.x, 400);
    // Child sits 10 units in from the parent's bottom-left corner, in the parent's scaled units.
    const engine::Rect cr = child->GetComponent<engine::RectTransform>()->ScreenRect();
    // The parent's scale applies to the child's offset and size alike: 10 becomes 20, and 20
    // becomes 40.
    EXPECT_FLOAT_EQ(cr.min.x, 300 + 20);
    EXPECT_FLOAT_EQ(cr.min.y, 400 + 20);
    EXPECT_FLOAT_EQ(cr.size.x, 40);
}

TEST_F(RectTransformTest, CanvasKeepsTheReferenceWidthOnAnyScreen) {
    auto& input = engine.AddSubsystem<engine::Input>();
    input.SetScreenSize({540, 1200});  // half the reference width, taller than 9:16
    auto* canvas = MakeCanvas("C")->GetComponent<engine::Canvas>();
    // The width alone sets the scale, 540 / 1080 = 0.5, and the height follows as 1200 / 0.5 =
    // 2400.
    EXPECT_FLOAT_EQ(canvas->ScaleFactor(), 0.5f);
    EXPECT_FLOAT_EQ(canvas->Size().x, 1080);
    EXPECT_FLOAT_EQ(canvas->Size().y, 2400);
    // Screen points are divided by the scale factor, so the middle of the screen is the middle of
    // the canvas.
    EXPECT_EQ(canvas->ScreenToCanvas({270, 600}), glm::vec2(540, 1200));
    // A full-screen element follows the canvas size, not the reference height.
    auto* panel = scene.CreateGameObject("Full", &canvas->transform());
    auto* rt = panel->AddComponent<engine::RectTransform>();
    rt->anchorMin = {0, 0};
    rt->anchorMax = {1, 1};
    rt->sizeDelta = {0, 0};
    EXPECT_FLOAT_EQ(rt->ScreenRect().size.y, 2400);
}

TEST_F(RectTransformTest, BringToFrontMovesTheElementAfterItsSiblings) {
    auto* canvas = MakeCanvas("C");
    auto* a = MakeBox("A", canvas, {0, 0}, {10, 10});
    MakeBox("B", canvas, {0, 0}, {10, 10});
    MakeBox("D", canvas, {0, 0}, {10, 10});
    auto* rt = a->GetComponent<engine::RectTransform>();
    EXPECT_EQ(rt->GetSiblingIndex(), 0);
    rt->BringToFront();
    // Being in front means being last among the siblings. The others move down one place, which
    // puts B first.
    EXPECT_EQ(rt->GetSiblingIndex(), 2);
    EXPECT_EQ(canvas->transform().GetChild(0)->gameObject().Name(), "B");
    rt->SendToBack();
    EXPECT_EQ(rt->GetSiblingIndex(), 0);
}

}  // namespace
