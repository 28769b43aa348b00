/*
 * Plays the equipment screen through its own buttons and checks the outcome in the widgets, the
 * equipment store and the saved preferences. Items go into the store with Own before
 * OpenEquipmentFromLobby runs, so the cells are filled from them when the screen opens. A tap on a
 * cell then opens the item pop-up, whose buttons equip, level up or lead to a refund, and the
 * slots and totals follow. Gold, stat levels and blueprints are shared game state that the tests
 * set directly between presses. Further cases follow the results into the stat panels, the preview
 * character, the blueprint list and a started level.
 */
#include <gtest/gtest.h>

#include <memory>

#include <glm/gtc/quaternion.hpp>
#include "EquipmentFixtures.h"
#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/Input.h"
#include "engine/ui/Button.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/UpgradePlayerStatsController.h"
#include "game/combat/WeaponManager.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/equipment/EquipmentChangerPreviewCharacter.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiPopupRefund.h"
#include "game/equipment/UiPopupResources.h"
#include "game/services/GameService.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

namespace {

using namespace game;
using EquipmentPtr = EquipmentDataManager::EquipmentPtr;

// The shipped game in the lobby; each test opens the equipment screen as the player does.
class EquipmentScreenTest : public equipment_testing::EquipmentLobbyFixture {
protected:
    // These accessors fetch the widget anew on each call instead of caching it. Inventory and
    // Slots go through Screen without a null check, so the equipment screen has to exist before
    // they are used.
    UiEquipmentSystem* Screen() const { return brain->UiEquipmentSystem_.Get(); }
    InventoryManager* Inventory() const { return Screen()->inventoryManager.Get(); }
    EquipSlotManager* Slots() const { return Screen()->equipSlotManager.Get(); }
    UiPopupEquipment* Popup() const { return brain->UiPopupEquipment_.Get(); }

    // Opens the pop-up of the inventory cell showing `item`.
    void TapCellOf(const std::string& id) {
        // Cells are matched by item id and the search stops at the first hit, so two owned items
        // with the same id could not be told apart here. Cells without a bound item are skipped. A
        // failed assertion ends this helper but not the test that called it.
        for (auto& ref : Inventory()->listItemEquipments) {
            ItemEquipment* cell = ref.Get();
            if (cell && cell->BindedEquipment && cell->BindedEquipment->Id == id) {
                ASSERT_TRUE(cell->btnClick->Click());
                ASSERT_TRUE(Popup()->IsShow());
                return;
            }
        }
        FAIL() << "no cell shows " << id;
    }
};

// The sort button steps through three modes: 0 by rarity, 1 by slot, 2 by level. The four items
// are chosen so that each mode gives a different order, and the two epic weapons tie on both
// rarity and slot, which is where an unstable sort could swap them.
TEST_F(EquipmentScreenTest, SortIsStableCyclesBackToRarityAndIsKept) {
    Own("PISTOL", EquipmentType::Weapon, Rarity::EPIC, 1);
    Own("MAJOR BOOT", EquipmentType::Boot, Rarity::COMMON, 7);
    Own("UZI", EquipmentType::Weapon, Rarity::EPIC, 3);
    Own("PRIVATE HELMET", EquipmentType::Helmet, Rarity::LEGENDARY, 0);
    OpenEquipmentFromLobby();
    auto shown = [&] {
        std::vector<std::string> ids;
        for (auto& ref : Inventory()->listItemEquipments)
            ids.push_back(ref->BindedEquipment ? ref->BindedEquipment->Id : "-");
        return ids;
    };
    EXPECT_EQ(shown(), (std::vector<std::string>{"PRIVATE HELMET", "PISTOL", "UZI", "MAJOR BOOT"}))
        << "rarity first; the two epics keep their owned order";
    EXPECT_EQ(Inventory()->txtSort->text, "BY RARITY");
    ASSERT_TRUE(Inventory()->btnSort->Click());
    // Slot order follows the EquipmentType values: weapons (0), then the helmet (2), then the boot
    // (4). The two weapons tie again and stay in owned order.
    EXPECT_EQ(shown(), (std::vector<std::string>{"PISTOL", "UZI", "PRIVATE HELMET", "MAJOR BOOT"}));
    EXPECT_EQ(Inventory()->txtSort->text, "BY SLOT");
    ASSERT_TRUE(Inventory()->btnSort->Click());
    // Highest level first: 7, 3, 1, 0.
    EXPECT_EQ(shown(), (std::vector<std::string>{"MAJOR BOOT", "UZI", "PISTOL", "PRIVATE HELMET"}));
    // The third press wraps from index 2 back to 0.
    ASSERT_TRUE(Inventory()->btnSort->Click());
    EXPECT_EQ(EquipmentDataManager::GetCurrentSortTypeIndex(), 0);
    // One more press leaves index 1, which differs from the 0 a fresh install starts with, so the
    // check after the restart can't pass on the default.
    ASSERT_TRUE(Inventory()->btnSort->Click());
    Restart();
    ASSERT_TRUE(BootToLobby());
    EXPECT_EQ(EquipmentDataManager::GetCurrentSortTypeIndex(), 1) << "the choice survives a restart";
}

// Equipping takes an item out of the owned list and puts the one it replaces at the end. From
// PISTOL, UZI, ARMOR, BACKPACK, equipping the pistol leaves UZI, ARMOR, BACKPACK; equipping the
// UZI then leaves ARMOR, BACKPACK, PISTOL.
TEST_F(EquipmentScreenTest, EquippingTradesPlacesWithTheOldItemAndTheTotalsFollowTheSlots) {
    Own("PISTOL", EquipmentType::Weapon, Rarity::COMMON, 0);
    Own("UZI", EquipmentType::Weapon, Rarity::RARE, 2);
    Own("MAJOR ARMOR", EquipmentType::Armor, Rarity::EPIC, 0);
    Own("PRIVATE BACKPACK", EquipmentType::Backpack, Rarity::COMMON, 0);
    PlayerStatData::SetPlayerStatLevel(UpgradeStatType::Attack, 3);
    OpenEquipmentFromLobby();
    const DataStats& stats = *store->Stats();
    TapCellOf("PISTOL");
    EXPECT_EQ(Popup()->txtBtnUn_Equip->text, "装备");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    EXPECT_FALSE(Popup()->IsShow());
    // Click returns false here because the pop-up has closed. Without that, a quick double press
    // could run the equip step twice for one item.
    EXPECT_FALSE(Popup()->btnUn_Equip->Click()) << "a second press before reopening does nothing";
    TapCellOf("UZI");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    ASSERT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Weapon)->Id, "UZI");
    // Reloading replaces the list in memory with what was saved, so the checks below cover the
    // stored inventory. Three of the four items remain, because the equipped UZI lives in its slot
    // and not in the list.
    store->LoadAllEqquipments();
    ASSERT_EQ(store->ListAllEquipments.size(), 3u);
    EXPECT_EQ(store->ListAllEquipments.back()->Id, "PISTOL") << "the replaced item goes to the end";
    EXPECT_FALSE(store->ListAllEquipments.back()->IsEquip);
    TapCellOf("MAJOR ARMOR");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    // The expected totals are a base plus the equipped item's stat from the table. For attack, 13
    // is a base of 10 plus 3 for the three attack levels set above; for health the base is 200,
    // which is also what remains once the armour comes off.
    const int attack = 13 + stats.GetStatAmount(EquipmentType::Weapon, StatsType::ATTACK, Rarity::RARE, 2);
    const int health = 200 + stats.GetStatAmount(EquipmentType::Armor, StatsType::HEALTH, Rarity::EPIC, 0);
    // The totals are checked in the preferences as well as on the label, since they are saved
    // there under these names and must change together with the slots.
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("PlayerTotalATK"), static_cast<float>(attack));
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("PlayerTotalHealth"), static_cast<float>(health));
    EXPECT_EQ(Slots()->txtTotalAtk->text, std::to_string(attack));
    // Unequipping from the slot puts the item back and the totals drop.
    ASSERT_TRUE(Slots()->arrItemEquippedSlots[3]->btnClick->Click());
    // The same button serves both directions; its label tells whether the shown item would be put
    // on or taken off. Slot index 3 is EquipmentType::Armor.
    EXPECT_EQ(Popup()->txtBtnUn_Equip->text, "解除装备");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    EXPECT_EQ(store->GetCurrentEquippedEquipment(EquipmentType::Armor), nullptr);
    EXPECT_FLOAT_EQ(engine::Prefs().GetFloat("PlayerTotalHealth"), 200);
    // An empty slot opens nothing.
    engine::LogCapture log;
    // The press itself is accepted, so Click returns true, but with no item bound to the boot slot
    // (index 4) there is nothing to show and the pop-up stays closed.
    ASSERT_TRUE(Slots()->arrItemEquippedSlots[4]->btnClick->Click());
    EXPECT_FALSE(Popup()->IsShow());
}

// One press of btnLevelUp buys one level for gold plus one blueprint of the item's slot, while
// btnSell buys levels in a row up to the cap. Both prices have to be met before either is taken.
TEST_F(EquipmentScreenTest, LevellingUpPaysGoldAndBlueprintsAndStopsAtTheCap) {
    const EquipmentPtr item = Own("CORPORAL HELMET", EquipmentType::Helmet, Rarity::COMMON, 0);
    const int cap = store->Stats()->GetLevelCap(Rarity::COMMON);
    OpenEquipmentFromLobby();
    PlayerDataManager::SetGold(100000);
    TapCellOf("CORPORAL HELMET");
    EXPECT_FALSE(Popup()->btnRefund->gameObject().activeSelf()) << "no refund at level 0";
    // Gold but no blueprints: nothing changes.
    ASSERT_TRUE(Popup()->btnLevelUp->Click());
    // Gold and level are both checked, because a refused purchase must not take one half of the
    // price and then stop.
    EXPECT_EQ(PlayerDataManager::GetGold(), 100000);
    EXPECT_EQ(Popup()->equipmentToShow->CurrentLevel, 0);
    store->AddResource(ResourceType::Blueprint_Helmet, 3);
    ASSERT_TRUE(Popup()->btnLevelUp->Click());
    // Going from level 0 to 1 costs 100 gold and one blueprint, so 3 blueprints become 2. The
    // refund button appears now that there is a level to give back.
    EXPECT_EQ(PlayerDataManager::GetGold(), 100000 - 100);
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Helmet).quantity, 2);
    EXPECT_TRUE(Popup()->btnRefund->gameObject().activeSelf());
    // With 99900 gold and over a thousand blueprints neither runs out first, so the rarity's cap
    // is what ends the run of levels.
    store->AddResource(ResourceType::Blueprint_Helmet, 1000);
    ASSERT_TRUE(Popup()->btnSell->Click());
    EXPECT_EQ(Popup()->equipmentToShow->CurrentLevel, cap);
    EXPECT_TRUE(Popup()->areaTxtMaxUpgrade->activeSelf());
    EXPECT_FALSE(Popup()->btnLevelUp->gameObject().activeSelf());
    EXPECT_FALSE(Popup()->btnSell->gameObject().activeSelf());
    // The list is rebuilt from the preferences first, so this level comes from the saved record
    // and not from the object the pop-up was changing.
    store->LoadAllEqquipments();
    EXPECT_EQ(store->ListAllEquipments.front()->CurrentLevel, cap) << "saved";
    // Stored levels count from 0 and shown levels from 1, so an item at its cap reads cap + 1 on
    // both sides of the slash.
    EXPECT_EQ(Popup()->txtLvlDisplay->text,
              "等级: " + std::to_string(cap + 1) + "/" + std::to_string(cap + 1));
}

// Both buttons report under the same event name, so the count must rise by exactly one per
// successful press, whether it bought one level or many.
TEST_F(EquipmentScreenTest, BothLevelUpPathsReportTheGoldPaidToAnalytics) {
    Own("CORPORAL HELMET", EquipmentType::Helmet, Rarity::COMMON, 0);
    OpenEquipmentFromLobby();
    PlayerDataManager::SetGold(100000);
    TapCellOf("CORPORAL HELMET");
    // The counts are reached through a const reference, so a name that was not reported yet has to
    // be looked up with find and read as 0.
    auto byName = [] {
        const auto& counts = GameService::Instance()->EventCounts();
        const auto it = counts.find("pay_gold_max_level");
        return it == counts.end() ? 0 : it->second;
    };
    // The analytics line is written at debug level, so the logger is lowered to that level to
    // catch it. The logger is shared, so the old level is kept and put back at the end.
    const spdlog::level::level_enum level = engine::log::Logger()->level();
    engine::log::SetLevel(engine::LogLevel::Debug);
    engine::LogCapture log;
    // Refused for want of blueprints: nothing is paid, nothing reported.
    ASSERT_TRUE(Popup()->btnLevelUp->Click());
    ASSERT_TRUE(Popup()->btnSell->Click());
    EXPECT_EQ(byName(), 0);
    store->AddResource(ResourceType::Blueprint_Helmet, 1000);
    // The order matters: btnSell takes the helmet to its cap, after which btnLevelUp is hidden and
    // could not be pressed.
    for (engine::Button* path : {Popup()->btnLevelUp.Get(), Popup()->btnSell.Get()}) {
        SCOPED_TRACE(path->gameObject().Name());
        // Emptied for each button, otherwise the line logged by the first press would satisfy the
        // check for the second.
        log.Clear();
        const int before = byName();
        const int gold = PlayerDataManager::GetGold();
        ASSERT_TRUE(path->Click());
        EXPECT_LT(PlayerDataManager::GetGold(), gold);
        EXPECT_EQ(byName(), before + 1);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Debug, "analytics: LogEventByName pay_gold_max_level"));
    }
    engine::log::Logger()->set_level(level);
}

// A panel sells one level for gold or, when there is too little, for a watched video. The video
// pays when its report comes in, provided that it was asked for, was not already paid and the
// screen is still open.
TEST_F(EquipmentScreenTest, StatPanelsOfferGoldAboveThePriceAndAVideoBelowIt) {
    OpenEquipmentFromLobby();
    UpgradePlayerStatsController* attack = nullptr;
    for (auto* panel : engine::Scenes().FindObjectsOfType<UpgradePlayerStatsController>()) {
        if (panel->Stat() == UpgradeStatType::Attack)
            attack = panel;
    }
    ASSERT_NE(attack, nullptr);
    int events = 0;
    // The listener works through a pointer to a local count, and both it and the count live on
    // this test's stack. It is therefore removed at the end, before they go out of scope.
    struct Counter {
        int* n;
        void On(PlayerUpgradeStatEvent&) { ++*n; }
    } counter{&events};
    EventManager::AddListener(&counter, &Counter::On);
    struct Case {
        int gold;
        const char* shown;
        int goldAfter;
        int levelAfter;
    };
    // The price is 50. With 51 gold the label shows the price and the press leaves 1. With 50 the
    // label already shows the free offer, yet the press spends the gold and leaves 0. With 49 the
    // gold is untouched and the level stays 0 until the video reports.
    for (const Case& c : {Case{51, "50", 1, 1}, Case{50, "免费", 0, 1}, Case{49, "免费", 49, 0}}) {
        SCOPED_TRACE(c.gold);
        // The level goes back to 0 for each case, so levelAfter tells whether this one press gave
        // a level.
        PlayerStatData::SetPlayerStatLevel(UpgradeStatType::Attack, 0);
        PlayerDataManager::SetGold(c.gold);
        // Gold was set directly, so the panel is redrawn before its label is compared with the new
        // amount.
        attack->ShowCurrentInfo();
        EXPECT_EQ(attack->costUpgrade->text, c.shown);
        ASSERT_TRUE(attack->buttonUpgrades.front()->Click());
        EXPECT_EQ(PlayerDataManager::GetGold(), c.goldAfter);
        EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), c.levelAfter);
    }
    EXPECT_EQ(events, 3) << "every press is announced";
    // The video asked for at 49 gold pays once when it reports, not again on a duplicate.
    RewardedVideoGate::Current().ReportFinished("WatchVideoUpgrade", attack->gameName);
    // A frame runs after each report so that its effect, or the lack of one, has had time to show
    // before the level is read.
    eng->RunFrames(1);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), 1);
    RewardedVideoGate::Current().ReportFinished("WatchVideoUpgrade", attack->gameName);
    eng->RunFrames(1);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), 1);
    // Asked for, then the screen closed: the report pays nothing.
    PlayerDataManager::SetGold(0);
    ASSERT_TRUE(attack->buttonUpgrades.front()->Click());
    // Leaving for the lobby while the video is pending cancels the request: the level is still 1
    // after the report, where an accepted one would have made it 2.
    UiController::Instance()->OpenUiMainLobby();
    eng->RunFrames(2);
    RewardedVideoGate::Current().ReportFinished("WatchVideoUpgrade", attack->gameName);
    eng->RunFrames(1);
    EXPECT_EQ(PlayerStatData::GetPlayerStatLevel(UpgradeStatType::Attack), 1);
    // Buying defence levels does not change the defence played with.
    PlayerStatData::SetPlayerStatLevel(UpgradeStatType::Defense, 5);
    EXPECT_FLOAT_EQ(PlayerDataManager::Instance()->StatData()->GetTotalDefense(), 0);
    EventManager::RemoveListener(&counter, &Counter::On);
}

// Follows the choice from the saved slot into a level: the active weapon, the visibility of the
// guns and the damage they carry must all come from the equipped item.
TEST_F(EquipmentScreenTest, AWeaponEquippedInTheLobbyIsTheGunTheSoldierFiresInTheLevel) {
    Own("SHOTGUN", EquipmentType::Weapon, Rarity::RARE, 0);
    OpenEquipmentFromLobby();
    TapCellOf("SHOTGUN");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    ASSERT_TRUE(UiController::Instance()->Top()->btnBackPressed->Click()) << "the top bar's back";
    eng->RunFrames(2);
    GameManager::Instance()->StartLevel();
    eng->RunFrames(2);
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    ASSERT_NE(soldier, nullptr);
    WeaponManager* guns = soldier->GetWeaponManager();
    // The shotgun has weapon id 2. Checking that the gun at slot 0 is switched off shows that the
    // choice replaced that gun instead of adding a second visible one.
    EXPECT_EQ(guns->weaponActiveId, 2);
    ASSERT_NE(guns->GetActiveWeapon(), nullptr);
    EXPECT_TRUE(guns->GetActiveWeapon()->gameObject().activeSelf());
    EXPECT_FALSE(guns->GetWeaponAtSlotIndex(0)->gameObject().activeSelf());
    // The same base of 10 as in the attack total, here without bought attack levels, plus the
    // table value for a rare weapon at level 0.
    const float expected =
        10 + store->Stats()->GetStatAmount(EquipmentType::Weapon, StatsType::ATTACK, Rarity::RARE, 0);
    EXPECT_FLOAT_EQ(guns->GetActiveWeapon()->ownerDamage, expected);
}

// The helmet starts at level 4, whose levels cost 100, 200, 300 and 400 gold and one blueprint
// each. The refund therefore pays 1000 gold, shown as x1K, and 4 blueprints.
TEST_F(EquipmentScreenTest, ARefundGivesBackWhatTheLevelsCostAndAnEquippedItemStaysEquipped) {
    const EquipmentPtr helmet = Own("MAJOR HELMET", EquipmentType::Helmet, Rarity::RARE, 4);
    OpenEquipmentFromLobby();
    PlayerDataManager::SetGold(10);
    TapCellOf("MAJOR HELMET");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    // Read after equipping, so it includes the helmet at level 4 and can be compared with the
    // total once the helmet is back at level 0.
    const float healthBefore = engine::Prefs().GetFloat("PlayerTotalHealth");
    ASSERT_TRUE(Slots()->arrItemEquippedSlots[2]->btnClick->Click());
    ASSERT_TRUE(Popup()->btnRefund->gameObject().activeSelf());
    ASSERT_TRUE(Popup()->btnRefund->Click());
    auto* refund = dynamic_cast<UiPopupRefund*>(brain->UiPopupRefund_.Get());
    ASSERT_NE(refund, nullptr);
    ASSERT_TRUE(refund->IsShow());
    EXPECT_EQ(refund->txtGoldRefund->text, "x1K");
    EXPECT_EQ(refund->txtResourceRefund->text, "x4");
    EXPECT_EQ(refund->txtCurrentLevel->text, "Lv.5");
    ASSERT_TRUE(refund->btnLevelDown->Click());
    EXPECT_FALSE(Popup()->IsShow()) << "the stale item pop-up closes with it";
    EXPECT_EQ(PlayerDataManager::GetGold(), 10 + 100 + 200 + 300 + 400);
    EXPECT_EQ(store->GetResource(ResourceType::Blueprint_Helmet).quantity, 4);
    // The slot is read again from its saved record, which must hold the refunded level. The helmet
    // was equipped, so the refund has to update the slot and not the owned list.
    const EquipmentPtr equipped = store->GetCurrentEquippedEquipment(EquipmentType::Helmet);
    ASSERT_NE(equipped, nullptr) << "still equipped";
    EXPECT_EQ(equipped->CurrentLevel, 0);
    EXPECT_LT(engine::Prefs().GetFloat("PlayerTotalHealth"), healthBefore) << "the totals follow the refresh";
}

TEST_F(EquipmentScreenTest, TheBlueprintPopUpListsEveryKindInOrder) {
    store->AddResource(ResourceType::Blueprint_Armor, 7);
    OpenEquipmentFromLobby();
    auto* popup = dynamic_cast<UiPopupResources*>(brain->UiPopupResources_.Get());
    ASSERT_NE(popup, nullptr);
    auto* misc = engine::Scenes().FindObjectOfType<UiMiscellanies>();
    ASSERT_NE(misc, nullptr);
    ASSERT_TRUE(misc->btnResources->Click());
    ASSERT_TRUE(popup->IsShow());
    ASSERT_EQ(popup->listItemResources.size(), 5u);
    std::vector<std::string> counts;
    for (auto& row : popup->listItemResources)
        counts.push_back(row->txtQuantity->text);
    // One row per blueprint kind in slot order, weapon to boot, with a row even when the count is
    // zero. Armour is at index 3, so its 7 is the fourth entry.
    EXPECT_EQ(counts, (std::vector<std::string>{"x0", "x0", "x0", "x7", "x0"}));
    ASSERT_TRUE(popup->btnClose->Click());
    EXPECT_FALSE(popup->IsShow());
    ASSERT_TRUE(misc->btnResources->Click());
    EXPECT_EQ(popup->listItemResources.size(), 5u) << "rows are reused";
}

// Preview ids start at 0 for the bare part, and the boots take 1 to 6. An id of 7 is the first one
// out of range; it logs an error and falls back to the bare shoe, so the character is not left
// without one.
TEST_F(EquipmentScreenTest, ThePreviewWearsTheEquippedItemsChecksIdsAndTurnsWithTheDrag) {
    Own("CAPTAIN BOOT", EquipmentType::Boot, Rarity::COMMON, 0);
    OpenEquipmentFromLobby();
    EquipmentChangerPreviewCharacter* preview = Screen()->previewCharacter.Get();
    ASSERT_NE(preview, nullptr);
    EXPECT_EQ(preview->hat->Name(), "HatBare") << "no helmet: the bare head";
    TapCellOf("CAPTAIN BOOT");
    ASSERT_TRUE(Popup()->btnUn_Equip->Click());
    EXPECT_EQ(preview->TypeShoe, 6) << "the last boot's ordinal equals the number of boots";
    EXPECT_EQ(preview->shoe->Name(), "ShoeCaptain");
    {
        engine::LogCapture log;
        preview->ChangeShoe(7);
        EXPECT_TRUE(log.Contains(engine::LogLevel::Error, "Preview has invalid shoes id 7"));
        EXPECT_EQ(preview->TypeShoe, 0);
        EXPECT_EQ(preview->shoe->Name(), "ShoeBare");
    }
    engine::Input* input = engine::Input::Current();
    // The middle angle from glm stays between -90 and 90 degrees, so comparing two yaws tells the
    // direction only for small turns like the short drags below.
    auto yaw = [&] { return glm::degrees(glm::eulerAngles(preview->transform().rotation()).y); };
    const float before = yaw();
    input->FeedPointerPosition({500, 900});
    input->FeedPrimaryButton(true);
    // This frame takes in the press at x = 500, which gives the drag its starting point. The move
    // to 520 is then measured from there.
    eng->RunFrames(1);
    input->FeedPointerPosition({520, 900});
    eng->RunFrames(1);
    const float right = yaw();
    EXPECT_LT(right, before) << "dragging right turns one way";
    // The turn follows the pointer's movement since the previous frame. If it used the distance
    // from where the press began, these idle frames would go on adding the same 20 pixels.
    eng->RunFrames(3);
    EXPECT_FLOAT_EQ(yaw(), right) << "a still finger does not turn it";
    input->FeedPointerPosition({480, 900});
    eng->RunFrames(1);
    EXPECT_GT(yaw(), right) << "dragging left turns the other way";
    input->FeedPrimaryButton(false);
}

}  // namespace
