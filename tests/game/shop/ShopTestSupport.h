#pragma once
// A lobby with the shop's data manager on a bare engine, the wall clock pinned, and the shop data
// written into the test's own asset folder.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/core/Time.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "support/GameFixture.h"
#include "support/TempDir.h"

namespace shop_test {

// Two daily slots of equipment and blueprints, a gem pool nobody's slot sells, three free gem
// amounts and one turret.
inline constexpr const char* kShopData = R"({
  "goldShopItems": [{"priceGem": 50, "goldAmount": 2000}, {"priceGem": 100, "goldAmount": 12000}],
  "freeGemEachDay": [20, 30, 50],
  "dailyShopSlotType": {"1": 3, "2": 2},
  "dataDailyShopItems": {
    "2": [{"resourceType": 4, "quantity": 10, "currencyType": 3, "pricePerItem": 8}],
    "3": [{"equipmentType": 2, "currencyType": 3, "pricePerItem": 300}]
  },
  "dataTowerShopItems": [{"towerType": 2, "towerIcon": "icon_rocket", "priceTower": 800}]
})";

inline engine::WallTime Local(int year, int month, int day, int hour, int minute, int second = 0) {
    engine::LocalDateTime local;
    local.year = year;
    local.month = month;
    local.day = day;
    local.hour = hour;
    local.minute = minute;
    local.second = second;
    return engine::FromLocal(local);
}

class ShopFixture : public ::testing::Test {
protected:
    void SetUp() override {
        std::filesystem::create_directories(assets.path() / "data");
        std::ofstream(assets.path() / "data" / "shop.json") << ShopData();
        eng = testing_support::CreateBareEngine(assets);
        PinNow(2026, 3, 15, 10, 0);
        lobby = &eng->scenes().CreateScene("Lobby");
        manager = lobby->CreateGameObject("ShopData")->AddComponent<game::SurvivorShopDataManager>();
    }

    virtual std::string ShopData() const { return kShopData; }

    void PinNow(int year, int month, int day, int hour, int minute, int second = 0) {
        eng->time().SetNow(Local(year, month, day, hour, minute, second));
    }
    // Runs one frame, which starts the manager.
    void StartManager() { eng->RunFrames(1); }

    testing_support::TempDir assets;
    std::unique_ptr<engine::Engine> eng;
    engine::Scene* lobby = nullptr;
    game::SurvivorShopDataManager* manager = nullptr;
};

}  // namespace shop_test
