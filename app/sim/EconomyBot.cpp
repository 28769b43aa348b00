#include "app/sim/EconomyBot.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/Button.h"
#include "game/bunker/BunkerEntry.h"
#include "game/bunker/ElevatorController.h"
#include "game/bunker/FloorController.h"
#include "game/bunker/TurretBuild.h"
#include "game/bunker/TurretUpgrade.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/combat/UpgradePlayerStatsController.h"
#include "game/data/CurrencyManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/PlayerStatData.h"
#include "game/data/Profile.h"
#include "game/equipment/DataStats.h"
#include "game/equipment/EquipSlotManager.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/InventoryManager.h"
#include "game/equipment/ItemEquipment.h"
#include "game/equipment/ItemEquippedSlot.h"
#include "game/equipment/ItemMergeEquipment.h"
#include "game/equipment/MergeBotManager.h"
#include "game/equipment/MergeTopManager.h"
#include "game/equipment/UiEquipmentSystem.h"
#include "game/equipment/UiEquipmentSystemBrain.h"
#include "game/equipment/UiMergeBottomBar.h"
#include "game/equipment/UiMergeEquipment.h"
#include "game/equipment/UiPopupEquipment.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiDailyShop.h"
#include "game/shop/UiOpenCrate.h"
#include "game/shop/UiSupplies.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/LuckyWheel.h"
#include "game/ui/TutorialPopUp.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"

namespace sim {

namespace {

bool Shown(const engine::Button* button) {
    return button != nullptr && button->gameObject().activeInHierarchy();
}

game::UiEquipmentSystem* EquipmentScreen() {
    const game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
    game::UiEquipmentSystem* screen = brain ? brain->UiEquipmentSystem_.Get() : nullptr;
    return screen && screen->IsShow() ? screen : nullptr;
}

game::UiPopupEquipment* ItemPopup() {
    const game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
    game::UiPopupEquipment* popup = brain ? brain->UiPopupEquipment_.Get() : nullptr;
    return popup && popup->IsShow() ? popup : nullptr;
}

game::UiSurvivorShop* ShopScreen() {
    game::UiSurvivorShop* shop = game::UiSurvivorShop::Instance();
    return shop && shop->IsShow() ? shop : nullptr;
}

// The crate screen over the shop, when it shows.
game::UiOpenCrate* CrateScreen() {
    game::UiSurvivorShop* shop = game::UiSurvivorShop::Instance();
    game::UiOpenCrate* crate = shop ? shop->UiOpenCrate_.Get() : nullptr;
    return crate && crate->IsShow() ? crate : nullptr;
}

bool ObjectShown(const engine::SceneRef<engine::GameObject>& object) {
    return object && object->activeInHierarchy();
}

game::UiMergeEquipment* MergeScreen(bool shownOnly = true) {
    const game::UiEquipmentSystemBrain* brain = game::UiEquipmentSystemBrain::Instance();
    game::UiMergeEquipment* screen = brain ? brain->UiMergeEquipment_.Get() : nullptr;
    return screen && (!shownOnly || screen->IsShow()) ? screen : nullptr;
}

using ItemPtr = std::shared_ptr<game::Equipment>;

// Whether `material` may go into a merge on `base`: the same slot and rarity, not worn.
bool MaterialFor(const game::Equipment& base, const ItemPtr& material) {
    return material && material.get() != &base && !material->IsEquip &&
           material->EquipmentType == base.EquipmentType && material->Rarity == base.Rarity;
}

// A base that `need` materials among `items` can merge, the worn one first; null when none.
ItemPtr MergeBase(const std::vector<ItemPtr>& items, std::size_t need) {
    ItemPtr found;
    for (const ItemPtr& base : items) {
        if (!base || base->Rarity == game::Rarity::LEGENDARY || (found && found->IsEquip))
            continue;
        std::size_t materials = 0;
        for (const ItemPtr& other : items)
            materials += MaterialFor(*base, other) ? 1 : 0;
        if (materials >= need && (!found || base->IsEquip))
            found = base;
    }
    return found;
}

// The owned items and the worn ones.
std::vector<ItemPtr> AllItems() {
    std::vector<ItemPtr> items;
    if (game::EquipmentDataManager* store = game::EquipmentDataManager::Instance()) {
        items = store->ListAllEquipments;
        for (int slot = 0; slot < game::kEquipmentTypeCount; ++slot) {
            if (ItemPtr worn = store->GetCurrentEquippedEquipment(static_cast<game::EquipmentType>(slot)))
                items.push_back(std::move(worn));
        }
    }
    return items;
}

game::UiMainLobby* Lobby() {
    const game::UiController* screens = game::UiController::Instance();
    return screens ? screens->MainLobby() : nullptr;
}

// What an item adds to the soldier: attack for weapons and backpacks, health for the rest.
int Strength(const game::Equipment& item, const game::DataStats& stats) {
    return stats.GetStatAmount(item, game::DataStats::SlotStat(item.EquipmentType));
}

// One thing gold can buy now: a stat panel's next level, or an equipped item's next level.
struct Purchase {
    std::int64_t price = std::numeric_limits<std::int64_t>::max();
    game::UpgradePlayerStatsController* panel = nullptr;
    std::shared_ptr<game::Equipment> item;
    game::ItemEquippedSlot* slot = nullptr;
};

// The price of the cheapest stat level still to buy (defence left out, as the bot never buys
// it); 0 when every stat is at its top.
std::int64_t CheapestStatPrice() {
    const game::PlayerDataManager* data = game::PlayerDataManager::Instance();
    const game::PlayerStatData* table = data ? data->StatData().get() : nullptr;
    if (table == nullptr)
        return 0;
    std::int64_t cheapest = 0;
    for (const auto stat : {game::UpgradeStatType::Attack, game::UpgradeStatType::Health}) {
        const auto& levels = table->Levels(stat);
        const int level = game::PlayerStatData::GetPlayerStatLevel(stat);
        if (level < 0 || level >= static_cast<int>(levels.size()) - 1)
            continue;
        const std::int64_t price = levels[static_cast<std::size_t>(level)].cost;
        if (cheapest == 0 || price < cheapest)
            cheapest = price;
    }
    return cheapest;
}

// The cheapest turret kind a build panel sells now (by handler entry) that `gold` pays;
// -1 when none. With `shownOnly`, only kinds whose button shows and can be pressed count.
int CheapestTurret(const game::ShopTurretBuild& panel, std::int64_t gold, bool shownOnly) {
    int best = -1;
    for (std::size_t i = 0; i < panel.TurretData.size() && i < panel.purchaseButtons.size(); ++i) {
        const engine::Button* button = panel.purchaseButtons[i].Get();
        if (button == nullptr || panel.TurretData[i].cost > gold)
            continue;
        // A panel not yet shown has not opened its first two kinds yet: they are always sold.
        const bool offered = shownOnly ? Shown(button) && button->IsInteractable()
                                       : i < 2 || (i < game::ShopTurretBuild::kTurretKinds &&
                                                   game::SurvivorShopDataManager::GetItemTowerUnlocked(
                                                       static_cast<game::TowerTypeShop>(i)));
        if (offered &&
            (best < 0 || panel.TurretData[i].cost < panel.TurretData[static_cast<std::size_t>(best)].cost))
            best = static_cast<int>(i);
    }
    return best;
}

glm::vec3 FeetOn(const game::Node& node) {
    return node.transform().position() + glm::vec3(0, game::Node::kTowerHeight, 0);
}

// Whether a spot at `feet` is on the soldier's floor (a storey is 8 m high).
bool SameFloor(const glm::vec3& feet, const glm::vec3& soldier) {
    return std::abs(feet.y - soldier.y) < 2.0f;
}

}  // namespace

std::vector<EconomyStep> DefaultEconomySteps() {
    return {EconomyStep::LuckyWheel, EconomyStep::Shop,     EconomyStep::Equip,
            EconomyStep::Merge,      EconomyStep::Upgrades, EconomyStep::Bunker};
}

void EconomyBot::BeginVisit() {
    m_step = 0;
    m_taps = 0;
    m_visitOpen = true;
    m_spun = false;
    m_giftTried = m_videoNormalTried = m_videoAdvanceTried = false;
    m_crateTaps = 0;
    m_shopOpenTaps = 0;
    m_mergeGaveUp = false;
    m_mergeOpenTaps = 0;
    m_unreachable.clear();
    m_bunkerDone = false;
    m_bunkerTaps = 0;
    m_inBunker = false;
    ++m_stats.visits;
}

void EconomyBot::ResumeVisit() {
    m_visitOpen = true;
    m_bunkerDone = true;
    m_inBunker = false;
}

game::LuckyWheel* EconomyBot::FindWheel(engine::Engine& engine) {
    // The wheel screen sleeps until it is first shown, so it is looked for among inactive objects.
    if (!m_wheel)
        m_wheel = engine.scenes().FindObjectOfType<game::LuckyWheel>(true);
    return m_wheel.Get();
}

bool EconomyBot::LeaveScreens(engine::Engine& engine, const TapFn& tap) {
    if (game::UiPopupEquipment* popup = ItemPopup())
        return tap(popup->btnClose.Get()) || tap(popup->btnCloseBg.Get());
    if (game::UiMergeEquipment* merge = MergeScreen()) {
        tap(merge->btnClose.Get());
        return true;
    }
    if (game::UiOpenCrate* crate = CrateScreen()) {
        // The card or grid of what came out: tapped away once it lets itself be closed.
        game::OpenOneCrate* one = crate->OpenOneCrate_.Get();
        game::OpenMultiCrates* many = crate->OpenMultiCrates_.Get();
        if (one && one->IsShow() && (tap(one->btnSkip.Get()) || tap(one->btnClose.Get())))
            return true;
        if (many && many->IsShow() && tap(many->btnClose.Get()))
            return true;
        return true;  // it may not be closable yet
    }
    if (game::UiSurvivorShop* shop = ShopScreen()) {
        if (tap(shop->btnBack.Get()) || (m_clear && (*m_clear)(shop->btnBack.Get())))
            return true;
        const game::UiController* screens = game::UiController::Instance();
        game::UiTop* top = screens ? screens->Top() : nullptr;
        if (top != nullptr && tap(top->btnBackPressed.Get()))
            return true;
        engine::log::Warning("economy: no way back out of the shop reachable");
        return true;
    }
    game::LuckyWheel* wheel = FindWheel(engine);
    const bool wheelOpen = wheel != nullptr && wheel->IsShow();
    game::UiEquipmentSystem* screen = EquipmentScreen();
    if (!wheelOpen && screen == nullptr)
        return false;
    if (wheelOpen && wheel->IsSpinning())
        return true;  // the prize is paid when the wheel stops
    if (screen != nullptr && tap(screen->btnBack.Get()))
        return true;
    const game::UiController* screens = game::UiController::Instance();
    game::UiTop* top = screens ? screens->Top() : nullptr;
    if (top != nullptr && tap(top->btnBackPressed.Get()))
        return true;
    // Something opened over the screen (a reward pop-up after a win): that first.
    if (screen != nullptr && Shown(screen->btnBack.Get()) && m_clear && (*m_clear)(screen->btnBack.Get()))
        return true;
    if (top != nullptr && m_clear && (*m_clear)(top->btnBackPressed.Get()))
        return true;
    // No back button can be reached: let the caller count the tap so that the visit ends.
    engine::log::Warning("economy: no back button reachable on the open screen");
    return true;
}

EconomyBot::StepResult EconomyBot::ToEquipmentScreen(engine::Engine& engine, const TapFn& tap) {
    if (EquipmentScreen() != nullptr)
        return StepResult::Finished;
    if (LeaveScreens(engine, tap))
        return StepResult::Busy;
    game::UiMainLobby* lobby = Lobby();
    if (lobby == nullptr)
        return StepResult::Finished;
    return Press(lobby->btnEquipment.Get()) ? StepResult::Busy : StepResult::NeedsLobby;
}

EconomyBot::StepResult EconomyBot::Wheel(engine::Engine& engine, const TapFn& tap) {
    game::LuckyWheel* wheel = FindWheel(engine);
    if (wheel == nullptr)
        return StepResult::Finished;
    if (wheel->IsShow()) {
        if (wheel->IsSpinning())
            return StepResult::Busy;
        engine::Button* free = wheel->btnFreeSpin.Get();
        if (!m_spun && Shown(free) && free->IsInteractable() && tap(free)) {
            m_spun = true;
            ++m_stats.wheelSpins;
            return StepResult::Busy;
        }
        return StepResult::Finished;  // the next step backs out of the wheel
    }
    if (m_spun || game::LuckyWheel::RemainingFreeSpinSeconds() > 0.0f)
        return StepResult::Finished;
    if (LeaveScreens(engine, tap))
        return StepResult::Busy;
    game::UiMainLobby* lobby = Lobby();
    if (lobby == nullptr)
        return StepResult::Finished;
    return Press(lobby->btnLuckySpin.Get()) ? StepResult::Busy : StepResult::NeedsLobby;
}

EconomyBot::StepResult EconomyBot::Shop(engine::Engine& engine, const TapFn& tap) {
    if (CrateScreen() != nullptr)
        return LeaveScreens(engine, tap) ? StepResult::Busy : StepResult::Finished;
    game::UiSurvivorShop* shop = ShopScreen();
    if (shop == nullptr) {
        if (m_giftTried && m_videoNormalTried && m_videoAdvanceTried)
            return StepResult::Finished;  // been in and come out (a crate may have closed it)
        if (ItemPopup() != nullptr || EquipmentScreen() != nullptr) {
            if (LeaveScreens(engine, tap))
                return StepResult::Busy;
        }
        game::UiMainLobby* lobby = Lobby();
        // A shop button that opens nothing is not pressed for ever.
        if (lobby == nullptr || m_shopOpenTaps >= 3)
            return StepResult::Finished;
        if (!Press(lobby->btnSkin.Get()))
            return StepResult::NeedsLobby;
        ++m_shopOpenTaps;
        return StepResult::Busy;
    }
    // The day's free gift: the first daily offer while it is free and not yet taken.
    if (!m_giftTried) {
        m_giftTried = true;
        game::UiDailyShop* daily = shop->UiDailyShop_.Get();
        game::ItemDailyShop* gift =
            daily && !daily->itemDailyShops.empty() ? daily->itemDailyShops.front().Get() : nullptr;
        if (gift && gift->currentItem && gift->currentItem->currencyType == game::CurrencyType::FREE &&
            !gift->currentItem->isPurchased && tap(gift->btnPurchase.Get())) {
            ++m_stats.freeGifts;
            return StepResult::Busy;
        }
    }
    game::UiNormalSupplies* supplies = shop->UiNormalSupplies_.Get();
    if (supplies == nullptr)
        return StepResult::Finished;
    // The crates that are free for a video this period (the video pays them, or not).
    const auto freeCrate = [&](bool& tried, const engine::SceneRef<engine::GameObject>& free,
                               const engine::SceneRef<engine::Button>& button) {
        if (tried)
            return false;
        tried = true;
        engine::Button* b = button.Get();
        if (!ObjectShown(free) || b == nullptr || !b->IsInteractable() || !tap(b))
            return false;
        ++m_stats.freeCratesAsked;
        return true;
    };
    if (freeCrate(m_videoNormalTried, supplies->notiVideoNormal, supplies->btnVideoNormal) ||
        freeCrate(m_videoAdvanceTried, supplies->notiVideoAdvance, supplies->btnVideoAdvance))
        return StepResult::Busy;
    // Crates with gems, the dearer one while it is affordable: it rolls better items.
    const game::D_SurvivorShop& prices = game::UiSurvivorShop::Data();
    const int gems = game::Profile().GetGem();
    engine::Button* buy = nullptr;
    if (gems >= prices.advanceCratePrice)
        buy = supplies->btnOpenAdvance.Get();
    else if (gems >= prices.normalCratePrice)
        buy = supplies->btnOpenNormal.Get();
    if (buy != nullptr && m_crateTaps < kMaxCratesPerVisit && tap(buy)) {
        ++m_crateTaps;
        ++m_stats.cratesBought;
        return StepResult::Busy;
    }
    return StepResult::Finished;  // the next step backs out of the shop
}

EconomyBot::StepResult EconomyBot::Merge(engine::Engine& engine, const TapFn& tap) {
    game::UiMergeEquipment* screen = MergeScreen(false);
    game::MergeTopManager* top = screen ? screen->TopManager() : nullptr;
    game::MergeBotManager* grid = screen ? screen->BotManager() : nullptr;
    if (top == nullptr || grid == nullptr || top->itemMergedMaterials.empty())
        return StepResult::Finished;
    const std::size_t need = top->itemMergedMaterials.size();
    if (!screen->IsShow()) {
        if (m_mergeGaveUp || m_mergeOpenTaps >= 3 || MergeBase(AllItems(), need) == nullptr)
            return StepResult::Finished;
        if (ItemPopup() != nullptr)
            return LeaveScreens(engine, tap) ? StepResult::Busy : StepResult::Finished;
        if (const StepResult open = ToEquipmentScreen(engine, tap); open != StepResult::Finished)
            return open;
        game::UiEquipmentSystem* equipment = EquipmentScreen();
        game::InventoryManager* inventory = equipment ? equipment->inventoryManager.Get() : nullptr;
        if (inventory == nullptr || !tap(inventory->btnMerge.Get()))
            return StepResult::Finished;
        ++m_mergeOpenTaps;
        return StepResult::Busy;
    }
    // The cell of the grid that shows `item`.
    const auto cellOf = [&](const auto& wanted) -> game::ItemMergeEquipment* {
        for (const auto& ref : grid->listItemUiEquipment) {
            game::ItemMergeEquipment* cell = ref.Get();
            if (cell != nullptr && cell->gameObject().activeInHierarchy() && !cell->isLock && wanted(*cell))
                return cell;
        }
        return nullptr;
    };
    const auto giveUp = [&] {
        m_mergeGaveUp = true;
        return tap(screen->btnClose.Get()) ? StepResult::Busy : StepResult::Finished;
    };
    const ItemPtr base = top->CurrentEquipment();
    if (!base) {
        const ItemPtr next =
            m_mergeGaveUp ? nullptr : MergeBase(grid->listAllEquipmentsIncludeEquipped, need);
        if (next == nullptr)
            return tap(screen->btnClose.Get()) ? StepResult::Busy : StepResult::Finished;
        game::ItemMergeEquipment* cell =
            cellOf([&](const game::ItemMergeEquipment& c) { return c.bindedEquipment == next; });
        return cell != nullptr && tap(cell->btnClick.Get()) ? StepResult::Busy : giveUp();
    }
    if (top->CheckCanMerge()) {
        game::UiMergeBottomBar* bar = screen->mergeBottomBar.Get();
        if (bar == nullptr || !tap(bar->btnMerge.Get()))
            return giveUp();
        ++m_stats.merges;
        return StepResult::Busy;
    }
    game::ItemMergeEquipment* material = cellOf([&](const game::ItemMergeEquipment& c) {
        return !c.isTick && MaterialFor(*base, c.bindedEquipment);
    });
    return material != nullptr && tap(material->btnClick.Get()) ? StepResult::Busy : giveUp();
}

bool EconomyBot::Unreachable(const std::shared_ptr<game::Equipment>& item) const {
    for (const auto& known : m_unreachable) {
        if (known.lock() == item)
            return true;
    }
    return false;
}

EconomyBot::StepResult EconomyBot::Equip(engine::Engine& engine, const TapFn& tap) {
    game::EquipmentDataManager* store = game::EquipmentDataManager::Instance();
    const game::DataStats* stats = store ? store->Stats().get() : nullptr;
    if (stats == nullptr)
        return StepResult::Finished;
    // Whether `item` would add more than what its slot holds now.
    const auto better = [&](const game::Equipment& item) {
        const auto worn = store->GetCurrentEquippedEquipment(item.EquipmentType);
        return !item.IsEquip && (worn == nullptr || Strength(item, *stats) > Strength(*worn, *stats));
    };
    if (game::UiPopupEquipment* popup = ItemPopup()) {
        const auto& item = popup->equipmentToShow;
        if (item && popup->equipmentToShowIndex >= 0 && !popup->isClicked && better(*item) &&
            tap(popup->btnUn_Equip.Get())) {
            ++m_stats.itemsEquipped;
            return StepResult::Busy;
        }
        return LeaveScreens(engine, tap) ? StepResult::Busy : StepResult::Finished;
    }
    if (const StepResult open = ToEquipmentScreen(engine, tap); open != StepResult::Finished)
        return open;
    game::UiEquipmentSystem* screen = EquipmentScreen();
    game::InventoryManager* inventory = screen ? screen->inventoryManager.Get() : nullptr;
    if (inventory == nullptr)
        return StepResult::Finished;
    // The strongest better item of each slot is tapped; equipping it may make others worse.
    game::ItemEquipment* best = nullptr;
    for (auto& ref : inventory->listItemEquipments) {
        game::ItemEquipment* cell = ref.Get();
        if (cell == nullptr || !cell->BindedEquipment || Unreachable(cell->BindedEquipment) ||
            !better(*cell->BindedEquipment))
            continue;
        if (best == nullptr ||
            Strength(*cell->BindedEquipment, *stats) > Strength(*best->BindedEquipment, *stats))
            best = cell;
    }
    if (best == nullptr)
        return StepResult::Finished;
    if (!tap(best->btnClick.Get()))
        m_unreachable.push_back(best->BindedEquipment);
    return StepResult::Busy;
}

EconomyBot::StepResult EconomyBot::Upgrades(engine::Engine& engine, const TapFn& tap) {
    game::EquipmentDataManager* store = game::EquipmentDataManager::Instance();
    const game::DataStats* stats = store ? store->Stats().get() : nullptr;
    const game::Profile profile;
    const std::int64_t gold = profile.GetGold();
    game::UiPopupEquipment* popup = ItemPopup();
    if (popup == nullptr) {
        if (const StepResult open = ToEquipmentScreen(engine, tap); open != StepResult::Finished)
            return open;
    }
    game::UiEquipmentSystem* screen = EquipmentScreen();
    if (screen == nullptr)
        return StepResult::Finished;
    Purchase cheapest;
    // Defence levels do not change the defence played with, so the bot leaves them.
    for (auto* panel : engine.scenes().FindObjectsOfType<game::UpgradePlayerStatsController>()) {
        if (panel->Stat() == game::UpgradeStatType::Defense || panel->m_Stats.empty())
            continue;
        const int level = game::PlayerStatData::GetPlayerStatLevel(panel->Stat());
        if (level < 0 || level >= static_cast<int>(panel->m_Stats.size()) - 1)
            continue;
        const std::int64_t price = panel->m_Stats[static_cast<std::size_t>(level)].cost;
        if (price <= gold && price < cheapest.price)
            cheapest = Purchase{price, panel, nullptr, nullptr};
    }
    game::EquipSlotManager* slots = screen->equipSlotManager.Get();
    if (stats != nullptr && slots != nullptr) {
        for (auto& ref : slots->arrItemEquippedSlots) {
            game::ItemEquippedSlot* slot = ref.Get();
            const auto item = slot ? slot->BindedEquipment : nullptr;
            if (!item || item->CurrentLevel >= stats->GetLevelCap(item->Rarity) ||
                !stats->IsCanLevelUp(*item, profile, *store))
                continue;
            const std::int64_t price = stats->GetGoldRequiredForLevelUp(*item);
            if (price <= gold && price < cheapest.price)
                cheapest = Purchase{price, nullptr, item, slot};
        }
    }
    if (popup != nullptr) {
        // The item pop-up is open: level its item up if it is the buy, else close it first.
        if (cheapest.item && popup->equipmentToShow == cheapest.item && tap(popup->btnLevelUp.Get())) {
            ++m_stats.itemLevelUps;
            return StepResult::Busy;
        }
        return LeaveScreens(engine, tap) ? StepResult::Busy : StepResult::Finished;
    }
    if (cheapest.panel != nullptr) {
        if (cheapest.panel->buttonUpgrades.empty() || !tap(cheapest.panel->buttonUpgrades.front().Get()))
            return StepResult::Finished;  // out of reach: nothing else is cheaper
        ++m_stats.statUpgrades;
        return StepResult::Busy;
    }
    if (cheapest.slot != nullptr && tap(cheapest.slot->btnClick.Get()))
        return StepResult::Busy;
    return StepResult::Finished;
}

std::int64_t EconomyBot::SpareGold() const {
    return game::Profile().GetGold() - m_reserve;
}

EconomyBot::StepResult EconomyBot::EnterBunker(engine::Engine& engine, const TapFn& tap) {
    if (m_bunkerDone)
        return StepResult::Finished;
    if (!m_bunkerEntry)
        m_bunkerEntry = engine.scenes().FindObjectOfType<game::BunkerEntry>(true);
    engine::Button* button = m_bunkerEntry ? m_bunkerEntry->GetComponent<engine::Button>() : nullptr;
    m_reserve = static_cast<std::int64_t>(static_cast<double>(CheapestStatPrice()) * kStatReserveShare);
    // No bunker in this build, or not enough gold to spare for the cheapest turret seen there (any
    // gold to spare before the first look).
    const std::int64_t spare = SpareGold();
    if (button == nullptr || spare <= 0 || spare < m_cheapestTurret || m_bunkerTaps >= 3) {
        m_bunkerDone = true;
        return StepResult::Finished;
    }
    if (LeaveScreens(engine, tap))
        return StepResult::Busy;
    // Only a tap that reached the button counts towards giving up on it; a cover (the loading
    // screen fading out, a pop-up) is dealt with first.
    if (tap(button)) {
        ++m_bunkerTaps;
        return StepResult::Busy;
    }
    return m_clear && (*m_clear)(button) ? StepResult::Busy : StepResult::NeedsLobby;
}

bool EconomyBot::ChooseBunkerTarget(engine::Engine& engine) {
    m_node.Reset();
    m_zone.Reset();
    m_liftStop = -1;
    m_boughtOnNode = false;
    const game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    if (soldier == nullptr)
        return false;
    const glm::vec3 me = soldier->transform().position();
    const std::int64_t spare = SpareGold();
    const auto skipped = [&](const engine::Component* spot) {
        for (const auto& s : m_skipped) {
            if (s.Get() == spot)
                return true;
        }
        return false;
    };
    const auto distance = [&](const glm::vec3& p) { return glm::length(glm::vec2(p.x - me.x, p.z - me.z)); };
    // The floors above the soldier's are hidden while he is on his, so their spots are looked
    // for among inactive objects too. Where a spot worth going to lies on another floor, the
    // height of its floor is kept for the lift.
    bool elsewhere = false;
    float elsewhereY = 0;
    const auto onOtherFloor = [&](const glm::vec3& feet) {
        if (!elsewhere || std::abs(feet.y - me.y) < std::abs(elsewhereY - me.y))
            elsewhereY = feet.y;
        elsewhere = true;
    };
    // First the empty build nodes of this floor, the nearest first: a turret is a new gun.
    float nearest = 1e9f;
    for (game::Node* node : engine.scenes().FindObjectsOfType<game::Node>(true)) {
        const game::ShopTurretBuild* panel = node->m_ShopTurret.Get();
        if (node->Tower() != nullptr || panel == nullptr || skipped(node))
            continue;
        const int kind = CheapestTurret(*panel, spare, false);
        if (kind < 0)
            continue;
        if (!SameFloor(FeetOn(*node), me)) {
            onOtherFloor(FeetOn(*node));
            continue;
        }
        if (distance(FeetOn(*node)) < nearest) {
            nearest = distance(FeetOn(*node));
            m_node = node;
        }
    }
    if (m_node)
        return true;
    // Then the upgrade zones of this floor whose next level the spare gold pays in full (a level
    // paid in part is lost when the bunker is left). The last coin is never spent.
    const game::CurrencyManager* currency = engine.scenes().FindObjectOfType<game::CurrencyManager>(true);
    const std::int64_t coin = currency ? currency->_goldPaidPerTime : 0;
    for (game::UpgradeHandler* zone : engine.scenes().FindObjectsOfType<game::UpgradeHandler>(true)) {
        const game::Upgradeable* spot = zone->m_Upgradeable.Get();
        if (spot == nullptr || coin <= 0 || !spot->ObjCanUpgrade() || skipped(zone))
            continue;
        // A spot on a floor not yet shown has not set up its level yet: its whole price is due.
        const std::int64_t due = spot->currentObj ? spot->moneyNeedToUpgrade : spot->GetCurrentLevels().cost;
        if (due + coin >= spare)
            continue;
        if (!SameFloor(zone->transform().position(), me)) {
            onOtherFloor(zone->transform().position());
            continue;
        }
        if (distance(zone->transform().position()) < nearest) {
            nearest = distance(zone->transform().position());
            m_zone = zone;
            m_zoneLevel = spot->currentlevel;
        }
    }
    if (m_zone)
        return true;
    // Nothing more here: the lift, to the stop of the nearest floor that has something.
    if (!elsewhere)
        return false;
    if (!m_lift)
        m_lift = engine.scenes().FindObjectOfType<game::ElevatorController>(true);
    const game::ElevatorController* lift = m_lift.Get();
    if (lift == nullptr)
        return false;
    int stop = -1;
    for (int i = 0; i < static_cast<int>(lift->points.size()); ++i) {
        const engine::Transform* point = lift->points[static_cast<std::size_t>(i)].Get();
        if (point != nullptr && SameFloor(point->position(), glm::vec3(0, elsewhereY, 0)))
            stop = i;
    }
    if (stop < 0 || std::find(m_stopsGivenUp.begin(), m_stopsGivenUp.end(), stop) != m_stopsGivenUp.end())
        return false;
    m_liftStop = stop;
    m_liftSince = engine.time().time();
    m_toLanding = true;
    m_steppingOff = false;
    m_riding = false;
    return true;
}

glm::vec3 EconomyBot::Landing(engine::Engine& engine, const glm::vec3& me) const {
    const glm::vec3 deck = m_lift->transform().position();
    // Towards the middle of the soldier's floor, through the doorway the lift opens onto.
    glm::vec2 inwards(0.0f);
    float closest = 1e9f;
    for (const game::FloorController* floor :
         engine.scenes().FindObjectsOfType<game::FloorController>(true)) {
        const glm::vec3 middle = floor->transform().position();
        if (std::abs(middle.y - me.y) < closest) {
            closest = std::abs(middle.y - me.y);
            inwards = glm::vec2(middle.x - deck.x, middle.z - deck.z);
        }
    }
    if (glm::length(inwards) < 1e-3f)
        return deck;
    inwards = glm::normalize(inwards) * kLandingDistance;
    return glm::vec3(deck.x + inwards.x, me.y, deck.z + inwards.y);
}

glm::vec2 EconomyBot::RideLift(engine::Engine& engine, double now, const glm::vec3& me) {
    game::ElevatorController* lift = m_lift.Get();
    if (lift == nullptr || now - m_liftSince > kMaxLiftSeconds) {
        engine::log::Warning("economy: the lift did not take the soldier to stop {}", m_liftStop);
        m_stopsGivenUp.push_back(m_liftStop);
        m_liftStop = -1;
        return glm::vec2(0.0f);
    }
    const glm::vec3 deck = lift->transform().position();
    const auto across = [&](const glm::vec3& p) { return glm::vec2(p.x - me.x, p.z - me.z); };
    // On the deck (3.6 m across), or at least carried with it.
    const bool aboard = glm::length(across(deck)) < 2.0f && std::abs(me.y - deck.y) < 1.5f;
    // At rest: waiting at a stop for the next boarding.
    int stop = -1;
    for (int i = 0; i < static_cast<int>(lift->points.size()); ++i) {
        const engine::Transform* point = lift->points[static_cast<std::size_t>(i)].Get();
        if (point != nullptr && glm::distance(point->position(), deck) < 0.05f)
            stop = i;
    }
    const bool atRest = !lift->canMove && stop >= 0;
    if (!atRest) {
        // Riding (a boarding sets it going, at the deck's edge): he steps into its middle and
        // stands there.
        if (aboard && !m_riding) {
            m_riding = true;
            ++m_stats.liftRides;
        }
        const glm::vec2 in = across(deck);
        return aboard && glm::length(in) > kArriveDistance ? glm::normalize(in) : glm::vec2(0.0f);
    }
    if (m_riding && aboard) {
        m_riding = false;
        if (stop == m_liftStop) {
            // There: off the deck onto the landing, then the floor's spots are chosen.
            m_liftStop = -1;
            m_leavingLift = true;
            m_targetSince = now;
            return glm::vec2(0.0f);
        }
        // A stop on the way: the lift goes on only when he boards again.
        m_steppingOff = true;
    }
    m_riding = false;
    const glm::vec3 landing = Landing(engine, me);
    if (m_steppingOff && glm::length(across(deck)) > kLandingDistance - kArriveDistance)
        m_steppingOff = false;
    if (m_toLanding && glm::length(across(landing)) <= kArriveDistance)
        m_toLanding = false;
    const glm::vec2 way = across(m_steppingOff || m_toLanding ? landing : deck);
    return glm::length(way) > 1e-3f ? glm::normalize(way) : glm::vec2(0.0f);
}

glm::vec2 EconomyBot::InBunker(engine::Engine& engine, const TapFn& tap) {
    const double now = engine.time().time();
    if (!m_inBunker) {
        m_inBunker = true;
        m_bunkerDone = true;
        m_leaving = false;
        m_bunkerSince = now;
        m_nextBunkerTapAt = now + kBunkerTapPause;  // the bunker has a moment to show
        m_node.Reset();
        m_zone.Reset();
        m_skipped.clear();
        m_lift.Reset();
        m_liftStop = -1;
        m_leavingLift = false;
        m_riding = false;
        m_stopsGivenUp.clear();
        ++m_stats.bunkerVisits;
        // Remembered for the next visits' decision in the lobby.
        std::int64_t cheapest = 0;
        for (const game::ShopTurretBuild* panel :
             engine.scenes().FindObjectsOfType<game::ShopTurretBuild>(true)) {
            const int kind = CheapestTurret(*panel, std::numeric_limits<std::int64_t>::max(), false);
            const std::int64_t cost = kind >= 0 ? panel->TurretData[static_cast<std::size_t>(kind)].cost : 0;
            if (kind >= 0 && (cheapest == 0 || cost < cheapest))
                cheapest = cost;
        }
        if (cheapest > 0)
            m_cheapestTurret = cheapest;
    }
    const bool tapDue = now >= m_nextBunkerTapAt;
    const auto tapped = [&](engine::Button* button) {
        if (!tapDue || !tap(button))
            return false;
        m_nextBunkerTapAt = now + kBunkerTapPause;
        return true;
    };
    // A tutorial panel holds the game still until it is put away.
    for (game::TutorialPopUp* tutorial : engine.scenes().FindObjectsOfType<game::TutorialPopUp>()) {
        if (tutorial->gameObject().activeInHierarchy()) {
            tapped(tutorial->buttonNext.Get());
            return glm::vec2(0.0f);
        }
    }
    const game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    if (!m_leaving && (soldier == nullptr || now - m_bunkerSince > kMaxBunkerSeconds)) {
        engine::log::Warning("economy: leaving the bunker after {:.0f} s", now - m_bunkerSince);
        m_leaving = true;
    }
    if (!m_leaving && m_leavingLift && soldier != nullptr && m_lift) {
        // Just off the lift: first onto the landing, clear of the doorway's walls.
        const glm::vec3 me = soldier->transform().position();
        const glm::vec3 landing = Landing(engine, me);
        const glm::vec2 way{landing.x - me.x, landing.z - me.z};
        if (glm::length(way) > kArriveDistance && now - m_targetSince <= kMaxWalkSeconds)
            return glm::normalize(way);
        m_leavingLift = false;
    }
    const bool onTarget = m_node || m_zone || m_liftStop >= 0;
    if (!m_leaving && !onTarget) {
        if (ChooseBunkerTarget(engine))
            m_targetSince = now;
        else
            m_leaving = true;
    }
    if (m_leaving) {
        const game::UiController* screens = game::UiController::Instance();
        game::UiTop* top = screens ? screens->Top() : nullptr;
        if (top != nullptr)
            tapped(top->btnQuitPressed.Get());
        return glm::vec2(0.0f);
    }
    const glm::vec3 me = soldier->transform().position();
    if (m_liftStop >= 0)
        return RideLift(engine, now, me);
    const glm::vec3 goal = m_node ? FeetOn(*m_node) : m_zone->transform().position();
    const glm::vec2 way{goal.x - me.x, goal.z - me.z};
    const auto giveUp = [&](engine::Component* spot) {
        m_skipped.emplace_back(spot);
        m_node.Reset();
        m_zone.Reset();
        return glm::vec2(0.0f);
    };
    if (glm::length(way) > kArriveDistance) {
        if (now - m_targetSince > kMaxWalkSeconds) {
            engine::log::Warning("economy: a bunker spot stayed out of reach");
            return giveUp(m_node ? static_cast<engine::Component*>(m_node.Get()) : m_zone.Get());
        }
        return glm::normalize(way);
    }
    if (game::Node* node = m_node.Get()) {
        if (node->Tower() != nullptr) {
            if (m_boughtOnNode)
                ++m_stats.turretsBuilt;
            m_node.Reset();
            return glm::vec2(0.0f);
        }
        // A purchase that built nothing is not repeated.
        if (m_boughtOnNode)
            return now >= m_nextBunkerTapAt ? giveUp(node) : glm::vec2(0.0f);
        // Standing on it, the panel opens; the cheapest kind that the spare gold pays is bought.
        const game::ShopTurretBuild* panel = node->m_ShopTurret.Get();
        if (panel == nullptr || !panel->gameObject().activeInHierarchy())
            return now - m_targetSince > kMaxWalkSeconds ? giveUp(node) : glm::vec2(0.0f);
        const int kind = CheapestTurret(*panel, SpareGold(), true);
        if (kind < 0)
            return giveUp(node);
        if (tapped(panel->purchaseButtons[static_cast<std::size_t>(kind)].Get()))
            m_boughtOnNode = true;
        return glm::vec2(0.0f);
    }
    // In an upgrade zone: the soldier stands still while the coins fly, until the level is up or
    // the spare gold would no longer pay it in full.
    game::UpgradeHandler* zone = m_zone.Get();
    const game::Upgradeable* spot = zone->m_Upgradeable.Get();
    if (spot == nullptr)
        return giveUp(zone);
    if (spot->currentlevel > m_zoneLevel) {
        ++m_stats.turretUpgrades;
        m_zone.Reset();
        return glm::vec2(0.0f);
    }
    const game::CurrencyManager* currency = engine.scenes().FindObjectOfType<game::CurrencyManager>(true);
    const std::int64_t coin = currency ? currency->_goldPaidPerTime : 0;
    const double secondsPerCoin = soldier->reloadPaid > 0 ? soldier->reloadPaid : 1.0;
    // Coins for the whole price and the one that levels up, with some slack.
    const double coins =
        coin > 0 ? static_cast<double>(spot->GetCurrentLevels().cost) / static_cast<double>(coin) : 0.0;
    if (SpareGold() <= coin || now - m_targetSince > kMaxWalkSeconds + (coins + 3.0) * secondsPerCoin)
        return giveUp(zone);
    return glm::vec2(0.0f);
}

bool EconomyBot::Press(engine::Button* button) {
    return (m_tap && (*m_tap)(button)) || (m_clear && (*m_clear)(button));
}

EconomyBot::Outcome EconomyBot::Step(engine::Engine& engine, const TapFn& tap, const ClearFn& clear) {
    m_tap = &tap;
    m_clear = &clear;
    const Outcome outcome = Run(engine, tap);
    m_tap = nullptr;
    m_clear = nullptr;
    return outcome;
}

EconomyBot::Outcome EconomyBot::Run(engine::Engine& engine, const TapFn& tap) {
    if (!m_visitOpen)
        return Outcome::Done;
    if (++m_taps > kMaxTapsPerVisit) {
        engine::log::Warning("economy: the visit took more than {} taps; going on to play", kMaxTapsPerVisit);
        ++m_stats.visitsCutShort;
        m_visitOpen = false;
        return Outcome::Done;
    }
    while (m_step < m_steps.size()) {
        StepResult result = StepResult::Finished;
        switch (m_steps[m_step]) {
            case EconomyStep::LuckyWheel:
                result = Wheel(engine, tap);
                break;
            case EconomyStep::Shop:
                result = Shop(engine, tap);
                break;
            case EconomyStep::Equip:
                result = Equip(engine, tap);
                break;
            case EconomyStep::Merge:
                result = Merge(engine, tap);
                break;
            case EconomyStep::Upgrades:
                result = Upgrades(engine, tap);
                break;
            case EconomyStep::Bunker:
                result = EnterBunker(engine, tap);
                break;
        }
        if (result == StepResult::Busy)
            return Outcome::Busy;
        if (result == StepResult::NeedsLobby) {
            --m_taps;  // nothing was tapped
            return Outcome::NeedsLobby;
        }
        ++m_step;
    }
    if (LeaveScreens(engine, tap))
        return Outcome::Busy;
    m_visitOpen = false;
    return Outcome::Done;
}

}  // namespace sim
