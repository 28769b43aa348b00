/*
 * Edits one line of UTF-8 text while focused. Update passes the frame's typed text to
 * ProcessTyping, which edits a copy and hands it to SetText; that applies the limit, stores the
 * result and notifies only on a change. A line break, a direct call and disabling all end the edit
 * through DeactivateInputField.
 */
#include "engine/ui/InputField.h"

#include "engine/input/Input.h"
#include "engine/ui/CanvasGroup.h"

namespace engine {

namespace {
// In UTF-8 the bytes after a character's first have the form 10xxxxxx, so counting the other bytes
// counts code points.
bool IsContinuationByte(char c) {
    return (static_cast<unsigned char>(c) & 0xC0u) == 0x80u;
}

// Removes the last code point of UTF-8 text.
void PopCharacter(std::string& s) {
    while (!s.empty() && IsContinuationByte(s.back()))
        s.pop_back();
    if (!s.empty())
        s.pop_back();
}
}  // namespace

int InputField::CharacterCount(const std::string& utf8) {
    int count = 0;
    for (char c : utf8) {
        if (!IsContinuationByte(c))
            ++count;
    }
    return count;
}

std::string InputField::Limited(std::string value) const {
    std::erase_if(value, [](char c) { return c == '\n' || c == '\r'; });
    if (characterLimit <= 0)
        return value;
    int count = 0;
    for (std::size_t i = 0; i < value.size(); ++i) {
        if (IsContinuationByte(value[i]))
            continue;
        // Tested only at a character's first byte, so the cut never splits one: with limit 2,
        // "aéb" is cut at byte 3, before the b.
        if (count == characterLimit)
            return value.substr(0, i);
        ++count;
    }
    return value;
}

void InputField::SetText(const std::string& value) {
    std::string next = Limited(value);
    if (next == text)
        return;
    text = std::move(next);
    onValueChanged.Emit(text);
}

void InputField::ActivateInputField() {
    if (!interactable || !isActiveAndEnabled() || !CanvasGroup::EffectOn(gameObject()).interactable)
        return;
    m_focused = true;
}

void InputField::DeactivateInputField() {
    if (!m_focused)
        return;
    // Cleared before the listeners run, so one that ends the edit again does not cause a second
    // notification.
    m_focused = false;
    onEndEdit.Emit(text);
}

void InputField::ProcessTyping(const std::string& utf8) {
    if (!m_focused)
        return;
    // The limit applies only once the batch is done: with limit 3 and "abc", typing "d\b" still
    // leaves "abc".
    std::string next = text;
    for (char c : utf8) {
        if (c == '\n' || c == '\r') {
            // Stored before the edit ends, so onEndEdit gets the text typed ahead of the break;
            // the rest of the batch is dropped.
            SetText(next);
            DeactivateInputField();
            return;
        }
        if (c == '\b') {
            PopCharacter(next);
        } else {
            next.push_back(c);
        }
    }
    SetText(next);
}

void InputField::Update() {
    if (!m_focused)
        return;
    if (const Input* input = Input::Current(); input != nullptr && !input->textThisFrame().empty()) {
        ProcessTyping(input->textThisFrame());
    }
}

void InputField::OnDisable() {
    DeactivateInputField();
}

}  // namespace engine
