#pragma once
// Reading an authored data asset from a component: the cached asset, or null with the reason in
// the log (a missing asset database, a missing or malformed file), so a broken install degrades
// instead of stopping the game.
#include <memory>
#include <string>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace game {

template <class T>
std::shared_ptr<const T> LoadDataAsset(const std::string& path, const char* owner) {
    if (path.empty())
        return nullptr;
    engine::AssetDatabase* assets = engine::AssetDatabase::Current();
    if (assets == nullptr) {
        engine::log::Error("{}: no asset database to read {} from", owner, path);
        return nullptr;
    }
    try {
        return assets->LoadData<T>(path);
    } catch (const std::exception& e) {
        engine::log::Error("{}: {}", owner, e.what());
    }
    return nullptr;
}

}  // namespace game
