#pragma once
// The settings screen: music, sound and vibration switches (stored at once, applied to the sound
// manager at once) and the button that opens the game's page in the store.
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UISettingConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnMusic;
    engine::SceneRef<engine::Text> txtMusic;
    engine::SceneRef<engine::Button> btnSound;
    engine::SceneRef<engine::Text> txtSound;
    engine::SceneRef<engine::Button> btnVibrate;
    engine::SceneRef<engine::Text> txtVibrate;
    engine::SceneRef<engine::Button> btnRateUs;
    engine::SceneRef<engine::Button> btnClose;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UISettingConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnMusic, txtMusic, btnSound, txtSound,
                                                btnVibrate, txtVibrate, btnRateUs, btnClose)
};

class UISetting final : public UICanvasWith<UISettingConfig> {
public:
    using Config = UISettingConfig;

    static constexpr glm::vec4 kOnTint{1.0f, 1.0f, 1.0f, 1.0f};
    static constexpr glm::vec4 kOffTint{0.5f, 0.5f, 0.5f, 1.0f};

    // The store page of this application.
    static std::string StoreLink();

    void OnEnable() override;
    void OnDisable() override;

    void RestoreSettings();
    void ToggleMusic();
    void ToggleSound();
    void ToggleVibrate();
    void Rate();
    void OnBackPressed() override;
    void OnClosePressed() override;

private:
    static void Tint(engine::Button* button, bool on);
};

}  // namespace game
