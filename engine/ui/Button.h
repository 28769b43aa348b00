#pragma once
// A pressable element. Click listeners are added and removed by identity (engine::Signal);
// a click runs them only while the button is active, enabled and interactable, and every canvas
// group above it is interactable too.
#include <nlohmann/json.hpp>
#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

struct ButtonConfig {
    bool interactable = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ButtonConfig, interactable)
};

class Button final : public Component, public ButtonConfig {
public:
    using Config = ButtonConfig;

    Signal<> onClick;

    // Whether a click would be taken now.
    bool IsInteractable() const;
    void SetInteractable(bool value) { interactable = value; }
    // Runs the click listeners if the button takes clicks now; returns whether it did.
    bool Click();
};

// Presses the button at `path` below `root` ("Panel/BtnPlay"), as a tap on it would.
// Logs and returns false when the path names nothing or no button; returns false quietly when
// the button is inactive or not interactable.
bool PressButton(GameObject& root, std::string_view path);

}  // namespace engine
