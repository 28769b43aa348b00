#pragma once
// Built-in object assets by resource path ("ADManager" is templates/ADManager.json), loaded on
// first use and cached for the whole run; a missing resource is cached as none.
#include <map>
#include <memory>
#include <string>
#include <utility>

#include "engine/assets/AssetDatabase.h"
#include "game/core/Singleton.h"

namespace game {

class AssetsManager final : public Singleton<AssetsManager> {
public:
    // The template at `path`, or null (logged once) when there is none.
    std::shared_ptr<const engine::Template> GetAsset(const std::string& path);

private:
    friend class Singleton<AssetsManager>;
    AssetsManager() = default;

    // Keyed by the content folder too, so runs on other content do not share entries.
    std::map<std::pair<std::string, std::string>, std::shared_ptr<const engine::Template>> assetsCache;
};

}  // namespace game
