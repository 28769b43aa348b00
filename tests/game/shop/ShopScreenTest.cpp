/*
 * Drives the shop screen by clicking its buttons in a booted game, then compares gems, gold,
 * inventory and widgets with what each click should have changed. The fixture pins the clock and
 * boots to the lobby. Most tests then open the shop, set the gem balance to an exact amount,
 * click, and run a frame or more so the screen can follow. Video offers take two steps: the click
 * alone grants nothing, and the reward comes after the test reports the placement as finished to
 * RewardedVideoGate. The shop is reached through an instance that is null while it is closed, so
 * tests that close and reopen it hold on to their pointers.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "game/core/CommonConst.h"
#include "game/core/GameManager.h"
#include "game/data/Profile.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/services/RewardedVideoGate.h"
#include "game/shop/ShopEquipmentMaker.h"
#include "game/shop/ShopTestSupport.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiNotEnough.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "support/GameFixture.h"

namespace {

using namespace game;

// The shipped game in the lobby, the wall clock pinned to a morning.
class ShopScreenTest : public testing_support::GameFixture {
protected:
    // PinNow works through eng, so the base set-up runs first. The clock is pinned before the boot
    // so that dates read while booting already belong to 15 March. A failed ASSERT_ here makes
    // gtest skip the test body.
    void SetUp() override {
        GameFixture::SetUp();
        PinNow(2026, 3, 15, 10, 0);
        ASSERT_TRUE(BootToLobby());
        ASSERT_NE(UiController::Instance(), nullptr);
        ASSERT_NE(EquipmentDataManager::Instance(), nullptr);
    }

    void PinNow(int year, int month, int day, int hour, int minute, int second = 0) {
        eng->time().SetNow(shop_test::Local(year, month, day, hour, minute, second));
    }

    Profile& Purse() { return *GameManager::Instance()->GetProfile(); }
    // Passes the difference to AddGem, so it sets a balance rather than adding to it. The
    // difference can be negative: going from 300 gems to 0 adds -300.
    void SetGems(int gems) { Purse().AddGem(gems - Purse().GetGem(), "test"); }

    // Opens the shop with the lobby's shop button.
    void OpenFromLobby() {
        UiMainLobby* lobby = UiController::Instance()->MainLobby();
        ASSERT_NE(lobby, nullptr);
        ASSERT_TRUE(lobby->btnSkin->Click());
        // Two frames let the click take effect before Shop() is asked for, since it gives null
        // until the shop is active. The ASSERT_ macros return without a value, so the helpers that
        // use them have to be void.
        eng->RunFrames(2);
        ASSERT_NE(Shop(), nullptr);
        ASSERT_TRUE(Shop()->IsShow());
    }
    void CloseShop() {
        // Taken before closing, because Shop() gives null afterwards and IsShow() could no longer
        // be asked of the same screen.
        engine::Ref<UiSurvivorShop> shop = Shop();
        UiController::Instance()->OpenUiMainLobby();
        eng->RunFrames(2);
        ASSERT_TRUE(shop);
        ASSERT_FALSE(shop->IsShow());
        // A closed shop is switched off, and reads as absent to the panels and cells.
        ASSERT_EQ(Shop(), nullptr);
    }
    // Turns seconds into frames at 60 per second. Adding 0.5 rounds to the nearest frame: 0.85 s
    // is 51 frames, even if the product comes out a hair under 51.
    void RunSeconds(double seconds) { eng->RunFrames(static_cast<int>(seconds * 60.0 + 0.5)); }

    // Null while the shop is closed. The panel accessors below dereference it unchecked, so call
    // them only with the shop open.
    UiSurvivorShop* Shop() const { return UiSurvivorShop::Instance(); }
    UiNormalSupplies* Supplies() const { return Shop()->UiNormalSupplies_.Get(); }
    UiSuperSupplies* Super() const { return Shop()->UiSuperSupplies_.Get(); }
    UiOpenCrate* Crate() const { return Shop()->OpenCrate(); }
    OpenOneCrate* Card() const { return Crate()->OpenOneCrate_.Get(); }
    OpenMultiCrates* Grid() const { return Crate()->OpenMultiCrates_.Get(); }
    // Comes from the controller, not the shop, so it also works in the lobby. The cast gives null
    // if the reference is empty or holds another type, which is why tests check it before first
    // use.
    UiNotEnough* Toast() const {
        return dynamic_cast<UiNotEnough*>(UiController::Instance()->uiNotEnough.Get());
    }
    std::size_t Owned() const { return EquipmentDataManager::Instance()->ListAllEquipments.size(); }

    // Runs the card's opening until it may be closed, then taps it.
    void DismissCard() {
        // The wait is counted from this call, not from the card's appearance, so it is long enough
        // however far the opening has already run. The extra 0.1 s is six frames of margin.
        RunSeconds(OpenOneCrate::kCanCloseSeconds + 0.1);
        ASSERT_TRUE(Card()->canClose);
        ASSERT_TRUE(Card()->btnClose->Click());
        // This frame lets the tap take effect: the card closes, or in a multiple opening the next
        // item's card comes up.
        eng->RunFrames(1);
    }
};

TEST_F(ShopScreenTest, TheAdvanceCrateIsRefusedOneGemShortAndOpensWithExactlyItsPrice) {
    OpenFromLobby();
    const int price = SurvivorShopDataManager::Instance()->data().advanceCratePrice;
    // The balances 159 and 160 below are written out, so the test stops here if the shipped price
    // changes.
    ASSERT_EQ(price, 160);
    SetGems(159);
    const std::size_t before = Owned();
    ASSERT_TRUE(Supplies()->btnOpenAdvance->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 159);
    // Compared with the count from before the click, because the booted game may already own
    // equipment.
    EXPECT_EQ(Owned(), before) << "nothing is rolled";
    EXPECT_FALSE(Crate()->IsShow());
    ASSERT_NE(Toast(), nullptr);
    EXPECT_TRUE(Toast()->IsShow());
    EXPECT_EQ(Toast()->txtDisplay->text, CommonConst::Instance().NOTENOUGHGEM());

    SetGems(160);
    ASSERT_TRUE(Supplies()->btnOpenAdvance->Click());
    // One frame is enough for payment and ownership. The card's opening animation is still running
    // when the checks below are made.
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 0);
    EXPECT_EQ(Owned(), before + 1) << "the item is owned before the card is seen";
    EXPECT_TRUE(Crate()->IsShow());
    EXPECT_TRUE(Card()->IsShow());
    // The advance crate uses chest skin 1. The next test expects skin 0 for the normal crate.
    EXPECT_EQ(Card()->skeletonGraphic->sprite, Card()->chestSkin[1]);
}

TEST_F(ShopScreenTest, ATapBeforeTheCardMayCloseDoesNothingAndTheNormalCrateShowsThePlainChest) {
    OpenFromLobby();
    SetGems(80);
    ASSERT_TRUE(Supplies()->btnOpenNormal->Click());
    eng->RunFrames(1);
    ASSERT_TRUE(Card()->IsShow());
    EXPECT_EQ(Card()->skeletonGraphic->sprite, Card()->chestSkin[0]);
    EXPECT_FALSE(Card()->btnSkip->gameObject().activeSelf()) << "a single opening cannot be skipped";
    EXPECT_FALSE(Card()->canClose);
    // The result of the click is left unchecked on purpose: whether or not the button takes the
    // tap, the card and the crate view have to stay.
    Card()->btnClose->Click();
    eng->RunFrames(1);
    EXPECT_TRUE(Card()->IsShow()) << "tapped during the opening";
    EXPECT_TRUE(Crate()->IsShow());
    // The two frames already run since the purchase only add to this wait, so the pop moment has
    // passed for certain.
    RunSeconds(OpenOneCrate::kPopSeconds + 0.05);
    EXPECT_TRUE(Card()->fxPopStar->activeSelf()) << "the opening shows the stars";
    DismissCard();
    EXPECT_FALSE(Card()->IsShow());
    EXPECT_FALSE(Crate()->IsShow());
    EXPECT_TRUE(Shop()->IsShow());
}

TEST_F(ShopScreenTest, TenAdvanceCratesFromAFreshCounterGiveAnEpicAndThePityTextStartsAgain) {
    OpenFromLobby();
    // With the counter at 0 the text has to announce ten more openings. The same phrase is looked
    // for after an epic, which is how the restart is seen.
    ASSERT_EQ(SurvivorShopDataManager::GetAdvanceCrateEpicCounter(), 0);
    EXPECT_NE(Supplies()->txtOpenProgress->text.find("还需要打开10次"), std::string::npos)
        << Supplies()->txtOpenProgress->text;
    // Ten openings at 160 gems each, so the balance ends at exactly 0.
    SetGems(1600);
    int epics = 0;
    // The items are rolled, so an epic may turn up in any round. The text is therefore checked
    // inside the loop, right after the round that gave one.
    for (int i = 0; i < 10; ++i) {
        ASSERT_TRUE(Supplies()->btnOpenAdvance->Click());
        eng->RunFrames(1);
        ASSERT_NE(Card()->shown, nullptr);
        if (Card()->shown->Rarity == Rarity::EPIC) {
            ++epics;
            // The card is dismissed before the progress text is read, so the check sees the panel
            // as the player does on returning to it.
            DismissCard();
            EXPECT_EQ(Supplies()->txtOpenProgress->text, Supplies()->PityText());
            EXPECT_NE(Supplies()->txtOpenProgress->text.find("还需要打开10次"), std::string::npos)
                << "after an epic: " << Supplies()->txtOpenProgress->text;
        } else {
            DismissCard();
        }
    }
    // Luck can give more than one epic in ten openings, so only the lower bound is fixed.
    EXPECT_GE(epics, 1);
    EXPECT_EQ(Purse().GetGem(), 0);
}

TEST_F(ShopScreenTest, TenSuperCratesRevealOneByOneAndSkipShowsAllTenInTheGrid) {
    OpenFromLobby();
    // The price of ten together, as the balance of 0 after the click shows. All ten items are paid
    // for, rolled and owned before the first card is dismissed.
    SetGems(2700);
    const std::size_t before = Owned();
    ASSERT_TRUE(Super()->btnOpenMultiple->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 0);
    ASSERT_EQ(Crate()->ListEquipmentMultiOpen.size(), 10u);
    EXPECT_EQ(Owned(), before + 10);
    int epics = 0;
    // Counts anything from epic upwards, which relies on the Rarity values rising with quality.
    // The advance crate test counts only exact epics.
    for (const auto& item : Crate()->ListEquipmentMultiOpen)
        epics += item->Rarity >= Rarity::EPIC ? 1 : 0;
    EXPECT_GE(epics, 1) << "the tenth roll at the latest is epic";

    ASSERT_TRUE(Card()->IsShow());
    // The cards walk through ListEquipmentMultiOpen from index 0, so dismissing one brings up the
    // item at the next index instead of closing the crate view.
    EXPECT_EQ(Card()->shown, Crate()->ListEquipmentMultiOpen[0]);
    EXPECT_TRUE(Card()->btnSkip->gameObject().activeSelf());
    DismissCard();
    EXPECT_TRUE(Card()->IsShow()) << "the next item's card";
    EXPECT_EQ(Card()->shown, Crate()->ListEquipmentMultiOpen[1]);

    ASSERT_TRUE(Card()->btnSkip->Click());
    eng->RunFrames(1);
    EXPECT_FALSE(Card()->IsShow());
    ASSERT_TRUE(Grid()->IsShow());
    // Counts the cells that are switched on at the moment of the call, so the same lambda can
    // follow the grid as it fills.
    auto shownCells = [&] {
        int n = 0;
        for (auto& cell : Grid()->itemMultiCrateResults)
            n += cell->gameObject().activeSelf() ? 1 : 0;
        return n;
    };
    // After a single frame the first cell may or may not be on yet, so both 0 and 1 are accepted.
    EXPECT_LE(shownCells(), 1);
    // The click may be refused or simply ignored. The check fails only if the click is accepted
    // and the grid is hidden afterwards, and && makes sure IsShow() is asked after the click.
    EXPECT_FALSE(Grid()->btnClose->Click() && !Grid()->IsShow())
        << "the grid stays until every cell is shown";
    EXPECT_TRUE(Grid()->IsShow());
    // The first cell needs no wait, so four intervals of 0.2 s bring the count to 1 + 4 = 5. The
    // extra 0.05 s keeps the check off the exact moment a cell appears.
    RunSeconds(0.2 * 4 + 0.05);
    EXPECT_EQ(shownCells(), 5) << "a cell every 0.2 s";
    // Five more intervals bring the tenth cell. The sixth, plus 0.1 s, leaves time for canShow and
    // the tap-to-close text.
    RunSeconds(0.2 * 6 + 0.1);
    EXPECT_EQ(shownCells(), 10);
    EXPECT_TRUE(Grid()->canShow);
    EXPECT_TRUE(Grid()->txtTapToClose->gameObject().activeSelf());
    // Compared index by index, so the grid has to keep the order in which the items were rolled.
    for (std::size_t i = 0; i < 10; ++i) {
        EXPECT_EQ(Grid()->itemMultiCrateResults[i]->imgIcon->sprite,
                  ItemIcon(*Crate()->ListEquipmentMultiOpen[i]))
            << "cell " << i;
    }
    ASSERT_TRUE(Grid()->btnClose->Click());
    eng->RunFrames(1);
    EXPECT_FALSE(Crate()->IsShow());
    EXPECT_EQ(Super()->txtProgress->text, Super()->ProgressText());
}

TEST_F(ShopScreenTest, TheVideoNormalCrateStaysGreyUntilMidnightAlsoAfterReopening) {
    OpenFromLobby();
    // Kept across closing and reopening, so the test relies on the shop reusing its panels rather
    // than building new ones.
    UiNormalSupplies* s = Supplies();
    ASSERT_TRUE(s->btnVideoNormal->IsInteractable()) << "a fresh install has a free crate";
    EXPECT_TRUE(s->notiVideoNormal->activeSelf());
    const std::size_t before = Owned();
    ASSERT_TRUE(s->btnVideoNormal->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Owned(), before) << "nothing before the video is watched";
    // Stands for a video watched to its end. The placement name is what links the report to this
    // button's request.
    RewardedVideoGate::Current().ReportFinished(UiNormalSupplies::kVideoNormal);
    eng->RunFrames(1);
    EXPECT_EQ(Owned(), before + 1);
    ASSERT_TRUE(Card()->IsShow());
    DismissCard();
    // The used-up state has three signs that must agree: the button takes no tap, the grey cover
    // is on and the notice mark is off.
    auto grey = [&] {
        return !s->btnVideoNormal->IsInteractable() && s->greyVideoNormal->activeSelf() &&
               !s->notiVideoNormal->activeSelf();
    };
    EXPECT_TRUE(grey());
    CloseShop();
    // One second before midnight, so the countdown has to read 0h 0m 1s.
    PinNow(2026, 3, 15, 23, 59, 59);
    OpenFromLobby();
    EXPECT_TRUE(grey()) << "reopened the same day";
    EXPECT_EQ(s->txtCooldownNormal->text, "0h 0m 1s");
    // The shop stays open over midnight. One frame has to free the button, without the panel being
    // opened again.
    PinNow(2026, 3, 16, 0, 0, 1);
    eng->RunFrames(1);
    EXPECT_TRUE(s->btnVideoNormal->IsInteractable()) << "free again from midnight";
    EXPECT_FALSE(s->greyVideoNormal->activeSelf());
}

TEST_F(ShopScreenTest, ADailyEquipmentOfferTakesExactlyItsGemsAndSellsOut) {
    OpenFromLobby();
    UiDailyShop* daily = Shop()->DailyShop();
    ItemDailyShop* view = nullptr;
    // Starts at 1 because slot 0 is the free gem slot. The loop takes the first slot offering
    // equipment for gems, and the check on currentItem skips slots without an offer.
    for (std::size_t i = 1; i < daily->itemDailyShops.size(); ++i) {
        ItemDailyShop* v = daily->itemDailyShops[i].Get();
        if (v->currentItem && v->currentItem->shopItemType == ShopItemType::EQUIPMENT &&
            v->currentItem->currencyType == CurrencyType::GEM) {
            view = v;
            break;
        }
    }
    ASSERT_NE(view, nullptr) << "the shipped slot table sells equipment for gems";
    ASSERT_NE(view->currentEquipment, nullptr);
    ASSERT_NE(view->currentEquipment->itemTemplate, nullptr) << "the offer's template is attached";
    EXPECT_EQ(view->imgIconItem->sprite, ItemIcon(*view->currentEquipment));
    EXPECT_FALSE(view->txtQuantity->gameObject().activeSelf());
    // The label shows the price of the whole offer, not of one piece, and the purchase takes the
    // same product.
    const int price = view->currentItem->pricePerItem * view->currentItem->quantity;
    EXPECT_EQ(view->txtPrice->text, std::to_string(price));
    // Id and slot number are copied before the click, so the later checks do not depend on what
    // the purchase does to the view.
    const std::string id = view->currentEquipment->Id;
    const int slot = view->index_;
    SetGems(price);
    ASSERT_TRUE(view->btnPurchase->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 0);
    const auto& owned = EquipmentDataManager::Instance()->ListAllEquipments;
    ASSERT_FALSE(owned.empty());
    EXPECT_EQ(owned.back()->Id, id) << "the item goes to the end of the inventory";
    EXPECT_TRUE(SurvivorShopDataManager::GetItemDailyPurchased(slot));
    EXPECT_TRUE(view->purchasedGo->activeSelf());
    // The balance covers the price again, so only the sold-out mark can be the reason for the
    // refusal.
    SetGems(price);
    ASSERT_TRUE(view->btnPurchase->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), price) << "a sold-out offer takes nothing";
    EXPECT_EQ(Toast()->txtDisplay->text, CommonConst::Instance().YOUHAVEPURCHASEDTHISITEM());
}

TEST_F(ShopScreenTest, TheFreeGemSlotGivesThreeClaimsADay) {
    OpenFromLobby();
    ItemDailyShop* gemSlot = Shop()->DailyShop()->itemDailyShops[0].Get();
    // Starting from 0 lets the balance be read as the running total of the claims.
    SetGems(0);
    ASSERT_TRUE(gemSlot->freeGo->activeSelf());
    ASSERT_TRUE(gemSlot->btnPurchase->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 20);
    // Running totals, not single amounts: the free claim gave 20, the first video adds 30 to make
    // 50, and the second adds 50 to make 100.
    for (int expected : {50, 100}) {
        ASSERT_TRUE(gemSlot->videoGo->activeSelf());
        ASSERT_TRUE(gemSlot->btnPurchase->Click());
        eng->RunFrames(1);
        // The placement name is one constant of the ItemDailyShop class, so the slot's object name
        // goes with it to tell which slot asked.
        RewardedVideoGate::Current().ReportFinished(ItemDailyShop::kVideoPlacement,
                                                    gemSlot->gameObject().Name());
        eng->RunFrames(1);
        EXPECT_EQ(Purse().GetGem(), expected);
    }
    EXPECT_TRUE(gemSlot->purchasedGo->activeSelf());
}

TEST_F(ShopScreenTest, AVideoRefreshRenewsTheDailyOffersOnTheSameDay) {
    OpenFromLobby();
    UiDailyShop* daily = Shop()->DailyShop();
    ASSERT_GE(daily->itemDailyShops.size(), 2u);
    const std::string renewedAt = SurvivorShopDataManager::GetTimeDailyShopRefresh();
    // A sold-out mark and a full claim count are planted so that a renewal has something visible
    // to wipe.
    SurvivorShopDataManager::SetItemDailyPurchased(1, true);
    SurvivorShopDataManager::SetGemEachDayCount(3);
    PinNow(2026, 3, 15, 18, 30);
    // Setting the panel up again later on the same day must leave the stored time and the planted
    // mark alone.
    daily->Init();
    EXPECT_EQ(SurvivorShopDataManager::GetTimeDailyShopRefresh(), renewedAt) << "no renewal on the same day";
    EXPECT_TRUE(daily->itemDailyShops[1]->purchasedGo->activeSelf());

    ASSERT_TRUE(daily->btnRefresh->Click());
    eng->RunFrames(1);
    EXPECT_EQ(SurvivorShopDataManager::GetTimeDailyShopRefresh(), renewedAt) << "not before the video";
    RewardedVideoGate::Current().ReportFinished(UiDailyShop::kVideoRefresh);
    eng->RunFrames(1);
    // The renewal time becomes the pinned 18:30, which proves that the offers were renewed and
    // restarts the shop day from there.
    EXPECT_EQ(SurvivorShopDataManager::GetTimeDailyShopRefresh(), "2026-03-15 18:30:00");
    EXPECT_FALSE(SurvivorShopDataManager::GetItemDailyPurchased(1));
    EXPECT_FALSE(daily->itemDailyShops[1]->purchasedGo->activeSelf());
    EXPECT_EQ(SurvivorShopDataManager::GetGemEachDayCount(), 0);
    EXPECT_TRUE(daily->itemDailyShops[0]->freeGo->activeSelf()) << "the free gems are back";
    EXPECT_FALSE(daily->ADRefresh);
}

TEST_F(ShopScreenTest, TheFirstGoldPackIsFreeOnceAShopDayThenCostsItsGems) {
    OpenFromLobby();
    ItemGoldShop* pack = Shop()->UiGoldShop_->itemGoldShop[0].Get();
    const GoldShopItem& entry = SurvivorShopDataManager::Instance()->data().goldShopItems[0];
    ASSERT_TRUE(pack->freeGo->activeSelf());
    const int gold = Purse().GetGold();
    // With no gems at all, the first purchase can only succeed by being free.
    SetGems(0);
    // No frame is run between the click and the checks in this test, so the gold and the labels
    // have to change within the click itself.
    ASSERT_TRUE(pack->btnPurchase->Click());
    EXPECT_EQ(Purse().GetGold(), gold + entry.goldAmount);
    EXPECT_TRUE(pack->priceGo->activeSelf()) << "taken today";
    EXPECT_EQ(pack->txtPrice->text, std::to_string(entry.priceGem));
    ASSERT_TRUE(pack->btnPurchase->Click());
    EXPECT_EQ(Purse().GetGold(), gold + entry.goldAmount) << "no gems, no gold";
    EXPECT_EQ(Toast()->txtDisplay->text, CommonConst::Instance().NOTENOUGHGEM());
    SetGems(entry.priceGem);
    ASSERT_TRUE(pack->btnPurchase->Click());
    EXPECT_EQ(Purse().GetGem(), 0);
    // Twice the pack's amount: one free and one paid. The refused click in between added nothing.
    EXPECT_EQ(Purse().GetGold(), gold + 2 * entry.goldAmount);

    CloseShop();
    PinNow(2026, 3, 16, 8, 0);
    OpenFromLobby();
    EXPECT_TRUE(pack->freeGo->activeSelf()) << "free again the next shop day";
}

TEST_F(ShopScreenTest, ThePageScrollsToTheGoldTheGemsOrTheCrates) {
    struct Case {
        bool gold, gem;
        float value;
    };
    // The shop is closed after each case, so every position results from a fresh opening and not
    // from the one before.
    for (const Case c : {Case{true, false, 0.0f}, Case{false, true, 0.2f}, Case{false, false, 1.0f}}) {
        UiController::Instance()->OpenShopIAP(c.gold, c.gem);
        eng->RunFrames(2);
        ASSERT_TRUE(Shop()->IsShow());
        EXPECT_FLOAT_EQ(Shop()->scrollBar->value, c.value) << "gold " << c.gold << " gem " << c.gem;
        // The height of the content that does not fit into the viewport. The scroll value is a
        // share of it: 0.2 moves the content by a fifth of the range, 1 by all of it.
        const float range = Shop()->content->rect().size.y - Shop()->viewport->rect().size.y;
        EXPECT_NEAR(Shop()->content->anchoredPosition.y, c.value * range, 0.01f);
        CloseShop();
    }
}

TEST_F(ShopScreenTest, TheGemShopGrantsTheTestAmountWhateverTheEntryShows) {
    OpenFromLobby();
    UiGemShop* gems = Shop()->UiGemShop_.Get();
    ASSERT_GE(gems->arrItemGem.size(), 2u);
    ItemGemShop* entry = gems->arrItemGem[1].Get();
    EXPECT_EQ(entry->txtAmount->text, std::to_string(gems->entries[1].gemAmount));
    // If the displayed and the granted amount were equal, the last check could not tell which of
    // them was paid out.
    ASSERT_NE(gems->entries[1].gemAmount, ItemGemShop::kGemsGranted);
    SetGems(0);
    ASSERT_TRUE(entry->btnPurchase->Click());
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), 0);
    RewardedVideoGate::Current().ReportFinished(ItemGemShop::kVideoPlacement);
    eng->RunFrames(1);
    EXPECT_EQ(Purse().GetGem(), ItemGemShop::kGemsGranted);
}

TEST_F(ShopScreenTest, TheTurretShopUnlocksAKindOnceForItsGems) {
    OpenFromLobby();
    ItemTurretShop* rocket = nullptr;
    // The view is found through its index_ into the shop data, so the test does not depend on
    // where the rocket stands in the list.
    for (auto& ref : Shop()->UiTurretPack_->itemTurretShops) {
        const auto& entry = SurvivorShopDataManager::Instance()->data().dataTowerShopItems[ref->index_];
        if (entry.towerType == TowerTypeShop::Rocket)
            rocket = ref.Get();
    }
    ASSERT_NE(rocket, nullptr);
    const int price =
        SurvivorShopDataManager::Instance()->data().dataTowerShopItems[rocket->index_].priceTower;
    ASSERT_FALSE(SurvivorShopDataManager::GetItemTowerUnlocked(TowerTypeShop::Rocket));
    // One gem short: the click itself is accepted by the button, but the kind stays locked.
    SetGems(price - 1);
    ASSERT_TRUE(rocket->btnPurchase->Click());
    EXPECT_FALSE(SurvivorShopDataManager::GetItemTowerUnlocked(TowerTypeShop::Rocket));
    SetGems(price);
    ASSERT_TRUE(rocket->btnPurchase->Click());
    EXPECT_EQ(Purse().GetGem(), 0);
    EXPECT_TRUE(SurvivorShopDataManager::GetItemTowerUnlocked(TowerTypeShop::Rocket));
    EXPECT_TRUE(rocket->purchasedGo->activeSelf());
    EXPECT_FALSE(rocket->currencyGo->activeSelf());
}

TEST_F(ShopScreenTest, ASecondToastRestartsTheAnimationWithItsText) {
    // The shop is never opened here, because the toast belongs to the controller and works in the
    // lobby too.
    UiNotEnough* toast = Toast();
    ASSERT_NE(toast, nullptr);
    UiController::Instance()->PopupNotEnough("first");
    RunSeconds(1.0);
    ASSERT_TRUE(toast->IsShow());
    // One second in, with a tolerance of three frames. This shows the first animation is well
    // under way before it is interrupted.
    EXPECT_NEAR(toast->animSequence.Elapsed(), 1.0f, 0.05f);
    UiController::Instance()->PopupNotEnough("second");
    // Checked before another frame runs, so the new text, the rewind and the transparent start all
    // have to happen inside PopupNotEnough.
    EXPECT_EQ(toast->txtDisplay->text, "second");
    EXPECT_TRUE(toast->IsShow());
    EXPECT_NEAR(toast->animSequence.Elapsed(), 0.0f, 1e-4f) << "rewound, not carried on";
    EXPECT_FLOAT_EQ(toast->txtDisplay->color.a, 0.0f);
    // 2.5 s after the first toast but 1.5 s after the second, so an animation that had not been
    // rewound would be over by now. The next 0.6 s bring it to 2.1 s, past its end.
    RunSeconds(1.5);
    EXPECT_TRUE(toast->IsShow()) << "the second toast runs its whole length";
    RunSeconds(0.6);
    EXPECT_FALSE(toast->IsShow()) << "and hides at its end (2 s)";
}

TEST_F(ShopScreenTest, ACrateBoughtInTheShopShowsInTheEquipmentScreen) {
    OpenFromLobby();
    SetGems(80);
    ASSERT_TRUE(Supplies()->btnOpenNormal->Click());
    eng->RunFrames(1);
    ASSERT_NE(Card()->shown, nullptr);
    // The shared pointer is copied, so the item can still be compared after the card and the shop
    // have closed.
    const std::shared_ptr<Equipment> item = Card()->shown;
    DismissCard();
    CloseShop();
    UiMainLobby* lobby = UiController::Instance()->MainLobby();
    ASSERT_TRUE(lobby->btnEquipment->Click());
    eng->RunFrames(2);
    UiEquipmentSystem* screen = UiEquipmentSystemBrain::Instance()->UiEquipmentSystem_.Get();
    ASSERT_TRUE(screen->IsShow());
    bool found = false;
    for (auto& ref : screen->inventoryManager->listItemEquipments) {
        // Cells without an item are skipped. Id and Rarity are compared by value, so a different
        // object with the same two values also counts as a match.
        if (ref->BindedEquipment && ref->BindedEquipment->Id == item->Id &&
            ref->BindedEquipment->Rarity == item->Rarity)
            found = true;
    }
    EXPECT_TRUE(found) << item->Id;
}

}  // namespace
