/*
 * Declares the turret panel and its item views: UiTurretPack numbers the views, and each
 * ItemTurretShop shows and sells the shop entry with its number.
 */
#pragma once
// The turret shop: each turret kind is unlocked for the bunker once, for gems.
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

struct ItemTurretShopConfig {
    engine::SceneRef<engine::Button> btnPurchase;
    engine::SceneRef<engine::Image> imgIconItem;
    engine::SceneRef<engine::Text> txtName;
    engine::SceneRef<engine::Text> txtPrice;
    // Shown while the turret is locked; purchasedGo takes its place once it is unlocked.
    engine::SceneRef<engine::GameObject> currencyGo;
    engine::SceneRef<engine::GameObject> purchasedGo;
    // Index into the shop data's turret list.
    int index_ = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ItemTurretShopConfig, btnPurchase, imgIconItem, txtName,
                                                txtPrice, currencyGo, purchasedGo, index_)
};

class ItemTurretShop final : public engine::Component, public ItemTurretShopConfig {
public:
    using Config = ItemTurretShopConfig;
    void Awake() override;
    void OnDestroy() override;
    // Binds the view to an entry and refreshes all it shows; an index with no entry hides the
    // whole view.
    void InitItem(int index);
    void OnClickBtnPurchase();
    // Neither checks nor takes gems: OnClickBtnPurchase does both before calling it.
    void GrantReward();
    void InitName();
    void InitIcon();
    void InitPrice();
};

struct UiTurretPackConfig {
    // The order matters: element 0 shows the first turret in the shop data, element 1 the second.
    std::vector<engine::SceneRef<ItemTurretShop>> itemTurretShops;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiTurretPackConfig, itemTurretShops)
};

class UiTurretPack final : public engine::Component, public UiTurretPackConfig {
public:
    using Config = UiTurretPackConfig;
    void Init();
};

}  // namespace game
