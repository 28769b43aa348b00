#pragma once
// The top half of the merge screen: the base item, the material slots and the result preview.
// The number of material slots (the length of itemMergedMaterials) is the number of materials a
// merge uses up.
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "game/equipment/Equipment.h"
#include "game/equipment/ItemCurrentEquipment.h"
#include "game/equipment/ItemMergeResultEquipment.h"
#include "game/equipment/ItemMergedMaterial.h"

namespace game {

struct MergeTopManagerConfig {
    engine::SceneRef<ItemMergeResultEquipment> itemResultEquipment;
    engine::SceneRef<ItemCurrentEquipment> itemCurrentEquipment;
    std::vector<engine::SceneRef<ItemMergedMaterial>> itemMergedMaterials;
    // Shown while a base is chosen.
    engine::SceneRef<engine::GameObject> mergeMaterialsHolder;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MergeTopManagerConfig, itemResultEquipment,
                                                itemCurrentEquipment, itemMergedMaterials,
                                                mergeMaterialsHolder)
};

class MergeTopManager final : public engine::Component, public MergeTopManagerConfig {
public:
    using Config = MergeTopManagerConfig;

    // Base and result cleared, material slots emptied and hidden.
    void Init();
    // The base view and the result preview show it; the material slots are emptied and shown.
    void SelectMergedEquipment(const std::shared_ptr<Equipment>& equipment);
    void RemoveMergedEquipment();

    // The base; null while none is chosen.
    std::shared_ptr<Equipment> CurrentEquipment() const;
    // A base is chosen and no material slot is empty.
    bool CheckCanMerge() const;
    // It is the base or a material.
    bool CheckIncludedInTopItems(const std::shared_ptr<Equipment>& equipment) const;
    bool CheckIncludedInMaterialSlot(const std::shared_ptr<Equipment>& equipment) const;
    // The material slot holding it; null when none does.
    ItemMergedMaterial* GetMaterialSlot(const std::shared_ptr<Equipment>& equipment) const;
    // A material slot is empty.
    bool CheckMaterialsSlot() const;
    // The first empty material slot; null when all are filled.
    ItemMergedMaterial* GetMaterialEmptySlot() const;
    // Same rarity as the base (false without a base).
    bool CheckRarityWithCurrentItem(const Equipment& equipment) const;
    // The materials in slot order (empty slots skipped).
    std::vector<std::shared_ptr<Equipment>> Materials() const;
};

}  // namespace game
