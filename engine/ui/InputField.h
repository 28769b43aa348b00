#pragma once
// A single-line text entry. While focused it takes the text the front end feeds through Input:
// characters are appended up to the character limit, "\b" deletes the last character, and
// "\n" (or "\r") ends the edit. Line breaks never enter the text. The limit counts characters
// (UTF-8 code points), not bytes, so Chinese names get the same length as Latin ones.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Signal.h"

namespace engine {

struct InputFieldConfig {
    std::string text;
    int characterLimit = 0;  // 0 = no limit
    bool interactable = true;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(InputFieldConfig, text, characterLimit, interactable)
};

class InputField final : public Component, public InputFieldConfig {
public:
    using Config = InputFieldConfig;

    Signal<const std::string&> onValueChanged;
    // Runs with the final text when editing ends (submit, focus lost, or DeactivateInputField).
    Signal<const std::string&> onEndEdit;

    // Replaces the text (cut to one line and to the limit); notifies when it changed.
    void SetText(const std::string& value);
    bool isFocused() const { return m_focused; }
    // Starts editing (ignored when the field is not interactable or not active).
    void ActivateInputField();
    // Ends editing and notifies onEndEdit (nothing when it was not editing).
    void DeactivateInputField();
    // Applies typed text as if fed through Input (the field must be focused).
    void ProcessTyping(const std::string& utf8);

    void Update() override;
    void OnDisable() override;

    // Number of code points in UTF-8 text.
    static int CharacterCount(const std::string& utf8);

private:
    std::string Limited(std::string value) const;
    bool m_focused = false;
};

}  // namespace engine
