/*
 * Turns pointer and touch input into button clicks and input field focus, once per AfterUpdate.
 * Press remembers the button under the point and moves the focus; Release clicks that button if
 * the point is still over it. The pointer and one tracked finger share the same pressed button and
 * focus.
 */
#include "engine/ui/UiEventSystem.h"

#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/InputField.h"
#include "engine/ui/UiRaycast.h"

namespace engine {

namespace {
// The first component of type T on the hit object or above it (a tap on a button's label is a
// tap on the button).
template <class T>
T* FromHit(Graphic* hit) {
    return hit == nullptr ? nullptr : hit->gameObject().GetComponentInParent<T>();
}
}  // namespace

void UiEventSystem::AfterUpdate(float /*scaledDelta*/, float /*unscaledDelta*/) {
    const Input* input = m_engine.GetSubsystem<Input>();
    if (input == nullptr)
        return;

    // Down is handled before up, so a press and release within one frame still click.
    if (input->primaryDown())
        Press(input->pointerPosition());
    if (input->primaryUp())
        Release(input->pointerPosition());

    // Follows one finger at a time; others are ignored until it ends, is cancelled or disappears.
    if (m_touchFinger < 0 && input->touchCount() > 0 && input->GetTouch(0).phase == TouchPhase::Began) {
        m_touchFinger = input->GetTouch(0).fingerId;
        Press(input->GetTouch(0).position);
    }
    if (m_touchFinger >= 0) {
        const Touch* t = input->FindTouch(m_touchFinger);
        if (t == nullptr || t->phase == TouchPhase::Canceled) {
            m_touchFinger = -1;
            // Forgetting the button means a cancelled touch never clicks.
            m_pressed.Reset();
        } else if (t->phase == TouchPhase::Ended) {
            m_touchFinger = -1;
            Release(t->position);
        }
    }
}

void UiEventSystem::Press(glm::vec2 screenPoint) {
    Graphic* hit = RaycastInterface(m_engine.scenes(), screenPoint);
    m_pressed = FromHit<Button>(hit);
    InputField* field = FromHit<InputField>(hit);
    // Pressing the focused field again does not deactivate it; pressing anywhere else does.
    if (InputField* old = m_focused.Get(); old != nullptr && old != field)
        old->DeactivateInputField();
    m_focused = field;
    if (field != nullptr)
        field->ActivateInputField();
}

void UiEventSystem::Release(glm::vec2 screenPoint) {
    Button* pressed = m_pressed.Get();
    // Cleared before the hit test, so a release elsewhere also ends the press.
    m_pressed.Reset();
    if (pressed == nullptr)
        return;
    if (FromHit<Button>(RaycastInterface(m_engine.scenes(), screenPoint)) == pressed)
        pressed->Click();
}

}  // namespace engine
