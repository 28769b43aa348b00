#pragma once
// The five equipped slots and the soldier's totals. Every refresh hands the attack total (the
// attack upgrade's stat plus the attack slots' items) and the health total (the health upgrade's
// stat plus the health slots' items) to the stored stats the soldier plays with.
#include <array>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Signal.h"
#include "engine/ui/Text.h"
#include "game/core/GameEvents.h"
#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ItemEquippedSlot.h"

namespace game {

struct EquipSlotManagerConfig {
    // The slot views, indexed by EquipmentType.
    std::array<engine::SceneRef<ItemEquippedSlot>, kEquipmentTypeCount> arrItemEquippedSlots;
    // The slots whose item counts toward the attack total, and toward the health total.
    std::vector<EquipmentType> arrEquipmentTypeAtk{EquipmentType::Weapon, EquipmentType::Backpack};
    std::vector<EquipmentType> arrEquipmentTypeHp{EquipmentType::Helmet, EquipmentType::Armor,
                                                  EquipmentType::Boot};
    engine::SceneRef<engine::Text> txtTotalAtk;
    engine::SceneRef<engine::Text> txtTotalHp;
    engine::SceneRef<engine::Text> txtUsername;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EquipSlotManagerConfig, arrItemEquippedSlots,
                                                arrEquipmentTypeAtk, arrEquipmentTypeHp, txtTotalAtk,
                                                txtTotalHp, txtUsername)
};

class EquipSlotManager final : public engine::Component, public EquipSlotManagerConfig {
public:
    using Config = EquipSlotManagerConfig;

    // Runs DisplayTotalStats after every slot change.
    engine::Signal<> onRefreshDisplay;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void Init();
    void InitEquip(EquipmentType type);
    void InitUnequip(EquipmentType type);
    void DisplayTotalStats();
    void DisplayTotalAtk();
    void DisplayTotalHp();
    void DisplayUsername();

    // The totals as last computed (and stored).
    int TotalAtk() const { return m_totalAtk; }
    int TotalHp() const { return m_totalHp; }

private:
    // A stat level bought on the open screen changes the totals the soldier plays with at once.
    void OnStatUpgraded(PlayerUpgradeStatEvent&) { DisplayTotalStats(); }
    ItemEquippedSlot* Slot(EquipmentType type) const;
    int Total(UpgradeStatType stat, const std::vector<EquipmentType>& slots) const;

    int m_totalAtk = 0;
    int m_totalHp = 0;
};

}  // namespace game
