// The inventory's load and save with a large collection (500 items), against a real store file:
// the equipment screen and the merge screen reload the list every time they open, and every
// change saves it.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <system_error>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "game/Boot.h"
#include "game/core/GameManager.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentGenerator.h"
#include "game/equipment/UiEquipmentSystemBrain.h"

namespace {

namespace fs = std::filesystem;

// Boots the game on a throwaway folder with its own copy of the data and its own store, then fills
// a hand-made lobby with items. When the folder cannot be made, the constructor returns early with
// store still null, which the benchmarks test before use.
struct Inventory {
    fs::path folder;
    std::unique_ptr<engine::Engine> eng;
    // Owned by the lobby scene inside eng, so it is valid only as long as eng lives.
    game::EquipmentDataManager* store = nullptr;

    explicit Inventory(int items) {
        std::string pattern = (fs::temp_directory_path() / "zd-equipment-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        fs::create_directories(folder / "assets");
        fs::copy(fs::path(ZD_SOURCE_ASSETS_DIR) / "data", folder / "assets/data",
                 fs::copy_options::recursive);
        // The unnamed stream is closed at the end of the statement, so the file is complete when
        // Boot runs.
        std::ofstream(folder / "assets/build.json") << R"({"scenes":[]})";
        game::BootOptions options;
        options.assetsDir = folder / "assets";
        options.dataDir = folder / "data";
        options.loadStartScene = false;  // no scenes in this build list: the lobby is made below
        eng = game::Boot(std::move(options)).engine;
        engine::Scene& lobby = eng->scenes().CreateScene("Lobby");
        store = lobby.CreateGameObject("EquipmentData")->AddComponent<game::EquipmentDataManager>();
        auto* generator = lobby.CreateGameObject("Generator")->AddComponent<game::EquipmentGenerator>();
        for (int i = 0; i < items; ++i) {
            const game::CrateType crate = static_cast<game::CrateType>(i % 3);
            auto item = store->CreateNewEquipment("", i % 7, generator->GenerateEquipmentType(),
                                                  generator->GetRarity(crate), false);
            // Gives the item the Id of the first catalogue entry of its type, so items of one type
            // share an Id. front() needs at least one entry for each type the generator can
            // return.
            item->Id = store->Catalogue()->Templates(item->EquipmentType).front().Id;
            store->AttachTemplate(*item);
            store->AddEquipment(item);
        }
        store->SaveAllEquipments();
    }
    // The engine goes first, so that nothing of it still uses the folder while it is deleted. The
    // path is empty when the constructor gave up early, and the error code keeps a failed removal
    // from throwing out of the destructor.
    ~Inventory() {
        eng.reset();
        std::error_code ec;
        if (!folder.empty())
            fs::remove_all(folder, ec);
    }
};

void BM_InventoryLoad500(benchmark::State& state) {
    Inventory inventory(500);
    if (inventory.store == nullptr || inventory.store->Catalogue() == nullptr) {
        state.SkipWithError("cannot set up the inventory");
        return;
    }
    for (auto _ : state) {
        inventory.store->LoadAllEqquipments();
        benchmark::DoNotOptimize(inventory.store->ListAllEquipments.size());
    }
}
// Wall time, since time spent waiting for the file would not count as CPU time.
BENCHMARK(BM_InventoryLoad500)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_InventorySave500(benchmark::State& state) {
    Inventory inventory(500);
    if (inventory.store == nullptr || inventory.store->Catalogue() == nullptr) {
        state.SkipWithError("cannot set up the inventory");
        return;
    }
    for (auto _ : state)
        inventory.store->SaveAllEquipments();
}
BENCHMARK(BM_InventorySave500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace

namespace {

// Can be polled from the first frame: the state is read only once the manager exists, has stopped
// loading and has a level manager.
bool InLobby() {
    auto* gm = game::GameManager::Instance();
    return gm && !gm->IsLevelLoading && gm->GetLevelManager() &&
           gm->GameStateController()->CurrentGameState == game::GameState::LOBBY;
}

// Opening the equipment screen of the shipped game with 500 owned items: load the list, sort,
// bind the cells, draw the slots and totals. After the first opening the cells come from the pool.
void BM_OpenEquipmentScreen500(benchmark::State& state) {
    game::BootOptions options;
    options.assetsDir = ZD_SOURCE_ASSETS_DIR;
    auto eng = game::Boot(std::move(options)).engine;
    // At most 600 frames, ten seconds of game time; the check below catches a start-up that did
    // not finish.
    for (int i = 0; i < 600 && !InLobby(); ++i)
        eng->Frame(1.0 / 60.0);
    game::EquipmentDataManager* store = game::EquipmentDataManager::Instance();
    game::EquipmentGenerator* generator = game::EquipmentGenerator::Instance();
    game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
    if (!InLobby() || store == nullptr || generator == nullptr || brain == nullptr ||
        !brain->UiEquipmentSystem_) {
        state.SkipWithError("the lobby did not come up");
        return;
    }
    for (int i = 0; i < 500; ++i)
        store->AddEquipment(store->CreateNewEquipment("", i % 9, generator->GenerateEquipmentType(),
                                                      generator->GetRarity(game::CrateType::SUPER), false));
    // Goes over the whole list, so any items owned before the 500 were added also get the first Id
    // of their type.
    for (auto& item : store->ListAllEquipments) {
        item->Id = store->Catalogue()->Templates(item->EquipmentType).front().Id;
        store->AttachTemplate(*item);
    }
    store->SaveAllEquipments();
    for (auto _ : state) {
        // Only the opening is timed; closing happens with the clock stopped, so that the next pass
        // opens a closed screen again.
        brain->ShowUiEquipmentSystem(true);
        state.PauseTiming();
        brain->ShowUiEquipmentSystem(false);
        state.ResumeTiming();
    }
}
BENCHMARK(BM_OpenEquipmentScreen500)->Unit(benchmark::kMillisecond)->UseRealTime();

}  // namespace
