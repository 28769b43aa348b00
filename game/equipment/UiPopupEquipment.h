#pragma once
// The item pop-up of the equipment screen: name, level out of the rarity's levels, stat, the
// effect lines of the five rarity tiers, and the buttons that equip or unequip the item, level it
// up by one or as far as gold and blueprints allow, and refund its levels.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/ItemSkillDisplay.h"
#include "game/ui/UICanvas.h"

namespace game {

// The refund pop-up takes the item it offers to refund (and its owned-list index, −1 when equipped).
class IRefundTarget {
public:
    virtual ~IRefundTarget() = default;
    virtual void SetEquipmentToRefund(std::shared_ptr<Equipment> equipment, int index) = 0;
};

struct UiPopupEquipmentConfig : UICanvasConfig {
    engine::SceneRef<engine::Button> btnClose;
    engine::SceneRef<engine::Button> btnCloseBg;
    engine::SceneRef<engine::Button> btnUn_Equip;
    engine::SceneRef<engine::Text> txtBtnUn_Equip;
    engine::SceneRef<engine::Button> btnLevelUp;
    // Levels up as far as gold and blueprints allow.
    engine::SceneRef<engine::Button> btnSell;
    engine::SceneRef<engine::Button> btnRefund;
    engine::SceneRef<engine::Text> txtTitle;
    engine::SceneRef<engine::Text> txtLvlDisplay;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Image> imgIconBorder;
    engine::SceneRef<engine::Image> imgTitleBorder;
    engine::SceneRef<engine::Image> imgStatDisplay;
    // Stat backgrounds: 0 attack, 1 health (sprite ids).
    std::array<std::string, 2> arrStatsBackground{"stat_attack", "stat_health"};
    engine::SceneRef<engine::Text> txtStatDisplay;
    engine::SceneRef<engine::GameObject> areaUpgradeInfo;
    engine::SceneRef<engine::GameObject> areaTxtMaxUpgrade;
    engine::SceneRef<engine::Text> txtGoldToUpgrade;
    engine::SceneRef<engine::Text> txtResourceToUpgrade;
    engine::SceneRef<engine::Image> imgIconResourceToUpgrade;
    // The colour of prices the player cannot pay.
    std::string stringColorAlert = "#FF4040";
    // The effect line of each rarity tier, indexed by Rarity.
    std::array<engine::SceneRef<ItemSkillDisplay>, kRarityCount> dictEffectDisplays;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(
        UiPopupEquipmentConfig, isDestroyWhenClosed, isDisableWhenClosed, isAutoSetSortingLayer, btnClose,
        btnCloseBg, btnUn_Equip, txtBtnUn_Equip, btnLevelUp, btnSell, btnRefund, txtTitle, txtLvlDisplay,
        imgIcon, imgIconBorder, imgTitleBorder, imgStatDisplay, arrStatsBackground, txtStatDisplay,
        areaUpgradeInfo, areaTxtMaxUpgrade, txtGoldToUpgrade, txtResourceToUpgrade, imgIconResourceToUpgrade,
        stringColorAlert, dictEffectDisplays)
};

class UiPopupEquipment final : public UICanvasWith<UiPopupEquipmentConfig> {
public:
    using Config = UiPopupEquipmentConfig;

    // ----- run-time state -----
    // The item shown and its index in the owned list (−1 for an equipped item).
    std::shared_ptr<Equipment> equipmentToShow;
    int equipmentToShowIndex = -1;
    // The equip button acts once per opening.
    bool isClicked = false;

    void Awake() override;
    void OnDestroy() override;

    void SetEquipmentToShow(std::shared_ptr<Equipment> equipment, int index);
    void Show(bool _isShown, bool isHideMain = false) override;
    void Init(const std::shared_ptr<Equipment>& equipment);

    void OnClickBtnUnOrEquip();
    void Equip();
    void UnEquip();
    void OnClickBtnLevelUp();
    void OnClickBtnMaxLevel();
    void OnClickBtnRefund();
    void OnClickBtnClose();
    void OnClickBtnCloseBg();

private:
    bool InInventory() const;
    // Redraws the slot, the inventory and the preview, and tells the soldier.
    void AfterSlotChange(EquipmentType slot);
    // Puts the levelled item back where it lives (owned list or its slot) and saves.
    void StoreLevelledItem();
};

}  // namespace game
