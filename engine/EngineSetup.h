#pragma once
// Puts an engine together for a run: content folder and build list, save store, seed, and every
// engine component registered for the scene loader.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/storage/PreferenceStore.h"

namespace engine {

struct EngineOptions {
    std::filesystem::path assetsDir;
    // Folder of the save store; empty keeps the store in memory (tests).
    std::filesystem::path dataDir;
    std::uint64_t seed = 1;
    std::string buildList = "build.json";
};

// The save store as a part of the engine.
class StoreSubsystem final : public Subsystem {
public:
    explicit StoreSubsystem(std::filesystem::path file) : store(std::move(file)) {}
    StoreSubsystem() : store(PreferenceStore::InMemory{}) {}
    PreferenceStore store;
};

inline constexpr const char* kStoreFileName = "prefs.sqlite";

// Throws LoadError (naming the file) when the build list is missing or malformed.
std::unique_ptr<Engine> CreateEngine(const EngineOptions& options);

// Registers the engine's own components with the component registry (idempotent).
void RegisterEngineComponents();

// The current engine's save store.
PreferenceStore& Prefs();
AssetDatabase& Assets();

}  // namespace engine
