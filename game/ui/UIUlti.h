#pragma once
// Small interface helpers.
#include <glm/glm.hpp>

#include "engine/ui/RectTransform.h"

namespace game {

class UIUlti {
public:
    // True when the mouse pointer is over an interface element, or, while something touches the
    // screen, when the first touch is.
    static bool IsPointerOverUIObject();
    // Resizes `rectTransform` to `newSize` (canvas units) with its pivot staying where it is: the
    // lower-left edge moves out by the growth times the pivot, the upper-right edge by the growth
    // times one minus the pivot.
    static void SetSize(engine::RectTransform& rectTransform, glm::vec2 newSize);
};

}  // namespace game
