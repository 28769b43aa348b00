#include "game/ui/UIUlti.h"

#include "engine/input/Input.h"
#include "engine/ui/UiRaycast.h"

namespace game {

bool UIUlti::IsPointerOverUIObject() {
    if (engine::IsPointerOverInterface())
        return true;
    const engine::Input* input = engine::Input::Current();
    return input != nullptr && input->touchCount() > 0 && engine::IsFirstTouchOverInterface();
}

void UIUlti::SetSize(engine::RectTransform& rectTransform, glm::vec2 newSize) {
    // Offsets from the anchors: lower-left = position - size * pivot, upper-right = position +
    // size * (1 - pivot). Moving them by the growth that way keeps the anchored position.
    const glm::vec2 growth = newSize - rectTransform.rect().size;
    glm::vec2 offsetMin = rectTransform.anchoredPosition - rectTransform.sizeDelta * rectTransform.pivot;
    glm::vec2 offsetMax =
        rectTransform.anchoredPosition + rectTransform.sizeDelta * (glm::vec2(1.0f) - rectTransform.pivot);
    offsetMin -= growth * rectTransform.pivot;
    offsetMax += growth * (glm::vec2(1.0f) - rectTransform.pivot);
    rectTransform.sizeDelta = offsetMax - offsetMin;
    rectTransform.anchoredPosition = offsetMin + rectTransform.sizeDelta * rectTransform.pivot;
}

}  // namespace game
