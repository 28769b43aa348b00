/*
 * Resolves a resource path to a template through the current asset database and remembers the
 * result per content root and path.
 */
#include "game/services/AssetsManager.h"

#include "engine/core/Log.h"

namespace game {

std::shared_ptr<const engine::Template> AssetsManager::GetAsset(const std::string& path) {
    engine::AssetDatabase* db = engine::AssetDatabase::Current();
    // This case is not cached, so a later call can succeed once a database exists.
    if (db == nullptr) {
        engine::log::Error("AssetsManager: no asset database; '{}' is not loaded", path);
        return nullptr;
    }
    const auto key = std::make_pair(db->Root().string(), path);
    if (auto it = assetsCache.find(key); it != assetsCache.end())
        return it->second;
    std::shared_ptr<const engine::Template> asset;
    try {
        asset = db->LoadTemplate("templates/" + path + ".json");
    } catch (const std::exception& e) {
        engine::log::Warning("AssetsManager: no asset '{}': {}", path, e.what());
    }
    // A failed load is stored as null too: later calls return null without trying the file or
    // logging again.
    assetsCache[key] = asset;
    return asset;
}

}  // namespace game
