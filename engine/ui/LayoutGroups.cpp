/*
 * Positions the children of a layout group and records how much room they take. Rebuild gathers
 * the child rectangles and passes them, with the group's own size, to the concrete group's
 * Arrange. Rows and columns share ArrangeLine, while the grid computes its cells itself. Both
 * write their results through Place and measure from the group's top-left corner with y growing
 * downwards.
 */
#include "engine/ui/LayoutGroups.h"

#include <algorithm>
#include <cmath>
#include <stdexcept>

#include "engine/core/GameObject.h"
#include "engine/ui/RectTransform.h"

namespace engine {

void LayoutGroup::Rebuild() {
    const auto* own = GetComponent<RectTransform>();
    if (own == nullptr)
        return;
    std::vector<RectTransform*> children;
    for (Transform* child : transform().children()) {
        GameObject& go = child->gameObject();
        // An inactive child takes up no slot, so the others close the gap.
        if (!go.activeSelf())
            continue;
        if (auto* rt = go.GetComponent<RectTransform>())
            children.push_back(rt);
    }
    m_contentSize = Arrange(children, own->rect().size);
}

// Pins both anchors to the parent's top-left corner, so sizeDelta is the full size, and flips y to
// point up. The position is the pivot's: topLeft (10, 20), size (100, 40) and pivot (0.5, 0.5)
// give (60, -40).
void LayoutGroup::Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size) {
    child.anchorMin = {0.0f, 1.0f};
    child.anchorMax = {0.0f, 1.0f};
    child.sizeDelta = size;
    child.anchoredPosition = {topLeft.x + size.x * child.pivot.x,
                              -(topLeft.y + size.y * (1.0f - child.pivot.y))};
}

namespace {
// The size a child has now, from its own rectangle.
glm::vec2 SizeOf(const RectTransform& rt) {
    return rt.rect().size;
}

// Arranges along one axis. `main` is 0 for a row (x) and 1 for a column (y, measured downwards).
glm::vec2 ArrangeLine(const std::vector<RectTransform*>& children, glm::vec2 groupSize,
                      const LinearLayoutConfig& cfg, int main) {
    const int cross = 1 - main;
    const glm::vec2 padLow{cfg.padding.left, cfg.padding.top};  // towards the top-left corner
    const glm::vec2 inner =
        groupSize - glm::vec2(cfg.padding.left + cfg.padding.right, cfg.padding.top + cfg.padding.bottom);
    std::vector<glm::vec2> sizes;
    float total = 0;
    float crossMax = 0;
    // Sizes are collected before anything is placed, because alignment needs the total length
    // first.
    for (const RectTransform* c : children) {
        glm::vec2 s = SizeOf(*c);
        if (cfg.childControlCrossSize)
            s[cross] = inner[cross];
        sizes.push_back(s);
        total += s[main];
        crossMax = std::max(crossMax, s[cross]);
    }
    if (!children.empty())
        total += cfg.spacing * static_cast<float>(children.size() - 1);

    const glm::vec2 align = AlignmentFactors(cfg.childAlignment);  // x: left..right, y: top..bottom
    // The free space is shared out by the alignment factor: inner 300, total 200 and factor 0.5
    // start 50 past the padding. When the children overflow, the space is negative and a factor of
    // 0.5 lets them stick out equally at both ends.
    float cursor = padLow[main] + (inner[main] - total) * align[main];
    for (std::size_t i = 0; i < children.size(); ++i) {
        glm::vec2 topLeft;
        topLeft[main] = cursor;
        topLeft[cross] = padLow[cross] + (inner[cross] - sizes[i][cross]) * align[cross];
        LayoutGroup::Place(*children[i], topLeft, sizes[i]);
        cursor += sizes[i][main] + cfg.spacing;
    }
    glm::vec2 content;
    // padLow already covers the left or top padding, so only the opposite side is added.
    content[main] = total + padLow[main] + (main == 0 ? cfg.padding.right : cfg.padding.bottom);
    content[cross] = crossMax + padLow[cross] + (cross == 0 ? cfg.padding.right : cfg.padding.bottom);
    return content;
}
}  // namespace

glm::vec2 VerticalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) {
    return ArrangeLine(children, groupSize, *this, 1);
}

glm::vec2 HorizontalLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) {
    return ArrangeLine(children, groupSize, *this, 0);
}

int GridLayoutGroup::ColumnCount(int childCount, float groupWidth) const {
    const int count = std::max(1, constraintCount);
    switch (constraint) {
        case GridConstraint::FixedColumnCount:
            return count;
        case GridConstraint::FixedRowCount:
            // Rounds up, so 7 children in 3 rows get 3 columns.
            return std::max(1, (childCount + count - 1) / count);
        case GridConstraint::Flexible:
            break;
    }
    const float inner = groupWidth - padding.left - padding.right;
    const float pitch = cellSize.x + spacing.x;
    // A pitch of zero or less cannot be divided into a useful count, so the grid falls back to one
    // column.
    if (pitch <= 0)
        return 1;
    // n cells have n - 1 gaps, so one spacing is added before dividing: inner 320, cell 100 and
    // spacing 10 give 330 / 110 = 3. The small addend keeps rounding from losing a column on an
    // exact fit.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / pitch + 1e-4f)));
}

glm::vec2 GridLayoutGroup::Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) {
    const int n = static_cast<int>(children.size());
    const int columns = ColumnCount(n, groupSize.x);
    const int rows = n == 0 ? 0 : (n + columns - 1) / columns;
    // With fewer children than columns, only the occupied columns count, so 2 children in 5
    // columns are aligned as a block of two.
    const int usedColumns = std::min(columns, n);
    const glm::vec2 block{
        static_cast<float>(usedColumns) * cellSize.x +
            static_cast<float>(std::max(0, usedColumns - 1)) * spacing.x,
        static_cast<float>(rows) * cellSize.y + static_cast<float>(std::max(0, rows - 1)) * spacing.y};
    const glm::vec2 inner = groupSize - glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
    const glm::vec2 start =
        glm::vec2(padding.left, padding.top) + (inner - block) * AlignmentFactors(childAlignment);
    for (int i = 0; i < n; ++i) {
        // Cells fill row by row: with 3 columns, index 4 lands in column 1, row 1.
        const glm::vec2 cell{static_cast<float>(i % columns), static_cast<float>(i / columns)};
        Place(*children[static_cast<std::size_t>(i)], start + cell * (cellSize + spacing), cellSize);
    }
    return block + glm::vec2(padding.left + padding.right, padding.top + padding.bottom);
}

namespace {
// Reading and writing share this table, so a name added here works in both directions.
constexpr std::pair<GridConstraint, std::string_view> kConstraintNames[] = {
    {GridConstraint::Flexible, "Flexible"},
    {GridConstraint::FixedColumnCount, "FixedColumnCount"},
    {GridConstraint::FixedRowCount, "FixedRowCount"}};
}

void from_json(const nlohmann::json& j, GridConstraint& e) {
    detail::EnumFromJson(j, e, kConstraintNames, "grid constraint");
}
void to_json(nlohmann::json& j, GridConstraint e) {
    detail::EnumToJson(j, e, kConstraintNames);
}

}  // namespace engine
