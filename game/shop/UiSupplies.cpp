/*
 * Runs the two crate panels: it shows prices, pity counts and free-video state, and turns clicks
 * into rolls on the shop's crate screen. A gem purchase checks the balance, takes the gems and
 * then rolls; a rewarded video stamps the time, locks the video button and then rolls. Counters
 * and free periods live in SurvivorShopDataManager, and the panels re-read them in Init, which the
 * shop also calls once an opening has finished. The normal panel additionally polls each frame, to
 * count the cooldown down and to notice when a crate becomes free.
 */
#include "game/shop/UiSupplies.h"

#include <fmt/format.h>

#include "game/core/CommonConst.h"
#include "game/services/OpenAD.h"
#include "game/services/RewardedVideoGate.h"
#include "game/shop/D_SurvivorShop.h"
#include "game/shop/ShopUi.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/shop/UiOpenCrate.h"
#include "game/shop/UiSurvivorShop.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {

UiOpenCrate* CrateScreen() {
    UiSurvivorShop* shop = UiSurvivorShop::Instance();
    return shop ? shop->OpenCrate() : nullptr;
}

// With withDays the days are folded into the hours: 1 day 2 h 5 m 9 s reads "26h 5m 9s". Without
// it days are dropped, so it suits only spans shorter than a day.
std::string CooldownText(const ShopSpan& left, bool withDays) {
    const std::int64_t hours = withDays ? left.days * 24 + left.hours : left.hours;
    return fmt::format("{}h {}m {}s", hours, left.minutes, left.seconds);
}

}  // namespace

// ----- UiNormalSupplies -----

void UiNormalSupplies::Start() {
    isLoaded = false;
    if (btnVideoNormal)
        btnVideoNormal->onClick.Add(this, &UiNormalSupplies::OnClickBtnVideoNormal);
    if (btnVideoAdvance)
        btnVideoAdvance->onClick.Add(this, &UiNormalSupplies::OnClickBtnVideoAdvance);
    if (btnOpenNormal)
        btnOpenNormal->onClick.Add(this, &UiNormalSupplies::OnClickBtnOpenNormal);
    if (btnOpenAdvance)
        btnOpenAdvance->onClick.Add(this, &UiNormalSupplies::OnClickBtnOpenAdvance);
    // The labels are set once here, while the click handlers read the price again from the same
    // data.
    const D_SurvivorShop& data = UiSurvivorShop::Data();
    if (txtPriceNormal)
        txtPriceNormal->SetText(fmt::format("X{}", data.normalCratePrice));
    if (txtPriceAdvance)
        txtPriceAdvance->SetText(fmt::format("X{}", data.advanceCratePrice));
    isLoaded = true;
}

// The gate knows these handlers only while the panel is enabled. They capture this, so OnDisable
// has to unbind both keys.
void UiNormalSupplies::OnEnable() {
    RewardedVideoGate& gate = RewardedVideoGate::Current();
    gate.Bind(kVideoNormal, this, [this] { NormalAward(); });
    gate.Bind(kVideoAdvance, this, [this] { AdvancedAward(); });
}

void UiNormalSupplies::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoNormal, this);
    RewardedVideoGate::Current().Unbind(kVideoAdvance, this);
}

void UiNormalSupplies::OnDestroy() {
    for (auto* ref : {&btnVideoNormal, &btnVideoAdvance, &btnOpenNormal, &btnOpenAdvance}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

// Counts down to the guaranteed epic: with the counter at 3 the text says 7 more openings.
std::string UiNormalSupplies::PityText() const {
    return fmt::format("获取<color={0}>史诗装备</color>还需要打开{1}次", epicColor,
                       kAdvanceEpicPity - SurvivorShopDataManager::GetAdvanceCrateEpicCounter());
}

// Brings the panel in line with the stored counters and free periods. It can run as often as
// needed.
void UiNormalSupplies::Init() {
    if (txtOpenProgress)
        txtOpenProgress->SetText(PityText());
    SetVideoFree(true, SurvivorShopDataManager::IsFreeNormalCrate());
    SetVideoFree(false, SurvivorShopDataManager::IsFreeAdvanceCrate());
}

// Changes the cached flag and the widgets together: a free crate shows its badge and an active
// button, a locked one the grey cover and the cooldown. Update relies on the flag matching what is
// on screen.
void UiNormalSupplies::SetVideoFree(bool isNormal, bool isFree) {
    (isNormal ? m_normalFree : m_advanceFree) = isFree;
    shop_ui::SetActive(isNormal ? notiVideoNormal : notiVideoAdvance, isFree);
    shop_ui::SetActive(isNormal ? greyVideoNormal : greyVideoAdvance, !isFree);
    if (engine::Button* b = (isNormal ? btnVideoNormal : btnVideoAdvance).Get())
        b->SetInteractable(isFree);
    if (engine::Text* cooldown = (isNormal ? txtCooldownNormal : txtCooldownAdvance).Get())
        cooldown->gameObject().SetActive(!isFree);
}

void UiNormalSupplies::Update() {
    const bool normalFree = SurvivorShopDataManager::IsFreeNormalCrate();
    const bool advanceFree = SurvivorShopDataManager::IsFreeAdvanceCrate();
    // Reacts only to the change from locked to free. Init then raises the cached flag, so the
    // refresh doesn't repeat every frame; the way back to locked is handled by the reward methods.
    if ((normalFree && !m_normalFree) || (advanceFree && !m_advanceFree))
        Init();
    if (txtCooldownNormal && !m_normalFree)
        txtCooldownNormal->SetText(CooldownText(SurvivorShopDataManager::TimeToFreeNormalCrate(), false));
    if (txtCooldownAdvance && !m_advanceFree)
        txtCooldownAdvance->SetText(CooldownText(SurvivorShopDataManager::TimeToFreeAdvanceCrate(), true));
}

void UiNormalSupplies::OnClickBtnVideoNormal() {
    UiSound::Click();
    RewardedVideoGate::Current().Bind(kVideoNormal, this, [this] { NormalAward(); });
    OpenAD::Instance().ADVideo(kVideoNormal, [this] { NormalAward(); });
}

void UiNormalSupplies::OnClickBtnVideoAdvance() {
    UiSound::Click();
    RewardedVideoGate::Current().Bind(kVideoAdvance, this, [this] { AdvancedAward(); });
    OpenAD::Instance().ADVideo(kVideoAdvance, [this] { AdvancedAward(); });
}

// The time is stamped before the button is locked. If IsFreeNormalCrate still said free while the
// flag says locked, the next Update would unlock the button again.
void UiNormalSupplies::OnRewardVideoNormal() {
    SurvivorShopDataManager::SetTimeRefreshFreeNormalCrate(ShopDate::NowText());
    SetVideoFree(true, false);
    RollNormal();
}

void UiNormalSupplies::OnRewardVideoAdvance() {
    SurvivorShopDataManager::SetTimeRefreshFreeAdvanceCrate(ShopDate::NowText());
    SetVideoFree(false, false);
    RollAdvance();
}

// Rolls without any charge or check; the video and gem paths settle that before they call it.
void UiNormalSupplies::RollNormal() {
    if (UiOpenCrate* screen = CrateScreen())
        screen->InitSingle(CrateType::NORMAL);
}

void UiNormalSupplies::RollAdvance() {
    if (UiOpenCrate* screen = CrateScreen())
        screen->InitSingle(CrateType::ADVANCE);
}

// Returns true only once the gems are taken. A balance equal to the price is enough; a lower one
// gives the toast and leaves the gems alone. The reason goes along with the deduction.
bool UiNormalSupplies::BuyWithGems(int price, const char* reason) {
    UiSound::Click();
    if (shop_ui::Gems() < price) {
        shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
        return false;
    }
    shop_ui::AddGems(-price, reason);
    return true;
}

void UiNormalSupplies::OnClickBtnOpenNormal() {
    if (BuyWithGems(UiSurvivorShop::Data().normalCratePrice, kReasonNormal))
        RollNormal();
}

void UiNormalSupplies::OnClickBtnOpenAdvance() {
    if (BuyWithGems(UiSurvivorShop::Data().advanceCratePrice, kReasonAdvance))
        RollAdvance();
}

// ----- UiSuperSupplies -----

void UiSuperSupplies::Awake() {
    if (btnOpenSingle)
        btnOpenSingle->onClick.Add(this, &UiSuperSupplies::OnClickBtnOpenSingle);
    if (btnOpenMultiple)
        btnOpenMultiple->onClick.Add(this, &UiSuperSupplies::OnClickBtnOpenMultiple);
    if (btnRateInfo)
        btnRateInfo->onClick.Add(this, &UiSuperSupplies::OnClickBtnRateInfo);
    // Unlike the supplies panel, the prices come from this panel's own config, and the click
    // handlers charge the same fields.
    if (txtPriceSingle)
        txtPriceSingle->SetText(fmt::format("X{}", singleRoll));
    if (txtPriceMultiple)
        txtPriceMultiple->SetText(fmt::format("X{}", multiRoll));
}

void UiSuperSupplies::OnDestroy() {
    for (auto* ref : {&btnOpenSingle, &btnOpenMultiple, &btnRateInfo}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

// The two guarantees count separately: counters at 4 and 12 give 6 openings to an epic and 18 to a
// mythical.
std::string UiSuperSupplies::ProgressText() const {
    return fmt::format("Get <color={0}>Epic</color> in {1} open\nGet <color={2}>Mythical</color> in {3} open",
                       epicColor, kEpicPity - SurvivorShopDataManager::GetSuperCrateEpicCounter(),
                       mythicalColor,
                       kMythicalPity - SurvivorShopDataManager::GetSuperCrateMythicalCounter());
}

void UiSuperSupplies::Init() {
    if (txtProgress)
        txtProgress->SetText(ProgressText());
}

void UiSuperSupplies::OnClickBtnOpenSingle() {
    UiSound::Click();
    if (shop_ui::Gems() < singleRoll) {
        shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
        return;
    }
    shop_ui::AddGems(-singleRoll, kReasonSingle);
    if (UiOpenCrate* screen = CrateScreen())
        screen->InitSingle(CrateType::SUPER);
}

// A single payment covers the whole run, so the balance is checked against multiRoll and not
// against ten single prices.
void UiSuperSupplies::OnClickBtnOpenMultiple() {
    UiSound::Click();
    if (shop_ui::Gems() < multiRoll) {
        shop_ui::Toast(CommonConst::Instance().NOTENOUGHGEM());
        return;
    }
    shop_ui::AddGems(-multiRoll, kReasonMulti);
    if (UiOpenCrate* screen = CrateScreen()) {
        // InitMulti doesn't reset the counter, and a finished run leaves it at kMultiCount.
        // Without this the next opening would skip the cards and go straight to the grid.
        screen->SetMultiCounter(0);
        screen->InitMulti(CrateType::SUPER);
    }
}

}  // namespace game
