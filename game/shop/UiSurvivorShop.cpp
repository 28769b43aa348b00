/*
 * Opens the shop page, refreshes its panels and scrolls it. The scrollbar's value is the single
 * scroll state: Show sets it to a start position, Update moves it while the pointer drags, and
 * ApplyScroll turns it into the page's offset. Init passes a refresh on to each panel and is also
 * called after a crate opening, so it must stay repeatable.
 */
#include "game/shop/UiSurvivorShop.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "game/core/DataAssets.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiCurrencyShops.h"
#include "game/shop/UiDailyShop.h"
#include "game/shop/UiSupplies.h"
#include "game/shop/UiTurretPack.h"
#include "game/ui/UiTop.h"

namespace game {

namespace {
// Canvas height of the reference layout; pointer pixels are scaled to it while dragging.
constexpr float kCanvasHeight = 1920.0f;
}  // namespace

// Falls back to a default-constructed set without a manager, so callers can use the reference
// unchecked. It is static because a reference to a local would dangle.
const D_SurvivorShop& UiSurvivorShop::Data() {
    static const D_SurvivorShop empty;
    SurvivorShopDataManager* manager = SurvivorShopDataManager::Instance();
    return manager ? manager->data() : empty;
}

void UiSurvivorShop::Awake() {
    m_rarityEffect = LoadDataAsset<DataRarityEffect>(dataRarityEffect, "UiSurvivorShop");
    m_resources = LoadDataAsset<DataResources>(dataResources, "UiSurvivorShop");
    if (scrollBar)
        scrollBar->onValueChanged.Add(this, &UiSurvivorShop::ApplyScroll);
    if (btnBack)
        btnBack->onClick.Add(this, &UiSurvivorShop::OnClickBtnBack);
}

void UiSurvivorShop::OnDestroy() {
    if (engine::Scrollbar* bar = scrollBar.Get())
        bar->onValueChanged.RemoveAll(this);
    if (engine::Button* b = btnBack.Get())
        b->onClick.RemoveAll(this);
}

void UiSurvivorShop::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    if (!isShow)
        return;
    // The page scrolls under the top bar, which stays readable over it.
    if (UiController* ui = UiController::Instance()) {
        if (UiTop* top = ui->Top())
            top->transform().SetAsLastSibling();
    }
    Init();
    float value = kOtherScroll;
    // The go-to flags work once: the one that is used is cleared, so a later plain opening starts
    // at kOtherScroll. Gems are checked before gold.
    if (IsGoToGem) {
        IsGoToGem = false;
        value = kGemScroll;
    } else if (IsGoToGold) {
        IsGoToGold = false;
        value = kGoldScroll;
    }
    if (engine::Scrollbar* bar = scrollBar.Get()) {
        bar->SetValue(value);
        // Called directly so that the page is placed here whether or not SetValue raises
        // onValueChanged.
        ApplyScroll(bar->value);
    }
}

void UiSurvivorShop::Init() {
    if (UiGemShop* p = UiGemShop_.Get())
        p->Init();
    if (UiTurretPack* p = UiTurretPack_.Get())
        p->Init();
    if (UiGoldShop* p = UiGoldShop_.Get())
        p->Init();
    if (UiDailyShop* p = UiDailyShop_.Get())
        p->Init();
    if (UiNormalSupplies* p = UiNormalSupplies_.Get())
        p->Init();
    if (UiSuperSupplies* p = UiSuperSupplies_.Get())
        p->Init();
}

void UiSurvivorShop::ApplyScroll(float value) {
    engine::RectTransform* page = content.Get();
    engine::RectTransform* window = viewport.Get();
    if (page == nullptr || window == nullptr)
        return;
    // A page 4920 high in a window of 1920 has a range of 3000, so value 0.5 puts it at 1500. A
    // page that fits has range 0 and stays put.
    const float range = std::max(0.0f, page->rect().size.y - window->rect().size.y);
    page->anchoredPosition.y = std::clamp(value, 0.0f, 1.0f) * range;
}

void UiSurvivorShop::Update() {
    engine::Input* input = engine::Input::Current();
    engine::Scrollbar* bar = scrollBar.Get();
    engine::RectTransform* page = content.Get();
    engine::RectTransform* window = viewport.Get();
    if (input == nullptr || bar == nullptr || page == nullptr || window == nullptr)
        return;
    // The crate screen sits over the page; the page does not move under it.
    if (UiOpenCrate* crate = UiOpenCrate_.Get(); crate && crate->IsShow()) {
        // Dropping the drag means a pointer still held when the crate screen closes starts afresh
        // instead of making the page jump.
        m_dragging = false;
        return;
    }
    if (!input->primaryHeld()) {
        m_dragging = false;
        return;
    }
    // Without a known screen size the fallback makes the scale 1. The max guards against dividing
    // by a zero height.
    const glm::vec2 screen = input->hasScreenSize() ? input->screenSize() : glm::vec2(1080.0f, kCanvasHeight);
    const float y = input->pointerPosition().y * kCanvasHeight / std::max(1.0f, screen.y);
    // The first held frame only records the height, as there is no earlier one to compare with.
    if (!m_dragging) {
        m_dragging = true;
        m_dragY = y;
        return;
    }
    // On a screen 960 high, 50 pixels upwards are 100 canvas units; with a range of 2000 the bar
    // moves by 0.05. The check also avoids dividing by zero.
    const float range = page->rect().size.y - window->rect().size.y;
    if (range > 0.0f && y != m_dragY) {
        // Pointer heights grow downwards: dragging up shows the lower panels.
        bar->SetValue(bar->value + (m_dragY - y) / range);
    }
    // Stored every frame, so each step adds only the movement since the last one.
    m_dragY = y;
}

}  // namespace game
