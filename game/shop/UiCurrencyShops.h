/*
 * Declares the views and shop panels for buying gold and gems, most of them split into a
 * JSON-readable config struct and a component that inherits it. The config holds the scene
 * references and lists, while the component adds the handlers and any run-time state. A panel
 * pairs its list of views with data by index, so the order of those lists decides which view shows
 * what.
 */
#pragma once
// The gold shop (gold packs for gems, the first one free once a shop day) and the gem shop
// (entries for a video; this build has no payment, every entry grants the same test amount).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ShopTypes.h"

namespace game {

struct ItemGoldShopConfig {
    engine::SceneRef<engine::Button> btnPurchase;
    engine::SceneRef<engine::Image> iconPack;
    engine::SceneRef<engine::GameObject> freeGo;
    engine::SceneRef<engine::GameObject> videoGo;
    engine::SceneRef<engine::GameObject> priceGo;
    engine::SceneRef<engine::Text> txtAmount;
    engine::SceneRef<engine::Text> txtPrice;
    // The member names double as the JSON keys, so renaming one breaks existing data silently: a
    // missing key keeps the member's default instead of throwing.
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemGoldShopConfig, btnPurchase, iconPack, freeGo, videoGo,
                                                priceGo, txtAmount, txtPrice)
};

class ItemGoldShop final : public engine::Component, public ItemGoldShopConfig {
public:
    using Config = ItemGoldShopConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoGetGold";
    static constexpr int kVideoGold = 15000;

    // Set by SetUpButton and read on click. Until Init has run, the defaults mean GEM at price 0
    // for 0 gold.
    CurrencyType currencyType = CurrencyType::GEM;
    int goldToReward = 0;
    int gemToPay = 0;

    void Awake() override;
    void OnDestroy() override;
    void Init(int goldAmount, int price, const std::string& icon, bool isFree, bool isVideo);
    void SetUpButton(bool isFree, bool isVideo);
    void OnClickBtnPurchase();
    void WatchVideo();
    void GetGold();
    void GrantRewardVideo();
};

struct UiGoldShopConfig {
    // Index 0 is the pack that can be free; the rest are sold for gems. The index also selects the
    // entry in goldShopItems and the icon.
    std::vector<engine::SceneRef<ItemGoldShop>> itemGoldShop;
    std::vector<std::string> itemIcon;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiGoldShopConfig, itemGoldShop, itemIcon)
};

class UiGoldShop final : public engine::Component, public UiGoldShopConfig {
public:
    using Config = UiGoldShopConfig;
    // False while Init fills the slots and true once it is done, whereas Init sets isLoaded at the
    // end and does not clear it.
    bool isInit = false;
    bool isLoaded = false;

    void Init();
    void InitFreeGold();
};

struct ItemGemShopConfig {
    engine::SceneRef<engine::Button> btnPurchase;
    engine::SceneRef<engine::Image> imgIcon;
    engine::SceneRef<engine::Text> txtAmount;
    engine::SceneRef<engine::Text> txtPrice;
    engine::SceneRef<engine::Text> txtDescription;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemGemShopConfig, btnPurchase, imgIcon, txtAmount, txtPrice,
                                                txtDescription)
};

class ItemGemShop final : public engine::Component, public ItemGemShopConfig {
public:
    using Config = ItemGemShopConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoGetGem";
    static constexpr const char* kReason = "gem_iap_test";
    static constexpr int kGemsGranted = 2000;

    void Awake() override;
    void OnDestroy() override;
    void Init(int gemAmount, const std::string& icon);
    void OnClickBtnPurchase();
    void GetGem();
};

struct GemShopEntry {
    int gemAmount = 0;
    std::string icon;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GemShopEntry, gemAmount, icon)
};

struct UiGemShopConfig {
    // Paired with entries by index; whichever list is longer has its surplus ignored.
    std::vector<engine::SceneRef<ItemGemShop>> arrItemGem;
    std::vector<GemShopEntry> entries;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiGemShopConfig, arrItemGem, entries)
};

class UiGemShop final : public engine::Component, public UiGemShopConfig {
public:
    using Config = UiGemShopConfig;
    void Init();
};

}  // namespace game
