#pragma once
// The game's one start-up: every component registered, the language chosen, the engine made on
// the content and save folders, the host application installed and the start-up scene (build
// index 0) queued. The client, the headless runner, the tests and the benchmarks all start here,
// so a new subsystem registers in one place (RegisterGameComponents) and starts the same way
// everywhere.
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/platform/HostBridge.h"

namespace game {

struct BootOptions {
    // The content folder (holds build.json).
    std::filesystem::path assetsDir;
    // Folder of the save store; empty keeps the store in memory.
    std::filesystem::path dataDir;
    // Seed of the engine's one random generator: the same seed plays the same game.
    std::uint64_t seed = 1;
    // "en" shows the English texts, any other code the Chinese ones; empty keeps the language
    // already chosen in this process.
    std::string lang;
    // The real-time clock the engine reads; empty keeps the steady clock of the machine.
    std::shared_ptr<engine::Clock> clock;
    // Makes the host application once the engine exists (it may read the engine's clock); empty
    // keeps the engine's null host.
    std::function<std::unique_ptr<engine::HostBridge>(engine::Engine&)> makeHost;
    // Checks the loaded content before anything plays: empty when it may be played, otherwise
    // the fault, and the start-up stops there (no host, no scene).
    std::function<std::string(engine::Engine&)> checkContent;
    // False leaves the start-up scene to the caller (LoadStartScene), for callers that prepare
    // the save store or the scenes of a fresh engine first.
    bool loadStartScene = true;
};

struct Booted {
    std::unique_ptr<engine::Engine> engine;
    // The host as installed (owned by the engine's platform); null when none was made.
    engine::HostBridge* host = nullptr;
    // The pending load of the start-up scene; null when it was not queued.
    std::shared_ptr<engine::AsyncOperation> startLoad;
    // What checkContent reported; the engine is still there to show it.
    std::string contentFault;
};

// Throws engine::LoadError (naming the file) when the build list is missing or malformed.
Booted Boot(BootOptions options);

// Queues the start-up scene in place of whatever is loaded.
std::shared_ptr<engine::AsyncOperation> LoadStartScene(engine::Engine& eng);

}  // namespace game
