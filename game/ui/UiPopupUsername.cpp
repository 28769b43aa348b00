/*
 * Checks a typed name by decoding its UTF-8 one code point at a time, then either stores it and
 * closes the pop-up or shows the notice and stays open. Start puts a generated name into the
 * field, and OK reads whatever the field holds at that moment. Listeners are attached on enable
 * and removed on disable, so reopening doesn't double them.
 */
#include "game/ui/UiPopupUsername.h"

#include <cstdio>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Random.h"
#include "game/data/PlayerDataManager.h"

namespace game {

namespace {

// Decodes one UTF-8 sequence at `at`; false for a malformed or overlong one.
bool NextCodePoint(std::string_view s, std::size_t& at, char32_t& out) {
    // Needs `at` to be inside the string; the loop in IsValidUsername ensures it. On failure
    // neither `at` nor `out` changes.
    const auto lead = static_cast<unsigned char>(s[at]);
    int length = 0;
    char32_t cp = 0;
    if (lead < 0x80) {
        out = lead;
        ++at;
        return true;
    } else if ((lead & 0xE0) == 0xC0) {
        length = 2;
        cp = lead & 0x1F;
    } else if ((lead & 0xF0) == 0xE0) {
        length = 3;
        cp = lead & 0x0F;
    } else if ((lead & 0xF8) == 0xF0) {
        length = 4;
        cp = lead & 0x07;
    } else {
        return false;
    }
    if (at + static_cast<std::size_t>(length) > s.size())
        return false;
    for (int i = 1; i < length; ++i) {
        const auto next = static_cast<unsigned char>(s[at + static_cast<std::size_t>(i)]);
        if ((next & 0xC0) != 0x80)
            return false;
        // Each continuation byte adds six bits: C3 A9 starts with 3, and (3 << 6) | 0x29 gives
        // 0xE9.
        cp = (cp << 6) | (next & 0x3F);
    }
    // Indexed by sequence length, this holds the smallest value that needs that many bytes. C1 81
    // decodes to 0x41, below 0x80, so it is refused as overlong. Surrogates and values above
    // 0x10FFFF are refused too.
    static constexpr char32_t kMinimum[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < kMinimum[length] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF))
        return false;
    out = cp;
    at += static_cast<std::size_t>(length);
    return true;
}

// White space as a name field counts it: the separators plus the control characters that space.
bool IsWhiteSpace(char32_t cp) {
    return UiPopupUsername::IsSeparator(cp) || (cp >= 0x09 && cp <= 0x0D) || cp == 0x85;
}

}  // namespace

bool UiPopupUsername::IsSeparator(char32_t cp) {
    switch (cp) {
        case 0x0020:  // Zs
        case 0x00A0:
        case 0x1680:
        case 0x202F:
        case 0x205F:
        case 0x3000:
        case 0x2028:  // Zl
        case 0x2029:  // Zp
            return true;
        default:
            return cp >= 0x2000 && cp <= 0x200A;  // Zs: en quad to hair space
    }
}

bool UiPopupUsername::IsValidUsername(std::string_view username) {
    bool allWhite = true;
    std::size_t at = 0;
    while (at < username.size()) {
        char32_t cp = 0;
        if (!NextCodePoint(username, at, cp))
            return false;
        if (IsSeparator(cp))
            return false;
        // Separators have already returned, so this concerns control characters such as tab: a
        // name of tabs alone fails, while a tab between letters passes.
        if (!IsWhiteSpace(cp))
            allWhite = false;
    }
    return !username.empty() && !allWhite;
}

void UiPopupUsername::Start() {
    if (engine::InputField* input = display.Get()) {
        input->characterLimit = maxUsernameLength;
        input->SetText(GenerateRandomUsername());
    }
}

void UiPopupUsername::OnEnable() {
    if (okButton)
        okButton->onClick.Add(this, &UiPopupUsername::OnClickButtonOK);
    if (display)
        display->onEndEdit.Add(this, &UiPopupUsername::OnEndEdit);
}

void UiPopupUsername::OnDisable() {
    if (engine::Button* ok = okButton.Get())
        ok->onClick.RemoveAll(this);
    if (engine::InputField* input = display.Get())
        input->onEndEdit.RemoveAll(this);
}

std::string UiPopupUsername::GenerateRandomUsername() {
    char name[16];
    // Pads to four digits, so 42 gives USER0042. Those 8 characters fit the default limit of 10.
    std::snprintf(name, sizeof name, "USER%04d", engine::GameRandom().Range(0, 10000));
    PlayerDataManager::SetUsername(name);
    return name;
}

void UiPopupUsername::CreateUsername() {
    const std::string name = display ? display->text : std::string();
    // A refused name returns before anything is stored, so the name saved earlier, such as the
    // generated one, stays in force.
    if (!IsValidUsername(name)) {
        if (engine::GameObject* notice = txtNotice.Get())
            notice->SetActive(true);
        return;
    }
    if (engine::GameObject* notice = txtNotice.Get())
        notice->SetActive(false);
    PlayerDataManager::SetChangeableUsername(false);
    PlayerDataManager::SetUsername(name);
    Show(false);
}

void UiPopupUsername::OnClickButtonOK() {
    CreateUsername();
    // Emitted after CreateUsername, so listeners run once an accepted name has been stored.
    ChangeUsernameAction.Emit();
}

void UiPopupUsername::OnEndEdit(const std::string& text) {
    // Leaves the field and the stored name alone; an empty name is turned down when OK is pressed.
    if (text.empty())
        engine::log::Info("Vui lòng nhập tên người dùng!");
}

void UiPopupUsername::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
}

}  // namespace game
