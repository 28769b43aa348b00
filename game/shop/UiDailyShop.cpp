/*
 * Runs the daily shop: it renews the day's offers, shows one per slot and carries out the
 * purchase. UiDailyShop::Init renews first and then passes each slot its offer, which InitItem
 * keeps and draws. A click checks the sold-out mark and the balance, takes the price and ends in
 * GrantReward, directly or through a video callback. GrantReward stores the claim in
 * SurvivorShopDataManager and calls UiDailyShop::Init again, so the slots are redrawn from stored
 * state. Update does the same rebuild when a new shop day begins.
 */
#include "game/shop/UiDailyShop.h"

#include <fmt/format.h>

#include "engine/core/Log.h"
#include "game/core/CommonConst.h"
#include "game/equipment/DataItemTemplate.h"
#include "game/equipment/EquipmentDataManager.h"
#include "game/equipment/EquipmentLook.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/shop/ShopEquipmentMaker.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/UiSound.h"

namespace game {

// ----- ItemDailyShop -----

void ItemDailyShop::Awake() {
    gameName = gameObject().Name();
    if (btnPurchase)
        btnPurchase->onClick.Add(this, &ItemDailyShop::OnClickBtnPurchase);
}

void ItemDailyShop::OnEnable() {
    // All slots share kVideoPlacement, so the object's name goes along to tell them apart. Unbind
    // in OnDisable has to pass the same pair.
    RewardedVideoGate::Current().Bind(kVideoPlacement, gameObject().Name(), this, [this] { GrantReward(); });
}

void ItemDailyShop::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoPlacement, gameObject().Name(), this);
}

void ItemDailyShop::OnDestroy() {
    if (engine::Button* b = btnPurchase.Get())
        b->onClick.RemoveAll(this);
}

void ItemDailyShop::InitItem(const std::optional<ItemToPurchase>& item, int index) {
    index_ = index;
    if (!item)
        return;
    currentItem = item;
    // Slots 1 and up keep their sold-out mark apart from the offer; the free-gem slot's offer
    // carries its own.
    if (index > 0)
        currentItem->isPurchased = SurvivorShopDataManager::GetItemDailyPurchased(index);
    // Read before the Init calls below, since the icon, name and border of an EQUIPMENT offer come
    // from currentEquipment.
    currentEquipment = ReadOfferEquipment(*item);
    InitIconItem();
    InitTextQuantity();
    InitName();
    InitPrice();
    InitBorder();
}

void ItemDailyShop::InitIconItem() {
    engine::Image* icon = imgIconItem.Get();
    if (icon == nullptr || !currentItem)
        return;
    const D_SurvivorShop& data = UiSurvivorShop::Data();
    switch (currentItem->shopItemType) {
        case ShopItemType::GEM:
            icon->sprite = data.gemSprite;
            break;
        case ShopItemType::GOLD:
            icon->sprite = data.goldSprite;
            break;
        case ShopItemType::DESIGN: {
            UiSurvivorShop* shop = UiSurvivorShop::Instance();
            const DataResources* resources = shop ? shop->Resources() : nullptr;
            // The resource kind serves as an index into dictResourceInfos. A negative value would
            // turn into a huge unsigned one, so the single upper-bound test catches both ends, and
            // the sprite is then empty.
            const auto r = static_cast<std::size_t>(currentItem->resourceType);
            icon->sprite = resources && r < resources->dictResourceInfos.size()
                               ? resources->dictResourceInfos[r].iconResource
                               : "";
            break;
        }
        case ShopItemType::EQUIPMENT:
            icon->sprite = currentEquipment ? ItemIcon(*currentEquipment) : "";
            break;
    }
}

void ItemDailyShop::InitTextQuantity() {
    engine::Text* text = txtQuantity.Get();
    if (text == nullptr || !currentItem)
        return;
    const bool shown = currentItem->shopItemType != ShopItemType::EQUIPMENT;
    // Set both ways on each call, because a renewal can put a different kind of offer into the
    // same slot. A DESIGN offer of 3 reads "X3", and EQUIPMENT shows no quantity.
    text->gameObject().SetActive(shown);
    if (shown)
        text->SetText(fmt::format("X{}", currentItem->quantity));
}

std::string ItemDailyShop::DesignName(ResourceType type) {
    const bool zh = CommonConst::Instance().isChinesization;
    switch (type) {
        case ResourceType::Blueprint_Weapon:
            return zh ? "武器升级石" : "WEAPON DESIGNS";
        case ResourceType::Blueprint_Backpack:
            return zh ? "背包升级石" : "BACKPACK DESIGNS";
        case ResourceType::Blueprint_Helmet:
            return zh ? "头盔升级石" : "HELMET DESIGNS";
        case ResourceType::Blueprint_Armor:
            return zh ? "护甲升级石" : "ARMOR DESIGNS";
        case ResourceType::Blueprint_Boot:
            return zh ? "靴子升级石" : "BOOT DESIGNS";
    }
    return zh ? "未知" : "UNKNOWN";
}

void ItemDailyShop::InitName() {
    engine::Text* text = txtName.Get();
    if (text == nullptr || !currentItem)
        return;
    switch (currentItem->shopItemType) {
        case ShopItemType::DESIGN:
            text->SetText(DesignName(currentItem->resourceType));
            break;
        case ShopItemType::EQUIPMENT:
            // Equipment without a template, or whose name GetName2 cannot resolve, gets an empty
            // text, so the previous offer's name does not linger.
            text->SetText(currentEquipment && currentEquipment->itemTemplate
                              ? GetName2(currentEquipment->itemTemplate->name).value_or("")
                              : "");
            break;
        default:
            text->SetText(shop_ui::GetName(ShopItemTypeName(currentItem->shopItemType)).value_or(""));
            break;
    }
}

void ItemDailyShop::InitPrice() {
    if (!currentItem)
        return;
    const bool soldOut = currentItem->isPurchased;
    const CurrencyType currency = currentItem->currencyType;
    const bool priced = currency == CurrencyType::GOLD || currency == CurrencyType::GEM;
    // A sold-out offer shows only purchasedGo; otherwise the currency picks one of the other
    // three. GOLD and GEM share currencyGo and differ in the sprite set below.
    shop_ui::SetActive(purchasedGo, soldOut);
    shop_ui::SetActive(freeGo, !soldOut && currency == CurrencyType::FREE);
    shop_ui::SetActive(videoGo, !soldOut && currency == CurrencyType::VIDEO);
    shop_ui::SetActive(currencyGo, !soldOut && priced);
    if (!soldOut && priced) {
        // The total, not the unit price: 5 pieces at 20 show 100. OnClickBtnPurchase computes the
        // same product, so the two have to change together.
        if (txtPrice)
            txtPrice->SetText(std::to_string(currentItem->quantity * currentItem->pricePerItem));
        if (imgIconCurrency) {
            const D_SurvivorShop& data = UiSurvivorShop::Data();
            imgIconCurrency->sprite = currency == CurrencyType::GOLD ? data.goldSprite : data.gemSprite;
        }
    }
}

void ItemDailyShop::InitBorder() {
    engine::Image* border = imgIconBorder.Get();
    if (border == nullptr || !currentItem)
        return;
    const bool equipment = currentItem->shopItemType == ShopItemType::EQUIPMENT && currentEquipment;
    // Switched off for other offers, so a border left from an earlier piece of equipment
    // disappears.
    border->gameObject().SetActive(equipment);
    if (equipment) {
        UiSurvivorShop* shop = UiSurvivorShop::Instance();
        border->sprite = RarityBorder(shop ? shop->RarityEffect() : nullptr, currentEquipment->Rarity);
    }
}

void ItemDailyShop::OnClickBtnPurchase() {
    gameName = gameObject().Name();
    UiSound::Click();
    if (!currentItem)
        return;
    // Tested before any payment, so a second click on a bought offer costs nothing.
    if (currentItem->isPurchased) {
        shop_ui::Toast(CommonConst::Instance().YOUHAVEPURCHASEDTHISITEM());
        return;
    }
    const int price = currentItem->pricePerItem * currentItem->quantity;
    switch (currentItem->currencyType) {
        case CurrencyType::GOLD:
            // Having exactly the price is enough: 100 gold buys an offer of 100, while 99 only
            // gives the toast.
            if (shop_ui::Gold() < price) {
                shop_ui::Toast(CommonConst::Instance().NOTENOUGHGOLD());
                return;
            }
            shop_ui::AddGold(-price, "gold_spent_dailyShop");
            GrantReward();
            break;
        case CurrencyType::FREE:
            GrantReward();
            break;
        case CurrencyType::GEM:
            if (shop_ui::Gems() < price) {
                shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
                return;
            }
            shop_ui::AddGems(-price, "gem_spent_dailyShop");
            GrantReward();
            break;
        case CurrencyType::VIDEO:
            // Nothing is granted here: the reward waits for a callback. The name was read afresh
            // at the top, so it matches the object's current one.
            RewardedVideoGate::Current().Bind(kVideoPlacement, gameName, this, [this] { GrantReward(); });
            OpenAD::Instance().ADVideo(
                kVideoPlacement, [this] { GrantReward(); }, gameName);
            break;
    }
}

void ItemDailyShop::GrantReward() {
    if (!currentItem)
        return;
    switch (currentItem->shopItemType) {
        case ShopItemType::GEM:
            shop_ui::AddGems(currentItem->quantity, "DAILY_FREE_GEM");
            // The free-gem slot counts claims instead of setting a purchased mark; the count is
            // read back and raised by one, so 0 becomes 1 after the first claim.
            SurvivorShopDataManager::SetGemEachDayCount(SurvivorShopDataManager::GetGemEachDayCount() + 1);
            break;
        case ShopItemType::DESIGN:
            if (EquipmentDataManager* store = EquipmentDataManager::Instance())
                store->AddResource(currentItem->resourceType, currentItem->quantity);
            SurvivorShopDataManager::SetItemDailyPurchased(index_, true);
            break;
        case ShopItemType::EQUIPMENT: {
            EquipmentDataManager* store = EquipmentDataManager::Instance();
            if (store && currentEquipment) {
                // The item has to be in the store before SaveAllEquipments runs, or the save would
                // not include it.
                store->AddEquipment(currentEquipment);
                store->SaveAllEquipments();
            } else {
                engine::log::Error("{}: the offer's item could not be given (no store or no item)",
                                   gameObject().Name());
            }
            SurvivorShopDataManager::SetItemDailyPurchased(index_, true);
            break;
        }
        default:
            engine::log::Warning("this ShopItemType {} isn't implemented!!",
                                 ShopItemTypeName(currentItem->shopItemType));
            return;
    }
    UiSound::Reward();
    // Kept last: Init leads back into InitItem of this very slot and replaces currentItem and
    // currentEquipment. The marks above are already stored by then, so the redraw can pick them
    // up.
    UiSurvivorShop* shop = UiSurvivorShop::Instance();
    if (UiDailyShop* daily = shop ? shop->DailyShop() : nullptr)
        daily->Init();
}

// ----- UiDailyShop -----

void UiDailyShop::Awake() {
    if (btnRefresh)
        btnRefresh->onClick.Add(this, &UiDailyShop::WatchVidoRefresh1);
}

void UiDailyShop::OnEnable() {
    RewardedVideoGate::Current().Bind(kVideoRefresh, this, [this] { Refresh(); });
}

void UiDailyShop::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoRefresh, this);
}

void UiDailyShop::OnDestroy() {
    if (engine::Button* b = btnRefresh.Get())
        b->onClick.RemoveAll(this);
}

void UiDailyShop::Init() {
    // Renewal comes first because the slots below read the stored offers; the other way round they
    // would show the old ones until the next Init.
    InitNewDay();
    InitGemSlot();
    const int n = static_cast<int>(itemDailyShops.size());
    for (int slot = 1; slot < n; ++slot) {
        if (ItemDailyShop* view = itemDailyShops[static_cast<std::size_t>(slot)].Get())
            view->InitItem(SurvivorShopDataManager::GetItemDailyShop(slot), slot);
    }
    UpdateRefreshTime();
}

void UiDailyShop::InitNewDay() {
    SurvivorShopDataManager* manager = SurvivorShopDataManager::Instance();
    if (manager == nullptr)
        return;
    manager->RenewDailyShop(static_cast<int>(itemDailyShops.size()), ADRefresh, MakeShopEquipmentMaker());
    // Spent by this one call; left set, every later Init, even the one after a purchase, would
    // pass the refresh request again. Without a manager the early return leaves it set for the
    // next Init.
    ADRefresh = false;
}

void UiDailyShop::InitGemSlot() {
    SurvivorShopDataManager* manager = SurvivorShopDataManager::Instance();
    if (manager == nullptr || itemDailyShops.empty())
        return;
    if (ItemDailyShop* view = itemDailyShops[0].Get())
        view->InitItem(manager->MakeFreeGemOffer(), 0);
}

void UiDailyShop::UpdateRefreshTime() {
    if (txtRefreshDisplay) {
        const ShopSpan left = SurvivorShopDataManager::TimeToDailyRenewal();
        // The numbers are not padded, so 5 hours, 3 minutes and 9 seconds read 5h3m9s.
        txtRefreshDisplay->SetText(fmt::format("刷新时间:{}h{}m{}s", left.hours, left.minutes, left.seconds));
    }
}

void UiDailyShop::Update() {
    UpdateRefreshTime();
    // Init repeats on each frame for which this stays true, so the renewal inside it has to end
    // the condition.
    if (SurvivorShopDataManager::IsNewShopDay())
        Init();
}

void UiDailyShop::WatchVidoRefresh1() {
    UiSound::Click();
    RewardedVideoGate::Current().Bind(kVideoRefresh, this, [this] { Refresh(); });
    OpenAD::Instance().ADVideo(kVideoRefresh, [this] { Refresh(); });
}

void UiDailyShop::Refresh() {
    // Must precede Init, which hands the flag to RenewDailyShop and clears it.
    ADRefresh = true;
    Init();
}

}  // namespace game
