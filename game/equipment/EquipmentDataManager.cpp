#include "game/equipment/EquipmentDataManager.h"

#include <optional>

#include "engine/EngineSetup.h"
#include "engine/core/Log.h"

namespace game {

void EquipmentDataManager::OnEnable() {
    s_instance = this;
}

void EquipmentDataManager::OnDisable() {
    if (s_instance.Get() == this)
        s_instance.Reset();
}

std::string EquipmentDataManager::ResourceKey(ResourceType resourceType) {
    return std::string(kResourceKeyPrefix) + " " + ResourceTypeName(resourceType);
}

Resource EquipmentDataManager::GetResource(ResourceType resourceType) const {
    const std::string key = ResourceKey(resourceType);
    if (!engine::Prefs().HasKey(key))
        return Resource(resourceType, 0);
    if (std::optional<Resource> stored = ReadResourceRecord(engine::Prefs().GetString(key)))
        return *stored;
    engine::log::Error("EquipmentDataManager: '{}' does not hold a blueprint record; reading 0", key);
    return Resource(resourceType, 0);
}

void EquipmentDataManager::SetResource(ResourceType resourceType, const Resource& resource) {
    engine::Prefs().SetString(ResourceKey(resourceType), WriteResourceRecord(resource));
}

void EquipmentDataManager::AddResource(ResourceType resourceType, int quantity) {
    const std::string key = ResourceKey(resourceType);
    engine::log::DebugText("---------------------");
    if (engine::Prefs().HasKey(key)) {
        std::optional<Resource> stored = ReadResourceRecord(engine::Prefs().GetString(key));
        if (stored) {
            engine::log::DebugText("数量：" + std::to_string(stored->quantity));
            // Unchecked, as counts are everywhere: a sum past the int range wraps around.
            stored->quantity =
                static_cast<int>(static_cast<unsigned>(stored->quantity) + static_cast<unsigned>(quantity));
            SetResource(resourceType, *stored);
            return;
        }
        engine::log::Error("EquipmentDataManager: '{}' does not hold a blueprint record; it now holds {}",
                           key, quantity);
    }
    SetResource(resourceType, Resource(resourceType, quantity));
}

}  // namespace game
