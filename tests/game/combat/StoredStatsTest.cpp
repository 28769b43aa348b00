#include <fstream>

#include "SoldierWorld.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"

namespace {

using combat_test::SoldierWorld;

// The soldier of a level with the main scene's data store beside him.
class StoredStatsTest : public SoldierWorld {
protected:
    void SetUp() override {
        SoldierWorld::SetUp();
        std::ifstream in(std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "data/player_stats.json");
        auto* store = eng->scenes().CreateGameObject("DataStore")->AddComponent<game::PlayerDataManager>();
        store->SetStatData(
            std::make_shared<game::PlayerStatData>(nlohmann::json::parse(in).get<game::PlayerStatData>()));
    }

    // Frames the soldier needs to kill a sturdy target 5 m away with the stored totals.
    int FramesToKill() {
        game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
        auto target = MakeTarget("Zombie", {5, 0, 0}, 400);
        int frames = 0;
        while (target.damageable->enabled() && frames < 60 * 60) {
            Step();
            ++frames;
        }
        return frames;
    }
};

TEST_F(StoredStatsTest, TheSoldierPlaysWithTheStoredTotals) {
    game::PlayerStatData::SetTotalHealth(640);
    game::PlayerStatData::SetTotalDefense(50);
    game::EventManager::Broadcast(game::Events::PlayerChangeEquipmentEvent);
    EXPECT_FLOAT_EQ(soldier->m_health->maxHealth, 640);
    EXPECT_FLOAT_EQ(soldier->m_health->CurrentHealth(), 640);
    EXPECT_FLOAT_EQ(soldier->m_health->bonusDefense, 50);
}

TEST_F(StoredStatsTest, ARaisedAttackTotalKillsInFewerShots) {
    Step(5);
    const int bare = FramesToKill();
    ASSERT_LT(bare, 60 * 60) << "the bare soldier kills it at all";
    game::PlayerStatData::SetTotalATK(60);
    const int strong = FramesToKill();
    EXPECT_LT(strong * 2, bare) << "bare " << bare << " frames, attack 60 " << strong << " frames";
}

}  // namespace
