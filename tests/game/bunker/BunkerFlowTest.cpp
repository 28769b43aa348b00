/*
 * Plays through a visit to the bunker as a sequence of player actions: buying and unlocking
 * turrets, quitting, changing floors and riding the lift. The tests enter the bunker in their own
 * bodies, since one of them restarts the game and enters twice. Purchases go through the shop
 * panel, which opens for the node the soldier stands on, so he is always placed before a button is
 * clicked. The outcome is read from the gold in the player data, from the node's tower and from
 * which objects are active.
 */
#include <gtest/gtest.h>

#include "game/bunker/BunkerFixture.h"
#include "game/bunker/ElevatorController.h"
#include "game/bunker/TurretBuild.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/data/PlayerDataManager.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

namespace {

using bunker_test::BunkerFixture;
using bunker_test::RunUntil;
using game::GameState;
using game::PlayerDataManager;

class BunkerFlowTest : public BunkerFixture {
protected:
    // Stands the soldier on a build node (its turret spot is 4 m above the node's own position).
    void StandOnNode(const std::string& node) { PutSoldierAt(Position(node) + glm::vec3(0, 4.05f, 0)); }
    // Looked up anew on each call, so it still finds the right panel after a restart has rebuilt
    // the scene.
    engine::GameObject* Panel() const { return Find("ShopTurret"); }
};

// The bunker's turrets and turret levels belong to the visit; only the gold paid for them is
// kept, so the next visit, also after a restart, starts from the scene as built.
TEST_F(BunkerFlowTest, ABoughtTurretIsPaidInTheStoreQuitReturnsToTheLobbyAndTheNextVisitStartsAfresh) {
    EnterBunker();
    EXPECT_NE(eng->scenes().GetSceneByName("Bunker"), nullptr);
    EXPECT_EQ(eng->scenes().GetSceneByName("Level01"), nullptr) << "the level under the lobby was unloaded";
    EXPECT_FALSE(game::UiController::Instance()->MainLobby()->IsShow());

    PlayerDataManager::SetGold(1000);
    // Standing there is what selects the node: the purchase below goes to it without naming it.
    StandOnNode("Node0A");
    ASSERT_TRUE(Panel()->activeSelf()) << "the shop panel opens on an empty node";
    Click("BtnMachine");
    auto* node = FindOn<game::Node>("Node0A");
    ASSERT_NE(node->Tower(), nullptr);
    // rfind with position 0 can match only at the very start, so this tests for the prefix and
    // leaves the level number at the end of the name open.
    EXPECT_EQ(node->Tower()->Name().rfind("TurretMachine", 0), 0u) << node->Tower()->Name();
    EXPECT_NEAR(node->Tower()->transform().position().y, Position("Node0A").y + 4, 1e-4);
    // The machine gun turret costs 120, so 1000 becomes 880.
    EXPECT_EQ(PlayerDataManager::GetGold(), 880);
    // Ten 10-gold coins pay the cannon spot's first level, the eleventh raises it.
    auto* spot = FindOn<game::Upgradeable>("SpotCannon");
    ASSERT_NE(spot, nullptr);
    // Remembered so that the second visit can be compared with the level the scene was built with.
    const int sceneLevel = spot->currentlevel;
    for (int coin = 0; coin < 11; ++coin)
        spot->Upgrade(10);
    ASSERT_EQ(spot->currentlevel, sceneLevel + 1);
    // Ten of the eleven coins take 10 each from 880; the levelling one takes nothing.
    EXPECT_EQ(PlayerDataManager::GetGold(), 780);

    auto* top = game::UiController::Instance()->Top();
    ASSERT_NE(top, nullptr);
    ASSERT_TRUE(top->btnQuitPressed);
    EXPECT_TRUE(top->btnQuitPressed->gameObject().activeInHierarchy()) << "the bunker shows the quit button";
    top->btnQuitPressed->onClick.Emit();
    // Waits for the level manager as well as for the state, so the checks below do not run against
    // a lobby that is still loading.
    ASSERT_TRUE(RunUntil(*eng, 60 * 10, [&] {
        auto* gm = game::GameManager::Instance();
        return !gm->IsLevelLoading && gm->GetLevelManager() && State() == GameState::LOBBY;
    })) << "quit never returned to the lobby";
    EXPECT_EQ(eng->scenes().GetSceneByName("Bunker"), nullptr);
    EXPECT_TRUE(game::UiController::Instance()->MainLobby()->IsShow());
    EXPECT_EQ(game::GameManager::Instance()->TycoonManager(), nullptr);

    // The prices were committed writes: a restarted game reads them back.
    Restart();
    EXPECT_EQ(PlayerDataManager::GetGold(), 780);
    EnterBunker();
    // The turret is gone and its price is not given back: the node is empty while the gold stays
    // at 780.
    EXPECT_EQ(FindOn<game::Node>("Node0A")->Tower(), nullptr);
    EXPECT_EQ(FindOn<game::Upgradeable>("SpotCannon")->currentlevel, sceneLevel);
    StandOnNode("Node0A");
    EXPECT_TRUE(Panel()->activeSelf()) << "the empty node sells again";
    EXPECT_EQ(PlayerDataManager::GetGold(), 780);
}

// Tries the price from both sides, 100 against 120 and then exactly 120, on one node and without
// stepping off in between. A refused purchase therefore has to leave the node ready for another
// attempt.
TEST_F(BunkerFlowTest, BuildNodesSellOnlyWhatThePlayerCanPayAndNeverOpenAgainOnceBuilt) {
    EnterBunker();
    PlayerDataManager::SetGold(100);  // a machine gun turret costs 120
    StandOnNode("Node0B");
    ASSERT_TRUE(Panel()->activeSelf());
    Click("BtnMachine");
    EXPECT_EQ(FindOn<game::Node>("Node0B")->Tower(), nullptr);
    EXPECT_EQ(PlayerDataManager::GetGold(), 100);

    PlayerDataManager::SetGold(120);  // exactly the price is enough
    Click("BtnMachine");
    ASSERT_NE(FindOn<game::Node>("Node0B")->Tower(), nullptr);
    EXPECT_EQ(PlayerDataManager::GetGold(), 0);
    Frames(2);
    EXPECT_FALSE(Panel()->activeSelf()) << "a node with a tower hides the panel while he stands on it";

    // A place on the ground floor away from the node.
    PutSoldierAt({2, 0.05f, -2});
    EXPECT_FALSE(Panel()->activeSelf());
    EXPECT_EQ(game::PlayerBuildManager::Find()->activeNode.Get(), nullptr) << "leaving clears the node";
    PlayerDataManager::SetGold(1000);
    StandOnNode("Node0B");
    EXPECT_FALSE(Panel()->activeSelf()) << "the built node never shows the panel again";
    Click("BtnTesla");  // a stray purchase does not build a second tower or take gold
    EXPECT_EQ(PlayerDataManager::GetGold(), 1000);
}

// Two kinds are on sale from the start and the shop data agrees; the other three stay hidden until
// unlocked.
TEST_F(BunkerFlowTest, ThePanelShowsTheAlwaysOpenKindsAndWhatTheTurretShopUnlocked) {
    EnterBunker();
    StandOnNode("Node0A");
    ASSERT_TRUE(Panel()->activeSelf());
    EXPECT_TRUE(Find("BtnMachine")->activeSelf());
    EXPECT_TRUE(Find("BtnTesla")->activeSelf());
    EXPECT_FALSE(Find("BtnRocket")->activeSelf());
    EXPECT_FALSE(Find("BtnFlamethrower")->activeSelf());
    EXPECT_FALSE(Find("BtnPlasma")->activeSelf());
    EXPECT_TRUE(game::SurvivorShopDataManager::GetItemTowerUnlocked(game::TowerTypeShop::Machine));
    EXPECT_TRUE(game::SurvivorShopDataManager::GetItemTowerUnlocked(game::TowerTypeShop::TeslaCoil));

    // Unlocked while the panel is open. The buttons are set when it opens, so the soldier has to
    // leave the node and come back to see the change.
    game::SurvivorShopDataManager::SetItemTowerUnlock(game::TowerTypeShop::Rocket, true);
    PutSoldierAt({2, 0.05f, -2});
    StandOnNode("Node0A");
    EXPECT_TRUE(Find("BtnRocket")->activeSelf()) << "shown once unlocked, when the panel opens again";
    PlayerDataManager::SetGold(1000);
    Click("BtnRocket");
    ASSERT_NE(FindOn<game::Node>("Node0A")->Tower(), nullptr);
    EXPECT_EQ(FindOn<game::Node>("Node0A")->Tower()->Name(), "TurretRocket1");
    // The rocket turret costs 250.
    EXPECT_EQ(PlayerDataManager::GetGold(), 750);
}

// The soldier is moved by position and not by lift, so this tests the reaction to where he stands,
// one floor after the other.
TEST_F(BunkerFlowTest, EachFloorHidesTheStoreysAboveWhileTheSoldierIsOnIt) {
    EnterBunker();
    EXPECT_TRUE(Find("Storey0")->activeSelf());
    EXPECT_FALSE(Find("Storey1")->activeSelf()) << "he starts on the ground floor";
    EXPECT_FALSE(Find("Storey2")->activeSelf());

    // The 3 units to each side keep him off the build node itself, so no shop panel gets involved.
    PutSoldierAt(Position("Node1A") + glm::vec3(3, 4.05f, -3));  // on the first floor
    Frames(3);
    EXPECT_TRUE(Find("Storey1")->activeSelf());
    EXPECT_FALSE(Find("Storey2")->activeSelf());
    // Five frames have passed since he was placed, enough for a missing floor to show as a lower
    // height.
    EXPECT_GT(soldier->transform().position().y, 7.5f) << "he stands on the first floor's slab";

    PutSoldierAt(Position("Node2A") + glm::vec3(3, 4.05f, -3));
    Frames(3);
    // On the top floor the storey below stays visible: only what lies above him is hidden.
    EXPECT_TRUE(Find("Storey1")->activeSelf());
    EXPECT_TRUE(Find("Storey2")->activeSelf());
}

// Boards the lift five times and records the stop reached after each ride, which shows both the
// single step per boarding and the change of direction at either end.
TEST_F(BunkerFlowTest, TheLiftGoesOneLegPerBoardingUpToTheTopAndBackDown) {
    EnterBunker();
    auto* lift = FindOn<game::ElevatorController>("Platform");
    ASSERT_NE(lift, nullptr);
    // Returns the index of the stop whose height matches the platform within 0.01, or -1 while it
    // is between stops.
    auto stopOf = [&] {
        const float y = lift->transform().position().y;
        for (int i = 0; i < static_cast<int>(lift->points.size()); ++i)
            if (std::abs(lift->points[i]->position().y - y) < 0.01f)
                return i;
        return -1;
    };
    std::vector<int> visited{stopOf()};
    for (int leg = 0; leg < 5; ++leg) {
        // Step off beside the lift, then on again.
        const glm::vec3 deck = lift->transform().position();
        // Far enough to the side to be off the platform. Without stepping off there would be no
        // new boarding, and the lift would have no reason to start the next leg.
        PutSoldierAt(deck + glm::vec3(-4.5f, 0.3f, 0));
        Frames(10);
        EXPECT_EQ(stopOf(), visited.back()) << "the lift waits at its stop until he boards";
        PutSoldierAt(deck + glm::vec3(0, 0.3f, 0));
        // Both conditions are needed. Just after boarding canMove may still be false at the old
        // stop, and between stops stopOf gives -1, which also differs from the last stop.
        ASSERT_TRUE(RunUntil(*eng, 60 * 8, [&] { return !lift->canMove && stopOf() != visited.back(); }))
            << "leg " << leg << " never arrived";
        visited.push_back(stopOf());
        // He should stand about 0.25 above the platform's position; the margin of 0.4 allows for
        // some settling but not for being left a floor behind.
        EXPECT_NEAR(soldier->transform().position().y, lift->transform().position().y + 0.25f, 0.4f)
            << "he rode along";
    }
    // The start plus five legs: up to stop 2, where it turns, down to 0, where it turns again, and
    // one leg up.
    EXPECT_EQ(visited, (std::vector<int>{0, 1, 2, 1, 0, 1}));
}

}  // namespace
