/*
 * Starts the game in a fixed order, because later steps use what earlier ones set up: components,
 * language, engine, clock, content check, host, scene.
 */
#include "game/Boot.h"

#include "engine/EngineSetup.h"
#include "engine/platform/Platform.h"
#include "game/GameModule.h"
#include "game/core/CommonConst.h"

namespace game {

Booted Boot(BootOptions options) {
    RegisterGameComponents();
    if (!options.lang.empty())
        CommonConst::Instance().isChinesization = options.lang != "en";
    engine::EngineOptions engineOptions;
    engineOptions.assetsDir = options.assetsDir;
    engineOptions.dataDir = options.dataDir;
    engineOptions.seed = options.seed;
    Booted booted;
    booted.engine = engine::CreateEngine(engineOptions);
    engine::Engine& eng = *booted.engine;
    // Set before makeHost runs, since the host may read the engine's clock.
    if (options.clock)
        eng.time().SetClock(options.clock);
    if (options.checkContent) {
        booted.contentFault = options.checkContent(eng);
        if (!booted.contentFault.empty())
            return booted;
    }
    if (options.makeHost) {
        if (auto host = options.makeHost(eng)) {
            if (auto* platform = eng.GetSubsystem<engine::Platform>()) {
                // Take the plain pointer before the move empties host. Without a Platform
                // subsystem the new host is destroyed here and booted.host stays null.
                booted.host = host.get();
                platform->SetHost(std::move(host));
            }
        }
    }
    if (options.loadStartScene)
        booted.startLoad = LoadStartScene(eng);
    return booted;
}

std::shared_ptr<engine::AsyncOperation> LoadStartScene(engine::Engine& eng) {
    return eng.scenes().LoadSceneAsync(0, engine::LoadSceneMode::Single);
}

}  // namespace game
