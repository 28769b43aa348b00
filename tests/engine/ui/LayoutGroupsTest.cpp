/*
 * Checks where the layout groups place and size the children of a box, by comparing screen
 * rectangles with sums written out from padding, spacing and child sizes. Each test builds a
 * canvas and boxes with the fixture, sets the group's fields, and then lets a layout pass run,
 * through a whole engine frame or a direct Rebuild. Positions are read after that pass, since the
 * boxes start out at the parent's corner.
 */
#include "engine/ui/LayoutGroups.h"

#include <gtest/gtest.h>

#include "UiFixture.h"

namespace {

using LayoutGroupsTest = ui_test::UiFixture;

engine::Rect RectOf(engine::GameObject* go) {
    return go->GetComponent<engine::RectTransform>()->ScreenRect();
}

TEST_F(LayoutGroupsTest, VerticalStacksActiveChildrenFromTheTop) {
    auto* canvas = MakeCanvas("C");
    auto* list = MakeBox("List", canvas, {100, 100}, {500, 1000});
    auto* group = list->AddComponent<engine::VerticalLayoutGroup>();
    // The expectations below read these as left, right, top and bottom.
    group->padding = {10, 20, 30, 40};
    group->spacing = 5;
    group->childControlCrossSize = true;
    auto* a = MakeBox("A", list, {0, 0}, {50, 100});
    auto* hidden = MakeBox("Hidden", list, {0, 0}, {50, 999});
    // Counted by mistake, this child would push B down by another 999 units plus spacing.
    hidden->SetActive(false);
    auto* b = MakeBox("B", list, {0, 0}, {50, 60});
    engine.Frame(1.0 / 60);  // layout runs in LateUpdate

    // Top of the list is at y = 1100; padding top 30.
    EXPECT_FLOAT_EQ(RectOf(a).max().y, 1100 - 30);
    EXPECT_FLOAT_EQ(RectOf(a).min.x, 100 + 10);
    EXPECT_FLOAT_EQ(RectOf(a).size.x, 500 - 10 - 20);
    EXPECT_FLOAT_EQ(RectOf(b).max().y, 1100 - 30 - 100 - 5);
    EXPECT_FLOAT_EQ(RectOf(b).size.y, 60);
    // That is 500 by 235: padding counts on both axes, spacing once between the two active
    // children.
    EXPECT_EQ(group->ContentSize(), glm::vec2(10 + 470 + 20, 30 + 100 + 5 + 60 + 40));
}

TEST_F(LayoutGroupsTest, HorizontalRowCentredByAlignment) {
    auto* canvas = MakeCanvas("C");
    auto* row = MakeBox("Row", canvas, {0, 0}, {1000, 200});
    auto* group = row->AddComponent<engine::HorizontalLayoutGroup>();
    group->spacing = 20;
    group->childAlignment = engine::TextAnchor::MiddleCenter;
    auto* a = MakeBox("A", row, {0, 0}, {100, 50});
    auto* b = MakeBox("B", row, {0, 0}, {200, 100});
    group->Rebuild();
    // 320 wide in total, centred in 1000: starts at 340.
    EXPECT_FLOAT_EQ(RectOf(a).min.x, 340);
    EXPECT_FLOAT_EQ(RectOf(b).min.x, 340 + 100 + 20);
    // Each child is centred across the row by its own height: (200 - 50) / 2 = 75 for A, (200 -
    // 100) / 2 = 50 for B.
    EXPECT_FLOAT_EQ(RectOf(a).min.y, 75);
    EXPECT_FLOAT_EQ(RectOf(b).min.y, 50);
}

TEST_F(LayoutGroupsTest, GridFillsRowsFromTheTopLeftWithFittingColumns) {
    auto* canvas = MakeCanvas("C");
    auto* grid = MakeBox("Grid", canvas, {0, 0}, {350, 1000});
    auto* group = grid->AddComponent<engine::GridLayoutGroup>();
    group->cellSize = {100, 80};
    group->spacing = {10, 20};
    group->padding = {5, 5, 10, 0};
    std::vector<engine::GameObject*> cells;
    for (int i = 0; i < 5; ++i)
        cells.push_back(MakeBox("Cell", grid, {0, 0}, {1, 1}));
    group->Rebuild();
    // 340 units of inner width fit three 100-unit cells with 10-unit gaps.
    EXPECT_EQ(group->ColumnCount(5, 350), 3);
    EXPECT_EQ(RectOf(cells[0]).min, glm::vec2(5, 1000 - 10 - 80));
    EXPECT_EQ(RectOf(cells[2]).min, glm::vec2(5 + 220, 1000 - 10 - 80));
    EXPECT_EQ(RectOf(cells[3]).min, glm::vec2(5, 1000 - 10 - 80 - 20 - 80));
    EXPECT_EQ(RectOf(cells[4]).size, glm::vec2(100, 80));

    group->constraint = engine::GridConstraint::FixedColumnCount;
    group->constraintCount = 2;
    group->Rebuild();
    // With two columns the third cell wraps and takes the place the fourth had before.
    EXPECT_EQ(RectOf(cells[2]).min, glm::vec2(5, 1000 - 10 - 80 - 20 - 80));
}

}  // namespace
