#pragma once
// The rectangle of an interface element, kept beside the object's Transform. Anchors are
// fractions of the parent's rectangle (0,0 bottom-left .. 1,1 top-right); the pivot is a fraction
// of this rectangle; the anchored position is the pivot's offset from the anchor point and the
// size delta is the size beyond the anchors' span (the plain size when both anchors coincide).
// All lengths are canvas units. Scale comes from the Transform's local scale (x and y) and
// applies around the pivot, to this element and its children; rotation is not used.
// Sibling order is the Transform's: later siblings are drawn on top.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace engine {

class Canvas;

struct Rect {
    glm::vec2 min{0.0f};
    glm::vec2 size{0.0f};
    glm::vec2 max() const { return min + size; }
    glm::vec2 center() const { return min + size * 0.5f; }
    // Edges included, so touching rectangles both take a point on their common edge.
    bool Contains(glm::vec2 p) const {
        return p.x >= min.x && p.y >= min.y && p.x <= min.x + size.x && p.y <= min.y + size.y;
    }
};

struct RectTransformConfig {
    glm::vec2 anchorMin{0.5f, 0.5f};
    glm::vec2 anchorMax{0.5f, 0.5f};
    glm::vec2 pivot{0.5f, 0.5f};
    glm::vec2 anchoredPosition{0.0f, 0.0f};
    glm::vec2 sizeDelta{100.0f, 100.0f};
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RectTransformConfig, anchorMin, anchorMax, pivot,
                                                anchoredPosition, sizeDelta)
};

class RectTransform final : public Component, public RectTransformConfig {
public:
    using Config = RectTransformConfig;

    // This element's rectangle relative to its pivot, unscaled (min is -size * pivot).
    Rect rect() const;
    // The rectangle as drawn, in canvas units of the root canvas (scales of all ancestors applied).
    Rect ScreenRect() const;
    // Pins both anchors to one point of the parent and sets the size there.
    void SetAnchorsAndSize(glm::vec2 anchor, glm::vec2 size);

    int GetSiblingIndex() const;
    void SetSiblingIndex(int index);
    // Moves the element above its siblings (last child of its parent).
    void BringToFront();
    void SendToBack();
};

}  // namespace engine
