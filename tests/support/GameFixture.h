#pragma once
// Plays the real content headless: an engine on the shipped assets with a save store in a fresh
// temp folder, started from the start-up scene like the game itself.
#include <gtest/gtest.h>

#include <memory>

#include "engine/EngineSetup.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace testing_support {

class GameFixture : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // A fresh engine on the same save folder (a restart of the game).
    void Restart();
    // Loads the start-up scene and runs until the first level has registered and the game is in
    // the lobby; false when that did not happen within `maxFrames`.
    bool BootToLobby(int maxFrames = 60 * 30);

    TempDir data;
    std::unique_ptr<engine::Engine> eng;
};

}  // namespace testing_support

namespace testing_support {

// An engine with an empty build list in `assets` (and the store in memory unless `dataDir` is
// given): for tests that build their scenes in code.
std::unique_ptr<engine::Engine> CreateBareEngine(const TempDir& assets,
                                                 const std::filesystem::path& dataDir = {});
// Copies the shipped physics layers into `assets`, for bare engines whose bodies use the game's
// layer names.
void CopyShippedLayers(const TempDir& assets);

}  // namespace testing_support
