/*
 * Decides whether a press counts and, if it does, runs the click listeners. PressButton finds a
 * button by path and then goes through the same Click, so it obeys the same checks.
 */
#include "engine/ui/Button.h"

#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

bool Button::IsInteractable() const {
    // The button's own state is tested first, so the walk up the canvas groups runs only when that
    // passes.
    return interactable && isActiveAndEnabled() && CanvasGroup::EffectOn(gameObject()).interactable;
}

bool Button::Click() {
    if (!IsInteractable())
        return false;
    onClick.Emit();
    return true;
}

bool PressButton(GameObject& root, std::string_view path) {
    Transform* target = root.transform().Find(path);
    if (target == nullptr) {
        log::Error("PressButton: '{}' has no object at '{}'", root.Name(), std::string(path));
        return false;
    }
    auto* button = target->gameObject().GetComponent<Button>();
    if (button == nullptr) {
        log::Error("PressButton: '{}/{}' has no Button", root.Name(), std::string(path));
        return false;
    }
    return button->Click();
}

}  // namespace engine
