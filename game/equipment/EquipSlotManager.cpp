/*
 * Fills the equipped-item slots from the equipment store and shows the player's total attack and
 * health. The Init methods update slots first and then emit onRefreshDisplay, which Awake has tied
 * to DisplayTotalStats, so the totals are summed from the new slot contents. Each total is kept in
 * a member, written to its text if there is one, and passed on to PlayerStatData.
 */
#include "game/equipment/EquipSlotManager.h"

#include <cmath>

#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

// Until this has run, emitting onRefreshDisplay does not reach DisplayTotalStats.
void EquipSlotManager::Awake() {
    onRefreshDisplay.Add(this, &EquipSlotManager::DisplayTotalStats);
}

// Paired with OnDisable, so stat upgrades are heard while the component is enabled.
void EquipSlotManager::OnEnable() {
    EventManager::AddListener(this, &EquipSlotManager::OnStatUpgraded);
}

void EquipSlotManager::OnDisable() {
    EventManager::RemoveListener(this, &EquipSlotManager::OnStatUpgraded);
}

// Both registrations refer to this object, so they must end before it is gone.
void EquipSlotManager::OnDestroy() {
    EventManager::RemoveListener(this, &EquipSlotManager::OnStatUpgraded);
    onRefreshDisplay.RemoveAll(this);
}

// Null for a type outside the enum or a slot reference that resolves to nothing, so callers test
// the result.
ItemEquippedSlot* EquipSlotManager::Slot(EquipmentType type) const {
    const int index = static_cast<int>(type);
    if (index < 0 || index >= kEquipmentTypeCount)
        return nullptr;
    return arrItemEquippedSlots[static_cast<std::size_t>(index)].Get();
}

void EquipSlotManager::Init() {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    for (int i = 0; i < kEquipmentTypeCount; ++i) {
        const auto type = static_cast<EquipmentType>(i);
        // Without a store the slot is initialised as empty.
        if (ItemEquippedSlot* slot = Slot(type))
            slot->Init(store ? store->GetCurrentEquippedEquipment(type) : nullptr);
    }
    // Emitted once after the loop, so the totals are not computed from half-filled slots.
    onRefreshDisplay.Emit();
}

// Reads the item back from the store, so the store must already hold the new equipment when this
// is called.
void EquipSlotManager::InitEquip(EquipmentType type) {
    const EquipmentDataManager* store = EquipmentDataManager::Instance();
    if (ItemEquippedSlot* slot = Slot(type))
        slot->Init(store ? store->GetCurrentEquippedEquipment(type) : nullptr);
    onRefreshDisplay.Emit();
}

// Clears the slot without asking the store, then refreshes the totals.
void EquipSlotManager::InitUnequip(EquipmentType type) {
    if (ItemEquippedSlot* slot = Slot(type))
        slot->Init(nullptr);
    onRefreshDisplay.Emit();
}

void EquipSlotManager::DisplayTotalStats() {
    DisplayUsername();
    DisplayTotalAtk();
    DisplayTotalHp();
}

// Adds the player's own stat at its current level to the stats of the listed slots. Missing data
// or slots count as 0, and a type listed twice is counted twice.
int EquipSlotManager::Total(UpgradeStatType stat, const std::vector<EquipmentType>& slots) const {
    const PlayerDataManager* data = PlayerDataManager::Instance();
    const PlayerStatData* table = data ? data->StatData().get() : nullptr;
    const float levelStat =
        table ? table->GetPlayerStatAtLevel(stat, PlayerStatData::GetPlayerStatLevel(stat)) : 0.0f;
    // The fraction is dropped before the items are added: 12.9 with items of 5 and 7 gives 12 + 5
    // + 7 = 24.
    long long total = static_cast<long long>(std::trunc(levelStat));
    for (EquipmentType type : slots) {
        if (const ItemEquippedSlot* slot = Slot(type))
            total += slot->GetStat();
    }
    return static_cast<int>(total);
}

void EquipSlotManager::DisplayTotalAtk() {
    m_totalAtk = Total(UpgradeStatType::Attack, arrEquipmentTypeAtk);
    if (txtTotalAtk)
        txtTotalAtk->SetText(std::to_string(m_totalAtk));
    // Stored even when there is no text to show it in.
    PlayerStatData::SetTotalATK(static_cast<float>(m_totalAtk));
    engine::log::Debug("Total attack stored: {}", m_totalAtk);
}

void EquipSlotManager::DisplayTotalHp() {
    m_totalHp = Total(UpgradeStatType::Health, arrEquipmentTypeHp);
    if (txtTotalHp)
        txtTotalHp->SetText(std::to_string(m_totalHp));
    PlayerStatData::SetTotalHealth(static_cast<float>(m_totalHp));
}

void EquipSlotManager::DisplayUsername() {
    if (txtUsername)
        txtUsername->SetText("玩家");
}

}  // namespace game
