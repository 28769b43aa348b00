#pragma once
// The daily shop: slot 0 gives the day's free gems (the first claim free, the next two for a
// video), slots 1 and up sell the day's offers for gems or gold. The offers renew at local
// midnight, or at once for a video.
#include <memory>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shop/ItemToPurchase.h"

namespace game {

class Equipment;

struct ItemDailyShopConfig {
    engine::SceneRef<engine::Button> btnPurchase;
    engine::SceneRef<engine::Image> imgIconItem;
    engine::SceneRef<engine::Image> imgIconBorder;
    engine::SceneRef<engine::Image> imgIconCurrency;
    engine::SceneRef<engine::Text> txtName;
    engine::SceneRef<engine::Text> txtQuantity;
    engine::SceneRef<engine::Text> txtPrice;
    engine::SceneRef<engine::GameObject> currencyGo;
    engine::SceneRef<engine::GameObject> freeGo;
    engine::SceneRef<engine::GameObject> videoGo;
    engine::SceneRef<engine::GameObject> purchasedGo;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemDailyShopConfig, btnPurchase, imgIconItem, imgIconBorder,
                                                imgIconCurrency, txtName, txtQuantity, txtPrice, currencyGo,
                                                freeGo, videoGo, purchasedGo)
};

// One offer of the daily shop.
class ItemDailyShop final : public engine::Component, public ItemDailyShopConfig {
public:
    using Config = ItemDailyShopConfig;
    static constexpr const char* kVideoPlacement = "WatchVideoDailyShop";

    std::optional<ItemToPurchase> currentItem;
    // The offer's item, for EQUIPMENT offers, its template attached.
    std::shared_ptr<Equipment> currentEquipment;
    int index_ = 0;
    std::string gameName;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

    void InitItem(const std::optional<ItemToPurchase>& item, int index);
    void OnClickBtnPurchase();
    void GrantReward();
    void InitIconItem();
    void InitTextQuantity();
    void InitName();
    void InitPrice();
    void InitBorder();
    // The shown name of a blueprint kind's offer ("WEAPON DESIGNS" / "武器升级石").
    static std::string DesignName(ResourceType type);
};

struct UiDailyShopConfig {
    engine::SceneRef<engine::Text> txtRefreshDisplay;
    std::vector<engine::SceneRef<ItemDailyShop>> itemDailyShops;
    // Renews every offer now, for a video.
    engine::SceneRef<engine::Button> btnRefresh;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiDailyShopConfig, txtRefreshDisplay, itemDailyShops,
                                                btnRefresh)
};

class UiDailyShop final : public engine::Component, public UiDailyShopConfig {
public:
    using Config = UiDailyShopConfig;
    static constexpr const char* kVideoRefresh = "WatchVidoRefresh";

    bool ADRefresh = false;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;
    void Update() override;

    void Init();
    void InitNewDay();
    void InitGemSlot();
    void UpdateRefreshTime();
    void WatchVidoRefresh1();
    void Refresh();
};

}  // namespace game
