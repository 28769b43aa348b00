#pragma once
// Layout groups place the active children of their object, which must have RectTransforms:
// a vertical list (top to bottom), a horizontal row (left to right) or a grid (rows from the top
// left). They pin each child's anchors to the top-left corner of the group and set its anchored
// position (and, where the group controls it, its size). Children without a RectTransform and
// inactive children take no place. Layout runs in LateUpdate, so changes made in Update show in
// the same frame; Rebuild() applies it at once.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/UiEnums.h"

namespace engine {

class RectTransform;

// Space kept free inside the group's rectangle, canvas units.
struct Padding {
    float left = 0;
    float right = 0;
    float top = 0;
    float bottom = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Padding, left, right, top, bottom)
};

class LayoutGroup : public Component {
public:
    // Places the children now.
    void Rebuild();
    void LateUpdate() override { Rebuild(); }
    // Width and height the children take, padding included (as of the last rebuild).
    glm::vec2 ContentSize() const { return m_contentSize; }

    // Places a child's rectangle at `topLeft` (canvas units from the group's top-left corner,
    // y down) with `size`.
    static void Place(RectTransform& child, glm::vec2 topLeft, glm::vec2 size);

protected:
    virtual glm::vec2 Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) = 0;

private:
    glm::vec2 m_contentSize{0.0f};
};

struct LinearLayoutConfig {
    Padding padding;
    float spacing = 0;  // between neighbours, canvas units
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // The group sets the children's width (vertical) or height (horizontal) to fill it.
    bool childControlCrossSize = false;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(LinearLayoutConfig, padding, spacing, childAlignment,
                                                childControlCrossSize)
};

class VerticalLayoutGroup final : public LayoutGroup, public LinearLayoutConfig {
public:
    using Config = LinearLayoutConfig;

protected:
    glm::vec2 Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) override;
};

class HorizontalLayoutGroup final : public LayoutGroup, public LinearLayoutConfig {
public:
    using Config = LinearLayoutConfig;

protected:
    glm::vec2 Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) override;
};

enum class GridConstraint { Flexible, FixedColumnCount, FixedRowCount };
void from_json(const nlohmann::json& j, GridConstraint& e);
void to_json(nlohmann::json& j, GridConstraint e);

struct GridLayoutConfig {
    Padding padding;
    glm::vec2 cellSize{100.0f, 100.0f};  // canvas units; every child gets this size
    glm::vec2 spacing{0.0f, 0.0f};       // between columns (x) and rows (y)
    TextAnchor childAlignment = TextAnchor::UpperLeft;
    // Flexible fits as many columns as the width allows (at least one).
    GridConstraint constraint = GridConstraint::Flexible;
    int constraintCount = 2;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GridLayoutConfig, padding, cellSize, spacing, childAlignment,
                                                constraint, constraintCount)
};

class GridLayoutGroup final : public LayoutGroup, public GridLayoutConfig {
public:
    using Config = GridLayoutConfig;

    // Columns the grid uses for `childCount` children in a group `groupWidth` wide.
    int ColumnCount(int childCount, float groupWidth) const;

protected:
    glm::vec2 Arrange(const std::vector<RectTransform*>& children, glm::vec2 groupSize) override;
};

}  // namespace engine
