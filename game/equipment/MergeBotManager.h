#pragma once
// The bottom half of the merge screen: the grid of items that can take part in a merge (the
// owned items and the equipped ones), filtered by slot, and the filter panel. While a base is
// chosen the grid shows only the base's slot up to the base's rarity: the base and the materials
// ticked, the items of another rarity locked. Cells come from a pool of this grid.
#include <array>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "engine/ui/Button.h"
#include "game/equipment/ButtonFilter.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/ItemMergeEquipment.h"
#include "game/ui/CellPool.h"

namespace game {

// Filter n > 0 keeps the items of EquipmentType n − 1.
enum class FilterType { ALL = 0, WEAPON = 1, BACKPACK = 2, HELMET = 3, ARMOR = 4, BOOT = 5 };
inline constexpr int kFilterTypeCount = 6;

struct MergeBotManagerConfig {
    engine::SceneRef<engine::Button> btnFilterClose;
    engine::SceneRef<engine::Button> btnFilter;
    engine::SceneRef<engine::Button> btnMergeAll;
    // Indexed by FilterType.
    std::array<engine::SceneRef<ButtonFilter>, kFilterTypeCount> btnFilterTypes;
    // The cell template and the grid that holds the cells.
    engine::TemplateRef itemEquipmentPrefab;
    engine::SceneRef<engine::Transform> layoutTransform;
    // The panel of filter buttons.
    engine::SceneRef<engine::GameObject> filterChoices;
    // The filter button's icon of each filter, indexed by FilterType; only the current one shows.
    std::array<engine::SceneRef<engine::GameObject>, kFilterTypeCount> arrFilterIcons;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MergeBotManagerConfig, btnFilterClose, btnFilter, btnMergeAll,
                                                btnFilterTypes, itemEquipmentPrefab, layoutTransform,
                                                filterChoices, arrFilterIcons)
};

class MergeBotManager final : public engine::Component, public MergeBotManagerConfig {
public:
    using Config = MergeBotManagerConfig;
    using EquipmentPtr = std::shared_ptr<Equipment>;

    // ----- run-time state -----
    FilterType currentFilterType = FilterType::ALL;
    // The owned items followed by the equipped ones in slot order, rebuilt from the store by Init.
    std::vector<EquipmentPtr> listAllEquipmentsIncludeEquipped;
    std::vector<engine::Ref<ItemMergeEquipment>> listItemUiEquipment;
    // Raised for the normal view (runs Refresh()).
    engine::Signal<> OnRefresh;
    // Raised with an item of the base's slot and rarity for the merging view (runs Refresh(item)).
    engine::Signal<EquipmentPtr> OnMergeItemChanged;

    void Awake() override;
    void OnDestroy() override;

    // Filter back to ALL, candidates reloaded from the store, normal view.
    void Init();
    void Refresh();
    void Refresh(EquipmentPtr equipment);
    std::vector<EquipmentPtr> FilterByType(FilterType filterType) const;
    // The candidates of the item's slot up to its rarity.
    std::vector<EquipmentPtr> FilterByType(const Equipment& equipment) const;
    // Rarity descending; equal rarities keep their order.
    static void Sort(std::vector<EquipmentPtr>& list);
    void Display(const std::vector<EquipmentPtr>& list);
    void DisplayWhileMerging(const std::vector<EquipmentPtr>& list);

    void ToggleFilterChoices(bool flag);
    void SetFilterType(FilterType filterType);
    void OnClickBtnFilter();
    void OnClickBtnBehaviour(int id);
    // Wired to the merge-all button; merging everything at once is not offered.
    void OnClickBtnMergeAll();
    void CloseFilterChoices();

    // That slot and not LEGENDARY.
    static bool CheckTypeAndRarity(const Equipment& item, EquipmentType equipmentType);
    // That slot and at most `maxRarity`.
    static bool CheckTypeAndRarity(const Equipment& item, EquipmentType equipmentType, Rarity maxRarity);

private:
    // Makes the cell count equal `count`; false (every cell put away) for none.
    bool FitCells(std::size_t count);

    CellPool<ItemMergeEquipment> m_pool;
};

}  // namespace game
