/*
 * Fills the turret panel and sells its turrets for gems. UiTurretPack::Init gives each view its
 * place in the list as an index, and the view's other methods look the entry up again through
 * Entry, so a click works on the shop data as it is then. A purchase checks ownership, then the
 * balance, takes the gems and calls GrantReward, which records the unlock, switches the view to
 * its purchased state and has the daily shop set up again.
 */
#include "game/shop/UiTurretPack.h"

#include "engine/core/Log.h"
#include "game/core/CommonConst.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiDailyShop.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
// Null for an index outside the list, which callers must test: with three entries, 0 to 2 give
// one, -1 and 3 do not. The result points into the shop's own list, so it is fetched for each use
// and not kept.
const TowerShopItem* Entry(int index) {
    const D_SurvivorShop& data = UiSurvivorShop::Data();
    if (index < 0 || index >= static_cast<int>(data.dataTowerShopItems.size()))
        return nullptr;
    return &data.dataTowerShopItems[static_cast<std::size_t>(index)];
}
}  // namespace

void ItemTurretShop::Awake() {
    if (btnPurchase)
        btnPurchase->onClick.Add(this, &ItemTurretShop::OnClickBtnPurchase);
}

void ItemTurretShop::OnDestroy() {
    if (engine::Button* b = btnPurchase.Get())
        b->onClick.RemoveAll(this);
}

void ItemTurretShop::InitItem(int index) {
    // Stored before the lookup because InitName, InitIcon and InitPrice read index_ instead of
    // taking a parameter.
    index_ = index;
    const TowerShopItem* entry = Entry(index);
    if (entry == nullptr) {
        engine::log::Warning("{}: no turret {} in the shop data; the view is hidden", gameObject().Name(),
                             index);
        gameObject().SetActive(false);
        return;
    }
    const bool unlocked = SurvivorShopDataManager::GetItemTowerUnlocked(entry->towerType);
    shop_ui::SetActive(currencyGo, !unlocked);
    shop_ui::SetActive(purchasedGo, unlocked);
    InitName();
    InitIcon();
    InitPrice();
}

void ItemTurretShop::InitName() {
    if (const TowerShopItem* entry = Entry(index_); entry && txtName)
        txtName->SetText(shop_ui::GetName(TowerTypeShopName(entry->towerType)).value_or(""));
}

void ItemTurretShop::InitIcon() {
    if (const TowerShopItem* entry = Entry(index_); entry && imgIconItem)
        imgIconItem->sprite = entry->towerIcon;
}

void ItemTurretShop::InitPrice() {
    if (const TowerShopItem* entry = Entry(index_); entry && txtPrice)
        txtPrice->SetText(std::to_string(entry->priceTower));
}

void ItemTurretShop::OnClickBtnPurchase() {
    UiSound::Click();
    const TowerShopItem* entry = Entry(index_);
    if (entry == nullptr)
        return;
    // Ownership comes before the balance, so an owner who is short of gems is told that he has the
    // turret, and nobody pays twice.
    if (SurvivorShopDataManager::GetItemTowerUnlocked(entry->towerType)) {
        shop_ui::Toast(CommonConst::Instance().YOUHAVEPURCHASEDTHISITEM());
        return;
    }
    // A balance equal to the price is enough: 100 gems buy a turret priced 100 and leave 0.
    if (shop_ui::Gems() < entry->priceTower) {
        shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
        return;
    }
    shop_ui::AddGems(-entry->priceTower, "gem_spent_dailyShop");
    GrantReward();
}

void ItemTurretShop::GrantReward() {
    const TowerShopItem* entry = Entry(index_);
    if (entry == nullptr)
        return;
    SurvivorShopDataManager::SetItemTowerUnlock(entry->towerType, true);
    shop_ui::SetActive(currencyGo, false);
    shop_ui::SetActive(purchasedGo, true);
    UiSound::Reward();
    UiSurvivorShop* shop = UiSurvivorShop::Instance();
    // Without a shown shop there is no panel to set up again, and the unlock stands all the same.
    if (UiDailyShop* daily = shop ? shop->DailyShop() : nullptr)
        daily->Init();
}

void UiTurretPack::Init() {
    for (std::size_t i = 0; i < itemTurretShops.size(); ++i) {
        // An empty slot is skipped but still uses up its index, so the views after it keep their
        // entries.
        if (ItemTurretShop* view = itemTurretShops[i].Get())
            view->InitItem(static_cast<int>(i));
    }
}

}  // namespace game
