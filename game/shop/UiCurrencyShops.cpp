/*
 * Fills the pack views of a gold shop and a gem shop and pays out what the player takes from them.
 * UiGoldShop hands shop data to each ItemGoldShop, whose SetUpButton turns the free and video
 * flags into the currencyType that a later click switches on, so Init has to run before a click
 * means anything. A click that reaches the end of the gold handler makes the parent shop fill its
 * slots anew. The gem views instead start a video and pay in its callback.
 */
#include "game/shop/UiCurrencyShops.h"

#include <algorithm>

#include "engine/core/Log.h"
#include "game/core/CommonConst.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/UiSound.h"

namespace game {

// ----- ItemGoldShop -----

void ItemGoldShop::Awake() {
    if (btnPurchase)
        btnPurchase->onClick.Add(this, &ItemGoldShop::OnClickBtnPurchase);
}

void ItemGoldShop::OnDestroy() {
    // The button holds a listener with this component's pointer, so it is removed here; a click
    // after destruction would otherwise call into a dead object.
    if (engine::Button* b = btnPurchase.Get())
        b->onClick.RemoveAll(this);
    RewardedVideoGate::Current().UnbindAll(this);
}

void ItemGoldShop::Init(int goldAmount, int price, const std::string& icon, bool isFree, bool isVideo) {
    goldToReward = goldAmount;
    gemToPay = price;
    if (txtAmount)
        txtAmount->SetText(std::to_string(goldAmount));
    if (txtPrice)
        txtPrice->SetText(std::to_string(price));
    // An empty icon leaves the sprite already on the image, which is what a slot gets when
    // itemIcon is shorter than the list of views.
    if (iconPack && !icon.empty())
        iconPack->sprite = icon;
    SetUpButton(isFree, isVideo);
}

void ItemGoldShop::SetUpButton(bool isFree, bool isVideo) {
    shop_ui::SetActive(freeGo, false);
    shop_ui::SetActive(videoGo, false);
    shop_ui::SetActive(priceGo, false);
    // Free wins over video: with both flags true the pack is set up as FREE. All three objects
    // were hidden first, so a refilled view does not show two at once.
    if (isFree) {
        shop_ui::SetActive(freeGo, true);
        currencyType = CurrencyType::FREE;
    } else if (isVideo) {
        shop_ui::SetActive(videoGo, true);
        currencyType = CurrencyType::VIDEO;
    } else {
        shop_ui::SetActive(priceGo, true);
        currencyType = CurrencyType::GEM;
    }
}

void ItemGoldShop::OnClickBtnPurchase() {
    UiSound::Click();
    switch (currencyType) {
        case CurrencyType::GEM:
            // A balance equal to the price is enough: at price 100, 99 gems give the toast and 100
            // pass. The return also skips the rebuild at the end.
            if (shop_ui::Gems() < gemToPay) {
                shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
                return;
            }
            shop_ui::AddGems(-gemToPay, "gem_pay_gold_shop_" + std::to_string(goldToReward));
            shop_ui::AddGold(goldToReward, "gold_reward_daily_gem_" + std::to_string(goldToReward));
            UiSound::Reward();
            break;
        case CurrencyType::FREE:
            shop_ui::AddGold(goldToReward, "gold_reward_daily_free");
            UiSound::Reward();
            // Stored before the rebuild below, because InitFreeGold then asks RenewFreeGoldDaily
            // whether the first pack is still free.
            SurvivorShopDataManager::SetReceivedFreeGoldDaily(true);
            break;
        default:
            break;
    }
    if (UiGoldShop* gold = gameObject().GetComponentInParent<UiGoldShop>())
        gold->Init();
}

void ItemGoldShop::WatchVideo() {
    RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { GetGold(); });
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { GetGold(); });
}

void ItemGoldShop::GetGold() {
    shop_ui::AddGold(kVideoGold, "gold_reward_daily_free");
    UiSound::Reward();
}

void ItemGoldShop::GrantRewardVideo() {
    shop_ui::AddGold(goldToReward, "gold_reward_daily_video");
    UiSound::Reward();
}

// ----- UiGoldShop -----

void UiGoldShop::Init() {
    isInit = false;
    InitFreeGold();
    const D_SurvivorShop& data = UiSurvivorShop::Data();
    // The shorter list sets the bound: with 6 views and 4 data entries, slots 1 to 3 are filled
    // here and views 4 and 5 stay untouched. Slot 0 is left to InitFreeGold.
    const std::size_t n = std::min(itemGoldShop.size(), data.goldShopItems.size());
    for (std::size_t j = 1; j < n; ++j) {
        if (ItemGoldShop* view = itemGoldShop[j].Get())
            view->Init(data.goldShopItems[j].goldAmount, data.goldShopItems[j].priceGem,
                       j < itemIcon.size() ? itemIcon[j] : "", false, false);
    }
    isInit = true;
    isLoaded = true;
}

void UiGoldShop::InitFreeGold() {
    const D_SurvivorShop& data = UiSurvivorShop::Data();
    if (itemGoldShop.empty() || data.goldShopItems.empty())
        return;
    const bool free = SurvivorShopDataManager::RenewFreeGoldDaily();
    if (ItemGoldShop* view = itemGoldShop[0].Get())
        view->Init(data.goldShopItems[0].goldAmount, data.goldShopItems[0].priceGem,
                   itemIcon.empty() ? "" : itemIcon[0], free, false);
}

// ----- ItemGemShop -----

void ItemGemShop::Awake() {
    if (btnPurchase)
        btnPurchase->onClick.Add(this, &ItemGemShop::OnClickBtnPurchase);
}

void ItemGemShop::OnDestroy() {
    if (engine::Button* b = btnPurchase.Get())
        b->onClick.RemoveAll(this);
    RewardedVideoGate::Current().UnbindAll(this);
}

void ItemGemShop::Init(int gemAmount, const std::string& icon) {
    if (txtAmount)
        txtAmount->SetText(std::to_string(gemAmount));
    if (imgIcon && !icon.empty())
        imgIcon->sprite = icon;
}

void ItemGemShop::OnClickBtnPurchase() {
    UiSound::Click();
    RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { GetGem(); });
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { GetGem(); });
}

void ItemGemShop::GetGem() {
    // Whatever the entry shows: the test grant of a build without payment.
    shop_ui::AddGems(kGemsGranted, kReason);
    UiSound::Reward();
}

// ----- UiGemShop -----

void UiGemShop::Init() {
    const std::size_t n = std::min(arrItemGem.size(), entries.size());
    for (std::size_t i = 0; i < n; ++i) {
        if (ItemGemShop* view = arrItemGem[i].Get())
            view->Init(entries[i].gemAmount, entries[i].icon);
    }
}

}  // namespace game
