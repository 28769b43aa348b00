#pragma once
// What the equipment tests share: the shipped catalogue and stat table, the store on a bare
// engine, and the shipped game in the lobby with items owned and the equipment screen opened
// the way the player does it.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/Engine.h"
#include "engine/ui/Button.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace equipment_testing {

// A shipped data file under assets/.
inline nlohmann::json ReadShipped(const std::string& relative) {
    std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / relative);
    return nlohmann::json::parse(in);
}
inline std::shared_ptr<game::DataItemTemplate> ShippedCatalogue() {
    return std::make_shared<game::DataItemTemplate>(
        ReadShipped("data/equipment/item_templates.json").get<game::DataItemTemplate>());
}
inline std::shared_ptr<game::DataStats> ShippedStats() {
    return std::make_shared<game::DataStats>(ReadShipped("data/equipment/stats.json").get<game::DataStats>());
}

// The equipment store alone on a bare engine, over a store in memory; without data until a test
// gives it some (UseShippedData).
class EquipmentStoreFixture : public ::testing::Test {
protected:
    void SetUp() override {
        eng = testing_support::CreateBareEngine(dir);
        store = eng->scenes()
                    .CreateScene("Lobby")
                    .CreateGameObject("EquipmentData")
                    ->AddComponent<game::EquipmentDataManager>();
    }
    void UseShippedData() {
        stats = ShippedStats();
        store->SetData(ShippedCatalogue(), stats);
    }

    testing_support::TempDir dir;
    std::unique_ptr<engine::Engine> eng;
    game::EquipmentDataManager* store = nullptr;
    std::shared_ptr<game::DataStats> stats;
};

// The shipped game in the lobby, its equipment store and screens at hand.
class EquipmentLobbyFixture : public testing_support::GameFixture {
protected:
    using EquipmentPtr = game::EquipmentDataManager::EquipmentPtr;

    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToLobby());
        store = game::EquipmentDataManager::Instance();
        brain = game::UiEquipmentSystemBrain::Instance();
        ASSERT_NE(store, nullptr);
        ASSERT_NE(brain, nullptr);
    }

    // An item of the catalogue put in the owned list and saved.
    EquipmentPtr Own(const std::string& id, game::EquipmentType slot, game::Rarity rarity, int level) {
        EquipmentPtr item = store->CreateNewEquipment(id, level, slot, rarity, false);
        EXPECT_TRUE(store->AttachTemplate(*item)) << id;
        store->AddEquipment(item);
        store->SaveAllEquipments();
        return item;
    }

    // The lobby's equipment button, as the player presses it.
    void OpenEquipmentFromLobby() {
        game::UiMainLobby* lobby = game::UiController::Instance()->MainLobby();
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(lobby->btnEquipment->Click());
        eng->RunFrames(2);
        ASSERT_TRUE(brain->UiEquipmentSystem_->IsShow());
    }

    game::EquipmentDataManager* store = nullptr;
    game::UiEquipmentSystemBrain* brain = nullptr;
};

}  // namespace equipment_testing
