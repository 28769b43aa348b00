// The bot between levels: what it buys and wears through the lobby's screens before it plays, and
// how the play log books the spending on the level played next.
#include <gtest/gtest.h>

#include "app/sim/AutoplayBot.h"
#include "app/sim/BackKey.h"
#include "app/sim/HeadlessHost.h"
#include "app/sim/PlayLog.h"
#include "engine/platform/Platform.h"
#include "game/bunker/TurretBuild.h"
#include "game/bunker/TycoonManager.h"
#include "game/combat/UpgradePlayerStatsController.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/data/Profile.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/LuckyWheel.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/UiController.h"
#include "support/GameFixture.h"

namespace {

using namespace game;
using EquipmentPtr = EquipmentDataManager::EquipmentPtr;

class EconomyBotTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        engine::Engine* running = eng.get();
        eng->GetSubsystem<engine::Platform>()->SetHost(std::make_unique<sim::HeadlessHost>(
            sim::AdPolicy::Skip, [running] { return running->time().unscaledTime(); }));
        ASSERT_TRUE(BootToLobby());
        store = EquipmentDataManager::Instance();
        ASSERT_NE(store, nullptr);
        // Two guns, the weaker first in the list, and an armour; none worn yet.
        Own("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
        uzi = Own("UZI", EquipmentType::Weapon, Rarity::RARE, 1);
        Own("MAJOR ARMOR", EquipmentType::Armor, Rarity::EPIC, 0);
        store->AddResource(ResourceType::Blueprint_Weapon, 40);
        PlayerDataManager::SetGold(3000);
    }

    EquipmentPtr Own(const std::string& id, EquipmentType slot, Rarity rarity, int level) {
        EquipmentPtr item = store->CreateNewEquipment(id, level, slot, rarity, false);
        EXPECT_TRUE(store->AttachTemplate(*item)) << id;
        store->AddEquipment(item);
        store->SaveAllEquipments();
        return item;
    }

    static bool InGame() {
        return GameManager::Instance()->GameStateController()->CurrentGameState == GameState::IN_GAME;
    }

    // Frames as the headless runner plays them, until the level starts (at most `seconds`).
    bool PlayUntilInGame(sim::AutoplayBot& bot, double seconds) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            eng->Frame(testing_support::kFrameStep);
            sim::AnswerBackKey(*eng);
            bot.Step(*eng);
            log.Observe(*eng);
            if (game::TycoonManager::instance() != nullptr) {
                int built = 0;
                for (const game::Node* node : eng->scenes().FindObjectsOfType<game::Node>())
                    built += node->Tower() != nullptr ? 1 : 0;
                mostTowersSeen = std::max(mostTowersSeen, built);
                sawBunker = true;
            }
            if (InGame())
                return true;
        }
        return false;
    }

    static int Blueprints() {
        int n = 0;
        for (int kind = 0; kind < kResourceTypeCount; ++kind)
            n += EquipmentDataManager::Instance()->GetResource(static_cast<ResourceType>(kind)).quantity;
        return n;
    }

    // The cheapest stat level the bot would buy next: half of it is kept from the bunker.
    static int CheapestStatPrice() {
        int cheapest = 0;
        for (const auto stat : {UpgradeStatType::Attack, UpgradeStatType::Health}) {
            const auto& levels = PlayerDataManager::Instance()->StatData()->Levels(stat);
            const int level = PlayerStatData::GetPlayerStatLevel(stat);
            if (level + 1 >= static_cast<int>(levels.size()))
                continue;
            const int price = levels[static_cast<std::size_t>(level)].cost;
            cheapest = cheapest == 0 ? price : std::min(cheapest, price);
        }
        return cheapest;
    }

    EquipmentDataManager* store = nullptr;
    EquipmentPtr uzi;
    // Seen while the bunker was loaded: the most nodes carrying a turret at once.
    bool sawBunker = false;
    int mostTowersSeen = 0;
    sim::PlayLog log;
};

TEST_F(EconomyBotTest, BeforePlayingItSpinsWearsTheStrongestAndBuysWhatItCanAfford) {
    const int blueprintsBefore = Blueprints();
    const int uziLevelBefore = uzi->CurrentLevel;
    sim::AutoplayBot bot(true);
    ASSERT_TRUE(PlayUntilInGame(bot, 90)) << "the visit ends and the level starts";
    const sim::EconomyStats& done = bot.economyStats();
    EXPECT_EQ(done.wheelSpins, 1) << "the free spin of a new player";
    EXPECT_GT(LuckyWheel::RemainingFreeSpinSeconds(), 0.0f);
    EXPECT_EQ(done.visitsCutShort, 0);

    // The stronger gun and the armour are worn; the pistol stays in the bag. (Equipping stores
    // the items anew, so they are found by name.)
    const EquipmentPtr gun = store->GetCurrentEquippedEquipment(EquipmentType::Weapon);
    ASSERT_NE(gun, nullptr);
    EXPECT_EQ(gun->Id, "UZI");
    ASSERT_NE(store->GetCurrentEquippedEquipment(EquipmentType::Armor), nullptr);
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Armor)->Id, "MAJOR ARMOR");
    store->LoadAllEqquipments();
    ASSERT_EQ(store->ListAllEquipments.size(), 1u);
    EXPECT_EQ(store->ListAllEquipments[0]->Id, "PISTOL");
    EXPECT_EQ(store->ListAllEquipments[0]->CurrentLevel, 0) << "blueprints go on what is worn";
    EXPECT_EQ(done.itemsEquipped, 2);

    // Gold went on attack and health levels and on the worn gun's levels (paid with its
    // blueprints); defence, which changes nothing in play, was left alone.
    EXPECT_GT(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), 0);
    EXPECT_GT(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Health), 0);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Defense), 0);
    EXPECT_GT(gun->CurrentLevel, uziLevelBefore);
    EXPECT_LT(Blueprints(), blueprintsBefore);
    // It stopped because nothing more was affordable, not half way.
    const int gold = PlayerDataManager::GetGold();
    const DataStats& stats = *store->Stats();
    if (gun->CurrentLevel < stats.GetLevelCap(gun->Rarity) && stats.IsCanLevelUp(*gun, Profile{}, *store)) {
        EXPECT_GT(stats.GetGoldRequiredForLevelUp(*gun), gold);
    }
    for (auto* panel : eng->scenes().FindObjectsOfType<UpgradePlayerStatsController>(true)) {
        const int level = PlayerStatData::GetPlayerStatLevel(panel->Stat());
        if (panel->Stat() != UpgradeStatType::Defense &&
            level < static_cast<int>(panel->m_Stats.size()) - 1) {
            EXPECT_GT(panel->m_Stats[static_cast<std::size_t>(level)].cost, gold) << int(panel->Stat());
        }
    }

    // Every screen it opened is closed again, and the soldier plays with what was bought.
    const auto* screen = eng->scenes().FindObjectOfType<UiEquipmentSystem>(true);
    ASSERT_NE(screen, nullptr);
    EXPECT_FALSE(screen->IsShow());
    const auto* wheel = eng->scenes().FindObjectOfType<LuckyWheel>(true);
    ASSERT_NE(wheel, nullptr);
    EXPECT_FALSE(wheel->IsShow());
    const int attackLevel = PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack);
    UpgradePlayerStatsController* attackPanel = nullptr;
    for (auto* panel : eng->scenes().FindObjectsOfType<UpgradePlayerStatsController>(true))
        attackPanel = panel->Stat() == UpgradeStatType::Attack ? panel : attackPanel;
    ASSERT_NE(attackPanel, nullptr);
    const int attack = attackPanel->m_Stats[static_cast<std::size_t>(attackLevel)].stat +
                       stats.GetStatAmount(*gun, StatsType::ATTACK);
    ASSERT_EQ(log.levels().size(), 1u);
    const sim::LevelPlay& level = log.levels()[0];
    EXPECT_EQ(level.attackAtStart, attack) << "the last upgrade bought is in the total played with";

    // The spending is booked on the level it was bought for.
    EXPECT_EQ(level.gold.earned - level.gold.spent, gold - 3000);
    EXPECT_GT(level.gold.spent, 0);
    EXPECT_EQ(level.blueprints.spent, blueprintsBefore - Blueprints());
    EXPECT_EQ(level.blueprints.earned, 0);
}

TEST_F(EconomyBotTest, StatLevelsBoughtWithNothingWornAreInTheTotalsPlayedWith) {
    // Nothing to equip or level: only the stat panels take the gold, and the screen's totals
    // must follow each purchase, not only the next opening of the screen.
    store->ListAllEquipments.clear();
    store->SaveAllEquipments();
    sim::AutoplayBot bot(true);
    ASSERT_TRUE(PlayUntilInGame(bot, 90));
    ASSERT_GT(bot.economyStats().statUpgrades, 0);
    int attack = 0, health = 0;
    for (auto* panel : eng->scenes().FindObjectsOfType<UpgradePlayerStatsController>(true)) {
        const auto level = static_cast<std::size_t>(PlayerStatData::GetPlayerStatLevel(panel->Stat()));
        if (panel->Stat() == UpgradeStatType::Attack)
            attack = panel->m_Stats[level].stat;
        if (panel->Stat() == UpgradeStatType::Health)
            health = panel->m_Stats[level].stat;
    }
    ASSERT_EQ(log.levels().size(), 1u);
    EXPECT_EQ(log.levels()[0].attackAtStart, attack);
    EXPECT_EQ(log.levels()[0].healthAtStart, health);
    EXPECT_GT(attack, 10);
}

TEST_F(EconomyBotTest, APopUpThatOpensOverTheEquipmentScreenIsDealtWithAndTheVisitEnds) {
    // The reward progress of a win opens late, over the screen the bot is shopping in: it covers
    // the back buttons, so the bot closes it first, then leaves and plays (after the bunker, where
    // its gold builds on every floor).
    sim::AutoplayBot bot(true);
    const auto* screen = eng->scenes().FindObjectOfType<UiEquipmentSystem>(true);
    ASSERT_NE(screen, nullptr);
    bool opened = false;
    for (int i = 0; i < 60 * 60 && !opened; ++i) {
        eng->Frame(testing_support::kFrameStep);
        sim::AnswerBackKey(*eng);
        bot.Step(*eng);
        opened = screen->IsShow();
    }
    ASSERT_TRUE(opened) << "the bot went to the equipment screen";
    PlayerDataManager::SetCurrentIndexRewardEndGame(0);
    PlayerDataManager::SetProcessReceiveRewardEndGame(0);
    UiController* ui = UiController::Instance();
    ui->ShowRewards()->Show(true);
    ASSERT_TRUE(ui->ShowRewards()->IsShow());
    ASSERT_TRUE(PlayUntilInGame(bot, 120));
    EXPECT_FALSE(ui->ShowRewards()->IsShow());
    EXPECT_FALSE(screen->IsShow());
    EXPECT_EQ(bot.economyStats().visitsCutShort, 0);
    EXPECT_GE(bot.stats().lobbyPopups, 1);
}

TEST_F(EconomyBotTest, ItTakesTheShopsFreeGiftBuysCratesWithItsGemsAndMergesWhatMatches) {
    const auto* merge = eng->scenes().FindObjectOfType<UiMergeEquipment>(true);
    ASSERT_NE(merge, nullptr);
    ASSERT_NE(merge->TopManager(), nullptr);
    const std::size_t need = merge->TopManager()->itemMergedMaterials.size();
    ASSERT_GT(need, 0u);
    // With the pistol in the bag, enough common pistols for one merge.
    for (std::size_t i = 0; i < need; ++i)
        Own("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
    const D_SurvivorShop& prices = UiSurvivorShop::Data();
    PlayerDataManager::SetGem(prices.advanceCratePrice + prices.normalCratePrice / 2);

    sim::AutoplayBot bot(true);
    ASSERT_TRUE(PlayUntilInGame(bot, 120)) << "the visit ends and the level starts";
    const sim::EconomyStats& done = bot.economyStats();
    EXPECT_EQ(done.visitsCutShort, 0);
    EXPECT_EQ(done.freeGifts, 1) << "the day's free gift of a new player";
    EXPECT_EQ(done.freeCratesAsked, 2) << "both crates are free for a video at first";
    // The dearer crate while affordable, then the cheaper one, until the gems ran short.
    EXPECT_GE(done.cratesBought, 1);
    EXPECT_LT(PlayerDataManager::GetGem(), prices.normalCratePrice);
    EXPECT_GE(done.merges, 1);
    // Nothing the bag holds now makes a merge any more: no slot and rarity below the top with a
    // base and `need` others that are not worn.
    store->LoadAllEqquipments();
    std::vector<EquipmentPtr> all = store->ListAllEquipments;
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        if (EquipmentPtr worn = store->GetCurrentEquippedEquipment(static_cast<EquipmentType>(slot)))
            all.push_back(worn);
    }
    for (int slot = 0; slot < kEquipmentTypeCount; ++slot) {
        for (int rarity = 0; rarity < static_cast<int>(Rarity::LEGENDARY); ++rarity) {
            std::size_t bag = 0, worn = 0;
            for (const EquipmentPtr& item : all) {
                if (static_cast<int>(item->EquipmentType) == slot && static_cast<int>(item->Rarity) == rarity)
                    ++(item->IsEquip ? worn : bag);
            }
            // A worn base needs `need` from the bag; otherwise the base comes from the bag too.
            EXPECT_LT(bag, worn > 0 ? need : need + 1) << "slot " << slot << " rarity " << rarity;
        }
    }
    // Every screen it opened is closed again.
    EXPECT_FALSE(merge->IsShow());
    const UiSurvivorShop* shop = UiSurvivorShop::Instance();
    EXPECT_TRUE(shop == nullptr || !shop->IsShow());
}

TEST_F(EconomyBotTest, WithGoldToSpareItBuildsAndUpgradesTurretsOnEveryFloorKeepingTheReserve) {
    // The ground floor has two build nodes (a cannon: 120 gold) and a cannon spot whose levels
    // cost 100 and 200, the first floor one node and a tesla spot (150 and 300), the second two
    // nodes; levels are paid by 10-gold coins and the last coin is never spent. The lift goes one
    // leg per boarding, so the second floor is two rides up.
    const int reserve = CheapestStatPrice() / 2;
    ASSERT_GT(reserve, 0);
    struct Case {
        int gold;  // above the reserve
        int visits;
        int built;
        int upgrades;
        int paid;
        int rides;
    };
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},                  // nothing to spare: it does not go in
        {150, 1, 1, 0, 120, 0},              // one cannon; 30 gold to spare does not pay a level
        {120 + 120 + 111, 1, 2, 1, 340, 0},  // both nodes, then the first level (100 + the last coin)
        {540 + 70, 1, 2, 2, 540, 0},         // the ground floor; 70 pays nothing upstairs: no ride
        {540 + 125, 1, 3, 2, 660, 1},        // the ground floor, then up to the first floor's node
        {3000, 1, 5, 4, 1350, 2},            // everything the bunker sells
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.gold);
        PlayerDataManager::SetGold(reserve + c.gold);
        sawBunker = false;
        mostTowersSeen = 0;
        sim::AutoplayBot bot(true, {sim::EconomyStep::Bunker});
        ASSERT_TRUE(PlayUntilInGame(bot, 120))
            << "back from the bunker, the level starts; state "
            << static_cast<int>(GameManager::Instance()->GameStateController()->CurrentGameState)
            << " visits " << bot.economyStats().bunkerVisits << " built " << bot.economyStats().turretsBuilt;
        EXPECT_EQ(sawBunker, c.visits > 0);
        const sim::EconomyStats& done = bot.economyStats();
        EXPECT_EQ(done.bunkerVisits, c.visits);
        EXPECT_EQ(done.turretsBuilt, c.built);
        EXPECT_EQ(mostTowersSeen, c.built) << "the nodes carried what was bought";
        EXPECT_EQ(done.turretUpgrades, c.upgrades);
        EXPECT_EQ(done.liftRides, c.rides);
        EXPECT_EQ(PlayerDataManager::GetGold(), reserve + c.gold - c.paid) << "paid into the store";
        EXPECT_EQ(game::TycoonManager::instance(), nullptr);
        // Back in the lobby for the next case.
        GameManager::Instance()->LoadLevel();
        ASSERT_TRUE(testing_support::RunUntil(*eng, 60 * 10, [] {
            auto* gm = GameManager::Instance();
            return !gm->IsLevelLoading && gm->GetLevelManager() &&
                   gm->GameStateController()->CurrentGameState == GameState::LOBBY;
        }));
    }
    // What the bunker took is booked as gold spent (the gold set between the cases only ever
    // went up, so it counts as earned).
    long long spent = 0;
    for (const sim::LevelPlay& level : log.levels())
        spent += level.gold.spent;
    EXPECT_EQ(spent, 120 + 340 + 540 + 660 + 1350);
}

TEST_F(EconomyBotTest, WithoutTheEconomyTheSoldierStaysBare) {
    const int gems = PlayerDataManager::GetGem();
    sim::AutoplayBot bot(false);
    ASSERT_TRUE(PlayUntilInGame(bot, 20));
    EXPECT_EQ(PlayerDataManager::GetGold(), 3000);
    EXPECT_EQ(PlayerDataManager::GetGem(), gems) << "no crates, no gift";
    EXPECT_EQ(bot.economyStats().merges, 0);
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Weapon), nullptr);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), 0);
    EXPECT_EQ(bot.economyStats().wheelSpins, 0);
    EXPECT_FALSE(sawBunker) << "the bare soldier never goes into the bunker";
    EXPECT_EQ(bot.economyStats().bunkerVisits, 0);
    EXPECT_EQ(bot.economyStats().turretsBuilt, 0);
    ASSERT_EQ(log.levels().size(), 1u);
    EXPECT_EQ(log.levels()[0].gold.spent, 0);
    EXPECT_EQ(log.levels()[0].attackAtStart, 10);
}

}  // namespace
