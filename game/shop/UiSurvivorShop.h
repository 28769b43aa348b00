#pragma once
// The shop screen: one scrolling page of panels, top to bottom the gem shop, the turret pack,
// the gold shop, the daily shop, the crate supplies and the super crate. Every opening sets the
// panels up again and scrolls to the part the player asked for: the scroll value runs from 0 at
// the top of the page (the gem shop) to 1 at its bottom (the crates), so a plain opening shows the
// crates, the gold shortcut the top of the page and the gem shortcut a little below it.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/assets/SceneRef.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Scrollbar.h"
#include "game/core/Singleton.h"
#include "game/equipment/DataRarityEffect.h"
#include "game/shop/UiCurrencyShops.h"
#include "game/shop/UiDailyShop.h"
#include "game/shop/UiOpenCrate.h"
#include "game/shop/UiSupplies.h"
#include "game/shop/UiTurretPack.h"
#include "game/ui/UICanvas.h"
#include "game/ui/UiController.h"

namespace game {

class D_SurvivorShop;

struct UiSurvivorShopConfig : UICanvasConfig {
    engine::SceneRef<UiDailyShop> UiDailyShop_;
    engine::SceneRef<UiGemShop> UiGemShop_;
    engine::SceneRef<UiGoldShop> UiGoldShop_;
    engine::SceneRef<UiNormalSupplies> UiNormalSupplies_;
    engine::SceneRef<UiSuperSupplies> UiSuperSupplies_;
    engine::SceneRef<UiOpenCrate> UiOpenCrate_;
    engine::SceneRef<UiTurretPack> UiTurretPack_;
    engine::SceneRef<engine::Scrollbar> scrollBar;
    // The page that scrolls and the window it scrolls in.
    engine::SceneRef<engine::RectTransform> content;
    engine::SceneRef<engine::RectTransform> viewport;
    engine::SceneRef<engine::Button> btnBack;
    std::string dataRarityEffect = "data/equipment/rarity_effect.json";
    std::string dataResources = "data/equipment/resources.json";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UiSurvivorShopConfig, isDestroyWhenClosed,
                                                isDisableWhenClosed, isAutoSetSortingLayer, UiDailyShop_,
                                                UiGemShop_, UiGoldShop_, UiNormalSupplies_, UiSuperSupplies_,
                                                UiOpenCrate_, UiTurretPack_, scrollBar, content, viewport,
                                                btnBack, dataRarityEffect, dataResources)
};

class UiSurvivorShop final : public SimpleSceneSingleton<UiSurvivorShop, UICanvasWith<UiSurvivorShopConfig>>,
                             public IShopSections {
public:
    using Config = UiSurvivorShopConfig;
    // Scroll positions of the gem and the gold shortcut, and of every other opening.
    static constexpr float kGemScroll = 0.2f;
    static constexpr float kGoldScroll = 0.0f;
    static constexpr float kOtherScroll = 1.0f;

    bool IsGoToGem = false;
    bool IsGoToGold = false;

    // The shop screen while it is shown (active); null otherwise (see Singleton.h).
    using SimpleSceneSingleton::Instance;

    void Awake() override;
    void OnDestroy() override;
    void Update() override;

    void Show(bool _isShown, bool isHideMain = false) override;
    void OpenSections(bool isGoToGold, bool isGoToGem) override {
        IsGoToGold = isGoToGold;
        IsGoToGem = isGoToGem;
    }
    // Sets every panel up again, in page order.
    void Init();

    UiDailyShop* DailyShop() const { return UiDailyShop_.Get(); }
    UiOpenCrate* OpenCrate() const { return UiOpenCrate_.Get(); }
    const DataRarityEffect* RarityEffect() const { return m_rarityEffect.get(); }
    const DataResources* Resources() const { return m_resources.get(); }
    // The shop's content; an empty shop when there is no shop data manager.
    static const D_SurvivorShop& Data();

    // Places the page at the scroll value (0 = top, 1 = bottom).
    void ApplyScroll(float value);
    void OnClickBtnBack() { OnBackPressed(); }

private:
    std::shared_ptr<const DataRarityEffect> m_rarityEffect;
    std::shared_ptr<const DataResources> m_resources;
    // The pointer's last height while it drags the page.
    bool m_dragging = false;
    float m_dragY = 0.0f;
};

}  // namespace game
