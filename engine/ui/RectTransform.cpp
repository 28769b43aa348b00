#include "engine/ui/RectTransform.h"

#include "engine/core/GameObject.h"
#include "engine/ui/Canvas.h"

namespace engine {

namespace {

// Where an element sits: canvas point of its local origin (the pivot), accumulated scale, and
// its rectangle in local units relative to that origin.
struct Placement {
    glm::vec2 origin{0.0f};
    glm::vec2 scale{1.0f};
    Rect local;
};

Placement PlacementOf(const GameObject& object) {
    const Transform* parent = object.transform().parent();
    if (const Canvas* canvas = object.GetComponent<Canvas>()) {
        // The outermost canvas fills the screen; a nested one is a plain element of its parent.
        if (parent == nullptr || Canvas::RootCanvasOf(parent->gameObject()) == nullptr) {
            return {{0.0f, 0.0f}, {1.0f, 1.0f}, {{0.0f, 0.0f}, canvas->Size()}};
        }
    }
    Placement outer;
    if (parent != nullptr) {
        outer = PlacementOf(parent->gameObject());
    } else {
        outer.local = {{0.0f, 0.0f}, CanvasConfig{}.referenceResolution};
    }
    const auto* rt = object.GetComponent<RectTransform>();
    if (rt == nullptr)
        return outer;  // an object without a rectangle passes its parent's through

    const Rect& r = outer.local;
    const glm::vec2 anchorLow = r.min + rt->anchorMin * r.size;
    const glm::vec2 anchorHigh = r.min + rt->anchorMax * r.size;
    const glm::vec2 size = (anchorHigh - anchorLow) + rt->sizeDelta;
    const glm::vec2 pivotPoint = anchorLow + (anchorHigh - anchorLow) * rt->pivot + rt->anchoredPosition;
    const glm::vec3& s = object.transform().localScale();

    Placement p;
    p.origin = outer.origin + outer.scale * pivotPoint;
    p.scale = outer.scale * glm::vec2(s.x, s.y);
    p.local = {-size * rt->pivot, size};
    return p;
}

}  // namespace

Rect RectTransform::rect() const {
    const Placement p = PlacementOf(gameObject());
    return p.local;
}

Rect RectTransform::ScreenRect() const {
    const Placement p = PlacementOf(gameObject());
    const glm::vec2 a = p.origin + p.scale * p.local.min;
    const glm::vec2 b = p.origin + p.scale * p.local.max();
    const glm::vec2 low = glm::min(a, b);
    return {low, glm::max(a, b) - low};
}

void RectTransform::SetAnchorsAndSize(glm::vec2 anchor, glm::vec2 size) {
    anchorMin = anchor;
    anchorMax = anchor;
    sizeDelta = size;
}

int RectTransform::GetSiblingIndex() const {
    return transform().GetSiblingIndex();
}
void RectTransform::SetSiblingIndex(int index) {
    transform().SetSiblingIndex(index);
}
void RectTransform::BringToFront() {
    transform().SetAsLastSibling();
}
void RectTransform::SendToBack() {
    transform().SetAsFirstSibling();
}

}  // namespace engine
