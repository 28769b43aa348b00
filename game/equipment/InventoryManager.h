#pragma once
// The inventory grid: a snapshot of the owned, unequipped items, sorted by the stored choice,
// one cell each. Cells come from a pool of this grid: a refresh only adds or puts away the
// difference and rebinds the rest, so reopening the screen creates no cell anew.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/EquipmentTypes.h"
#include "game/equipment/ItemEquipment.h"
#include "game/ui/CellPool.h"

namespace game {

struct InventoryManagerConfig {
    engine::SceneRef<engine::Button> btnSort;
    engine::SceneRef<engine::Button> btnMerge;
    engine::SceneRef<engine::Text> txtSort;
    // The cell template and the grid that holds the cells.
    engine::TemplateRef itemEquipmentPrefab;
    engine::SceneRef<engine::Transform> layoutTransform;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(InventoryManagerConfig, btnSort, btnMerge, txtSort,
                                                itemEquipmentPrefab, layoutTransform)
};

class InventoryManager final : public engine::Component, public InventoryManagerConfig {
public:
    using Config = InventoryManagerConfig;
    using EquipmentPtr = std::shared_ptr<Equipment>;

    // ----- run-time state -----
    std::vector<engine::Ref<ItemEquipment>> listItemEquipments;
    // Copy of the owned list taken at each set-up, and its sorted order.
    std::vector<EquipmentPtr> listAllEquipments;
    std::vector<EquipmentPtr> listAllEquipmentsSorted;
    engine::Signal<> onRefreshDisplay;

    void Awake() override;
    void OnDestroy() override;

    void Init();
    void RefreshDisplay();
    // Stable: items with equal keys keep their owned-list order.
    void Sort(SortType sortType);
    void DisplayInfo(const std::vector<EquipmentPtr>& list);
    bool IsItemInInventory(const EquipmentPtr& equipment) const;
    void OnClickBtnSort();
    void OnClickBtnMerge();

private:
    CellPool<ItemEquipment> m_pool;
};

}  // namespace game
