#pragma once
// The lobby's store of the player's equipment between sessions. Every value lives in the
// preference store and is read on each call and written at once, so nothing is lost when the
// level or the application ends.
//
// Blueprints: one record per kind under "Info Resource Type:  <kind name>" (two blanks: the
// prefix ends in one and the key joins prefix and name with another), a missing record being a
// count of 0. Blueprint pickups in a level add to them; the equipment screens pay upgrades with
// them.
#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/equipment/Resource.h"
#include "game/equipment/ResourceType.h"

namespace game {

class EquipmentDataManager : public engine::Component {
public:
    static constexpr const char* kResourceKeyPrefix = "Info Resource Type: ";

    // The store that became active last; null when none is active.
    static EquipmentDataManager* Instance() { return s_instance.Get(); }

    void OnEnable() override;
    void OnDisable() override;

    // ----- blueprints -----
    static std::string ResourceKey(ResourceType resourceType);
    // The stored record, or (resourceType, 0) when there is none or it cannot be read.
    Resource GetResource(ResourceType resourceType) const;
    // Replaces the stored record.
    void SetResource(ResourceType resourceType, const Resource& resource);
    // Adds `quantity` to the stored count, or stores a record of exactly `quantity` when there is
    // none. Counts are not checked for overflow or sign: callers check prices before paying.
    void AddResource(ResourceType resourceType, int quantity);

private:
    static inline engine::Ref<EquipmentDataManager> s_instance;
};

}  // namespace game
