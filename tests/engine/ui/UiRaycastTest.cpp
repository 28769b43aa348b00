/*
 * Checks which graphic lies under a point and in which order graphics are drawn, two answers that
 * have to agree on what is in front. Canvases are ordered by sort order, and within a canvas
 * children come above their parent and later siblings above earlier ones. Tests overlap boxes on
 * purpose and then name the one expected on top, or read the whole draw list from back to front.
 */
#include "engine/ui/UiRaycast.h"

#include <gtest/gtest.h>

#include "UiFixture.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiDrawList.h"

namespace {

using engine::RaycastInterface;

class UiRaycastTest : public ui_test::UiFixture {
protected:
    // Name of the object hit at a canvas point (the canvas is at scale 1 without an Input).
    std::string HitAt(glm::vec2 p) {
        engine::Graphic* g = RaycastInterface(engine.scenes(), p);
        // A miss becomes an empty name, so tests can compare plain strings.
        return g == nullptr ? "" : g->gameObject().Name();
    }
};

TEST_F(UiRaycastTest, LaterSiblingsAndChildrenAreOnTop) {
    auto* canvas = MakeCanvas("C");
    auto* back = MakeBox("Back", canvas, {0, 0}, {500, 500});
    MakeBox("BackChild", back, {0, 0}, {100, 100});
    MakeBox("Front", canvas, {50, 50}, {100, 100});
    // All three boxes cover this point. Front wins even over BackChild, because a later sibling
    // lies above the whole subtree of an earlier one.
    EXPECT_EQ(HitAt({75, 75}), "Front");
    EXPECT_EQ(HitAt({25, 25}), "BackChild");
    EXPECT_EQ(HitAt({300, 300}), "Back");
    EXPECT_EQ(HitAt({700, 700}), "");
    back->GetComponent<engine::RectTransform>()->BringToFront();
    // Moving Back takes its child along, so BackChild now covers Front.
    EXPECT_EQ(HitAt({75, 75}), "BackChild");
}

TEST_F(UiRaycastTest, HigherSortOrderWinsOverHierarchyAndLoadOrder) {
    auto* top = MakeCanvas("Top", 5);
    auto* bottom = MakeCanvas("Bottom", 1);  // created later, still below
    MakeBox("OnTop", top, {0, 0}, {100, 100});
    MakeBox("Below", bottom, {0, 0}, {200, 200});
    EXPECT_EQ(HitAt({50, 50}), "OnTop");
    EXPECT_EQ(HitAt({150, 150}), "Below");
    // Disabling the canvas component is enough to take its graphics out of the search, though
    // their objects stay active.
    top->GetComponent<engine::Canvas>()->SetEnabled(false);
    EXPECT_EQ(HitAt({50, 50}), "Below");
}

TEST_F(UiRaycastTest, ForEqualSortOrdersTheCanvasMadeLaterIsOnTop) {
    auto* first = MakeCanvas("First", 2);
    auto* second = MakeCanvas("Second", 2);
    MakeBox("InFirst", first, {0, 0}, {100, 100});
    MakeBox("InSecond", second, {0, 0}, {100, 100});
    EXPECT_EQ(HitAt({50, 50}), "InSecond");
    // With the sort orders equal, deactivating the upper canvas object uncovers the lower one.
    second->SetActive(false);
    EXPECT_EQ(HitAt({50, 50}), "InFirst");
}

TEST_F(UiRaycastTest, GroupAlphaFadesButStillTakesThePointer) {
    auto* canvas = MakeCanvas("C");
    auto* panel = MakeBox("Panel", canvas, {0, 0}, {100, 100});
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    auto* inner = MakeBox("Inner", panel, {0, 0}, {50, 50});
    inner->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    inner->GetComponent<engine::Image>()->color.a = 0.8f;
    // The graphic's own alpha is multiplied by that of each group above it: 0.8 * 0.5 * 0.5 = 0.2.
    EXPECT_FLOAT_EQ(inner->GetComponent<engine::Image>()->EffectiveAlpha(), 0.2f);
    // Even at alpha 0 the box is hit, since blocking the pointer is a separate setting of the
    // group.
    inner->GetComponent<engine::CanvasGroup>()->alpha = 0.0f;
    EXPECT_EQ(HitAt({25, 25}), "Inner");
}

TEST_F(UiRaycastTest, SkipsInactiveNonTargetsAndGroupsThatDoNotBlock) {
    auto* canvas = MakeCanvas("C");
    MakeBox("Floor", canvas, {0, 0}, {1000, 1000});
    auto* inactive = MakeBox("Inactive", canvas, {0, 0}, {100, 100});
    inactive->SetActive(false);
    auto* label = MakeBox("Label", canvas, {100, 0}, {100, 100}, false);
    label->AddComponent<engine::Text>();  // texts are not raycast targets by default
    auto* decor = MakeBox("Decor", canvas, {200, 0}, {100, 100});
    decor->GetComponent<engine::Image>()->raycastTarget = false;
    auto* disabled = MakeBox("Disabled", canvas, {300, 0}, {100, 100});
    disabled->GetComponent<engine::Image>()->SetEnabled(false);
    auto* group = MakeBox("Group", canvas, {400, 0}, {200, 100});
    group->AddComponent<engine::CanvasGroup>()->blocksRaycasts = false;
    MakeBox("InGroup", group, {0, 0}, {100, 100});

    // One point in each 100-unit strip, in the order the boxes were made. The last, 550, lies
    // beyond InGroup and tests the group's own image. Every box is a later sibling of Floor and
    // would win if it weren't skipped.
    for (float x : {50.f, 150.f, 250.f, 350.f, 450.f, 550.f})
        EXPECT_EQ(HitAt({x, 50}), "Floor") << x;
}

TEST_F(UiRaycastTest, PointerOverInterfaceForMouseAndFirstTouch) {
    auto& input = engine.AddSubsystem<engine::Input>();
    input.SetScreenSize({540, 960});  // half the reference resolution
    auto* canvas = MakeCanvas("C");
    // At scale 0.5 the canvas is 1080 by 1920, so the bar covers y from 1720 to 1920.
    MakeBox("Bar", canvas, {0, 1720}, {1080, 200});  // a bar along the top of the canvas

    input.FeedPointerPosition({100, 900});  // canvas (200, 1800)
    // Finger 3 is the first touch although its id isn't 0, so the order of touches counts and not
    // the number.
    input.FeedTouchDown(3, {100, 100});     // canvas (200, 200): the game world
    engine.Frame(1.0 / 60);
    EXPECT_TRUE(engine::IsPointerOverInterface());
    EXPECT_FALSE(engine::IsFirstTouchOverInterface());
    EXPECT_FALSE(engine::IsPointerOverInterface(3));

    input.FeedPointerPosition({100, 100});
    // In canvas units this is (600, 1900), inside the bar, while the mouse has moved to (200,
    // 200), outside it. The two answers must swap.
    input.FeedTouchMove(3, {300, 950});
    engine.Frame(1.0 / 60);
    EXPECT_FALSE(engine::IsPointerOverInterface());
    EXPECT_TRUE(engine::IsFirstTouchOverInterface());
    EXPECT_TRUE(engine::IsPointerOverInterface(3));
    EXPECT_FALSE(engine::IsPointerOverInterface(4));  // no such finger
}

}  // namespace

namespace {

using UiDrawListTest = ui_test::UiFixture;

TEST_F(UiDrawListTest, ListsGraphicsBackToFrontWithGroupAlpha) {
    // The canvas to be drawn last is made first, so creation order alone would give the wrong
    // list.
    auto* top = MakeCanvas("Top", 1);
    auto* bottom = MakeCanvas("Bottom", 0);
    auto* panel = MakeBox("Panel", bottom, {10, 10}, {100, 100});
    panel->AddComponent<engine::CanvasGroup>()->alpha = 0.5f;
    MakeBox("Icon", panel, {5, 5}, {20, 20});
    MakeBox("Hidden", panel, {0, 0}, {1, 1})->SetActive(false);
    MakeBox("Badge", top, {0, 0}, {30, 30})->GetComponent<engine::Image>()->color.a = 0.25f;

    const auto list = engine::CollectDrawList(engine.scenes());
    std::vector<std::string> names;
    for (const auto& item : list)
        names.push_back(item.graphic->gameObject().Name());
    EXPECT_EQ(names, (std::vector<std::string>{"Panel", "Icon", "Badge"}));
    // Stops the test here on a wrong length, because the lines below index into the list.
    ASSERT_EQ(list.size(), 3u);
    EXPECT_FLOAT_EQ(list[1].alpha, 0.5f);
    // The parent's corner at (10, 10) plus the icon's offset of (5, 5).
    EXPECT_EQ(list[1].rect.min, glm::vec2(15, 15));
    // No group lies above Badge, so this is its image's own alpha.
    EXPECT_FLOAT_EQ(list[2].alpha, 0.25f);
    EXPECT_EQ(list[2].canvas, top->GetComponent<engine::Canvas>());
}

}  // namespace
