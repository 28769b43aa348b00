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
#include "game/GameModule.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentGenerator.h"

namespace {

namespace fs = std::filesystem;

struct Inventory {
    fs::path folder;
    std::unique_ptr<engine::Engine> eng;
    game::EquipmentDataManager* store = nullptr;

    explicit Inventory(int items) {
        std::string pattern = (fs::temp_directory_path() / "zd-equipment-bench-XXXXXX").string();
        if (mkdtemp(pattern.data()) == nullptr)
            return;
        folder = pattern;
        fs::create_directories(folder / "assets");
        fs::copy(fs::path(ZD_SOURCE_ASSETS_DIR) / "data", folder / "assets/data",
                 fs::copy_options::recursive);
        std::ofstream(folder / "assets/build.json") << R"({"scenes":[]})";
        game::RegisterGameComponents();
        engine::EngineOptions options;
        options.assetsDir = folder / "assets";
        options.dataDir = folder / "data";
        eng = engine::CreateEngine(options);
        engine::Scene& lobby = eng->scenes().CreateScene("Lobby");
        store = lobby.CreateGameObject("EquipmentData")->AddComponent<game::EquipmentDataManager>();
        auto* generator = lobby.CreateGameObject("Generator")->AddComponent<game::EquipmentGenerator>();
        for (int i = 0; i < items; ++i) {
            const game::CrateType crate = static_cast<game::CrateType>(i % 3);
            auto item = store->CreateNewEquipment("", i % 7, generator->GenerateEquipmentType(),
                                                  generator->GetRarity(crate), false);
            item->Id = store->Catalogue()->Templates(item->EquipmentType).front().Id;
            store->AttachTemplate(*item);
            store->AddEquipment(item);
        }
        store->SaveAllEquipments();
    }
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
