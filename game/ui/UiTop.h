#pragma once
// The top bar: gold, gems and keys, the lobby buttons, and a back or quit button in their place
// on the other screens and in the bunker. The bar is always there; it is never shown through Show.
#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Signal.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/data/TypeItem.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiTopConfig : UICanvasConfig {
    engine::SceneRef<engine::Text> txtGold;
    engine::SceneRef<engine::Text> txtGem;
    // The icons that pulse when their currency changes.
    engine::SceneRef<engine::Transform> transCoin;
    engine::SceneRef<engine::Transform> transGem;
    // The three key images, left to right.
    std::vector<engine::SceneRef<engine::Image>> listImgKeys;
    // The key panel that slides in when a key is gained.
    engine::SceneRef<engine::RectTransform> objKey;
    // The group of lobby buttons.
    engine::SceneRef<engine::GameObject> m_ButtonController;
    engine::SceneRef<engine::Button> btnBackPressed;
    engine::SceneRef<engine::Button> btnQuitPressed;
    engine::SceneRef<engine::Button> btnAddGold;
    engine::SceneRef<engine::Button> btnAddGem;
    // Key icons (sprite ids).
    std::string sprKeyEmpty = "key_empty";
    std::string sprKeyFull = "key_full";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiTopConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, txtGold, txtGem, transCoin, transGem,
                                                listImgKeys, objKey, m_ButtonController, btnBackPressed,
                                                btnQuitPressed, btnAddGold, btnAddGem, sprKeyEmpty,
                                                sprKeyFull)
};

class UiTop final : public UICanvasWith<UiTopConfig> {
public:
    using Config = UiTopConfig;

    // Seconds of a count-up; the key panel's slid-in and resting anchored y (canvas units).
    static constexpr float kCountUpSeconds = 0.3f;
    static constexpr float kKeyPanelShownY = -50.0f;
    static constexpr float kKeyPanelRestY = 135.0f;

    // Raised with (IsGoToGold, IsGoToGem) by the add buttons, in the lobby only.
    engine::Signal<bool, bool> OnClickBtnAddGoldEvent;
    engine::Signal<bool, bool> OnClickBtnAddGemEvent;

    // The values the texts show now (they lag the balance during a count-up).
    std::int64_t tmpCoin = 0;
    std::int64_t tmpGem = 0;

    void Awake() override;
    void Start() override;
    void OnDestroy() override;

    void ActiveButtonFunction(bool value);
    void ActiveQuitButton();
    void UpdateUiGoldAndGem(TypeItem _type);
    void UpdateLayoutKey(bool isAni);
    void UpdateUIHaveAnim(TypeItem _type);
    void SetTextCoin(std::int64_t _coin);
    void SetTextGem(std::int64_t _gem);
    // 999 -> "999", 1500 -> "1.5K", 1049 -> "1K", 999999 -> "1000K", 2000000 -> "2M", then "B".
    static std::string FormatNumber(std::int64_t number);

    void OnBackPressed() override;
    void OnQuitPressed();

private:
    struct CountUp {
        engine::Tween tween;
        float progress = 0;
        std::int64_t from = 0;
        std::int64_t to = 0;
    };
    void RunCountUp(CountUp& counter, std::int64_t& shown, engine::Text* text, std::int64_t value,
                    bool isGold);
    void Pulse(engine::Transform* icon);
    void OnAddGold();
    void OnAddGem();

    CountUp tweenCoin;
    CountUp tweenGem;
};

}  // namespace game
