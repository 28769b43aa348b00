#pragma once
// The user-name pop-up: offers a generated name (stored at once) and accepts the player's own
// name when it has no separator character of any script. An accepted name cannot be changed
// again. Shown only where a scene shows it (the screen controller's opening call does nothing).
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>

#include "engine/assets/SceneRef.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiPopupUsernameConfig : UICanvasConfig {
    int maxUsernameLength = 10;  // characters (code points)
    engine::SceneRef<engine::Button> okButton;
    engine::SceneRef<engine::InputField> display;
    engine::SceneRef<engine::GameObject> txtNotice;  // the invalid-name notice
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiPopupUsernameConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, maxUsernameLength,
                                                okButton, display, txtNotice)
};

class UiPopupUsername final : public UICanvasWith<UiPopupUsernameConfig> {
public:
    using Config = UiPopupUsernameConfig;

    // Raised after every OK, accepted or not.
    engine::Signal<> ChangeUsernameAction;

    // False for an empty or all-white-space name, for text that is not UTF-8, and for a name with
    // a separator anywhere (Unicode categories Zs, Zl and Zp: spaces of every script, the line and
    // the paragraph separator).
    static bool IsValidUsername(std::string_view username);
    // Whether a code point is in Zs, Zl or Zp.
    static bool IsSeparator(char32_t codePoint);

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    // "USER" and four random digits; stored as the user name at once.
    std::string GenerateRandomUsername();
    void CreateUsername();
    void OnClickButtonOK();
    void Show(bool _isShown, bool isHideMain = false) override;

private:
    void OnEndEdit(const std::string& text);
};

}  // namespace game
