#pragma once
// Turns pointer presses into interface clicks: a press and release over the same button clicks
// it; a press over an input field focuses it (and a press elsewhere ends its edit). The mouse's
// primary button and the first touch both count. Runs after Update, so the game's Update sees
// the frame's input before the click listeners do. Needs the engine's Input.
#include "engine/core/Engine.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace engine {

class Button;
class InputField;

class UiEventSystem final : public Subsystem {
public:
    explicit UiEventSystem(Engine& engine) : m_engine(engine) {}

    void AfterUpdate(float scaledDelta, float unscaledDelta) override;

    // The button under the press now in progress, if any.
    Button* pressedButton() const { return m_pressed.Get(); }

private:
    void Press(glm::vec2 screenPoint);
    void Release(glm::vec2 screenPoint);

    Engine& m_engine;
    Ref<Button> m_pressed;
    Ref<InputField> m_focused;
    int m_touchFinger = -1;  // finger id of the touch being tracked, -1 when none
};

}  // namespace engine
