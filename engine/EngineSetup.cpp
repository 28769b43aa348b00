#include "engine/EngineSetup.h"

#include <mutex>

#include "engine/core/Log.h"
#include "engine/tween/TweenSubsystem.h"

namespace engine {

void RegisterEngineComponents() {
    static std::once_flag once;
    std::call_once(once, [] {});
}

std::unique_ptr<Engine> CreateEngine(const EngineOptions& options) {
    RegisterEngineComponents();
    auto eng = std::make_unique<Engine>();
    eng->random().Seed(options.seed);
    if (options.dataDir.empty()) {
        eng->AddSubsystem<StoreSubsystem>();
    } else {
        eng->AddSubsystem<StoreSubsystem>(options.dataDir / kStoreFileName);
    }
    eng->AddSubsystem<TweenSubsystem>();
    auto& assets = eng->AddSubsystem<AssetDatabase>(options.assetsDir);
    assets.InstallInto(eng->scenes(), options.buildList);
    return eng;
}

PreferenceStore& Prefs() {
    return Engine::Current().GetSubsystem<StoreSubsystem>()->store;
}
AssetDatabase& Assets() {
    return *Engine::Current().GetSubsystem<AssetDatabase>();
}

}  // namespace engine
