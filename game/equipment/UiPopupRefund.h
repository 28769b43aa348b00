/*
 * Declares the refund pop-up with its scene settings and the state it keeps between opening and
 * confirming. The item arrives through IRefundTarget, so the item pop-up can hand it over without
 * knowing this class. Init then derives the amounts that the level-down button pays.
 */
#pragma once
// The refund pop-up: resets an upgraded item to its first level and gives back all the gold and
// blueprints its levels cost.
#include <cstdint>
#include <memory>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/UiPopupEquipment.h"
#include "game/ui/UICanvas.h"

namespace game {

struct UiPopupRefundConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnCloseBg;
    // Takes off all levels at once, not a single one.
    engine::SceneRef<engine::Button> btnLevelDown;
    engine::SceneRef<engine::Image> imgIconEquipmentCurrent;
    engine::SceneRef<engine::Image> imgIconEquipmentRefund;
    engine::SceneRef<engine::Image> imgBgEquipmentCurrent;
    engine::SceneRef<engine::Image> imgBgEquipmentRefund;
    engine::SceneRef<engine::Text> txtGoldRefund;
    engine::SceneRef<engine::Text> txtResourceRefund;
    engine::SceneRef<engine::Text> txtCurrentLevel;
    // The member names serve as the JSON keys, and a missing key keeps its default. The inherited
    // fields are listed by hand because the macro handles only what it is given; a new field must
    // be added here to be loaded.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiPopupRefundConfig, isDestroyWhenClosed, isDisableWhenClosed,
                                                isAutoSetSortingLayer, btnClose, btnCloseBg, btnLevelDown,
                                                imgIconEquipmentCurrent, imgIconEquipmentRefund,
                                                imgBgEquipmentCurrent, imgBgEquipmentRefund, txtGoldRefund,
                                                txtResourceRefund, txtCurrentLevel)
};

class UiPopupRefund final : public UICanvasWith<UiPopupRefundConfig>, public IRefundTarget {
public:
    using Config = UiPopupRefundConfig;

    // ----- run-time state -----
    // The item and its owned-list index (−1 when equipped), set by the item pop-up.
    std::shared_ptr<Equipment> bindedEquipment;
    int bindedEquipmentIndex = -1;
    // Set by Init and paid by OnClickBtnLevelDown. It is 64 bits wide because the sum over many
    // levels can pass the int range, and is narrowed only when paid.
    std::int64_t refundGold = 0;
    int refundResource = 0;

    void Awake() override;
    void OnDestroy() override;

    void SetBindedEquipment(std::shared_ptr<Equipment> equipment, int index);
    void SetEquipmentToRefund(std::shared_ptr<Equipment> equipment, int index) override {
        SetBindedEquipment(std::move(equipment), index);
    }
    void Show(bool _isShown, bool isHideMain = false) override;
    void Init(const std::shared_ptr<Equipment>& equipment);
    void OnClickBtnLevelDown();
    void OnClickBtnClose();
    void OnClickBtnCloseBg();
};

}  // namespace game
