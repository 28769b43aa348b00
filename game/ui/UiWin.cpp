/*
 * Pays the win reward once, by the collect button or by a finished video, and then leads back to
 * the lobby. Show binds the video placement while the screen is open, and Init sets the gems and
 * rearms the buttons for a new win. Both ways of paying check m_rewardTaken, call TakeReward
 * before adding gems, and start ReturnToLobby.
 */
#include "game/ui/UiWin.h"

#include <string>

#include "engine/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/ui/TextTable.h"
#include "game/core/GameManager.h"
#include "game/data/Profile.h"
#include "game/services/NimbraAdManager.h"
#include "game/services/OpenAD.h"
#include "game/services/RemoteSettings.h"
#include "game/services/RewardedVideoGate.h"
#include "game/ui/UiController.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
void AddGem(int amount, std::string_view reason) {
    if (GameManager* gm = GameManager::Instance(); gm && gm->GetProfile())
        gm->GetProfile()->AddGem(amount, reason);
    else
        Profile().AddGem(amount, reason);
}
}  // namespace

void UiWin::Awake() {
    if (btnCollectGem)
        btnCollectGem->onClick.Add(this, &UiWin::OnClickBtnNoThank);
    if (btnX3Gem)
        btnX3Gem->onClick.Add(this, &UiWin::OnClickBtnX3Coin);
}

// The object can be disabled without a call to Show(false), so the binding is dropped here as
// well.
void UiWin::OnDisable() {
    RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
}

void UiWin::OnDestroy() {
    for (auto* ref : {&btnCollectGem, &btnX3Gem}) {
        if (engine::Button* b = ref->Get())
            b->onClick.RemoveAll(this);
    }
}

void UiWin::Show(bool _isShown, bool isHideMain) {
    UICanvas::Show(_isShown, isHideMain);
    // This follows the state after the base call. The callback holds this object, so it must be
    // unbound when the screen closes.
    if (isShow)
        RewardedVideoGate::Current().Bind(kVideoPlacement, this, [this] { WinGetGem(); });
    else
        RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
}

void UiWin::Init(int gem) {
    CalculateGem(gem);
    m_rewardTaken = false;
    // Undoes what the last payout left behind: OnRewardVideo hides the video button and TakeReward
    // locks the collect button.
    if (engine::Button* video = btnX3Gem.Get()) {
        video->gameObject().SetActive(true);
        for (engine::Transform* child : video->transform().children())
            child->gameObject().SetActive(true);
    }
    if (engine::Button* collect = btnCollectGem.Get()) {
        collect->SetInteractable(true);
        collect->gameObject().SetActive(true);
    }
    if (UiLootEndgame* loot = lootEndgame.Get()) {
        loot->Show(true);
        UiController* ui = UiController::Instance();
        loot->Init(ui ? ui->Top() : nullptr, true);
    }
    // At most once per install, from the configured display level on.
    if (popupRateGame && gameObject().activeInHierarchy()) {
        const int fromLevel = RemoteSettings::GetInt("config_show_rate_game", 4);
        GameManager* gm = GameManager::Instance();
        const int displayLevel = gm && gm->DataLevel() ? gm->DataLevel()->DisplayLevel() : 1;
        // With the default of 4, display level 3 shows nothing and leaves showRate at 0, so the
        // prompt can still come at level 4. The flag is stored as soon as the routine starts, not
        // when the popup appears.
        if (engine::Prefs().GetInt("showRate", 0) == 0 && displayLevel >= fromLevel) {
            StartRoutine(ShowRatePopup());
            engine::Prefs().SetInt("showRate", 1);
        }
    }
}

engine::Routine UiWin::ShowRatePopup() {
    co_await engine::Wait(0.5);
    if (UICanvas* popup = popupRateGame.Get())
        popup->Show(true);
}

namespace {
// "继续{0}" with the gems, in the interface language when the text table has it.
std::string CollectText(int gem) {
    return engine::TextTable::Format("win.collect", "继续{0}", std::to_string(gem));
}
}  // namespace

void UiWin::Update() {
    if (!isShow)
        return;
    // Read each frame because the bar's value can change while it runs: 20 gems at a value of 3
    // show "+60 ". Without a bar the factor is 1.
    const int multiplier = forceBar ? forceBar->GetValue() : 1;
    if (txtGemBonus)
        txtGemBonus->SetText("+" + std::to_string(multiplier * _gem) + " ");
    if (txtGemCollect)
        txtGemCollect->SetText(CollectText(_gem));
}

// The flag is set first, so a second click or a late video callback finds the reward already
// taken.
void UiWin::TakeReward() {
    m_rewardTaken = true;
    // A video that finishes after this pays nothing.
    RewardedVideoGate::Current().Unbind(kVideoPlacement, this);
    if (btnCollectGem)
        btnCollectGem->SetInteractable(false);
}

void UiWin::OnClickBtnNoThank() {
    if (m_rewardTaken)
        return;
    UiSound::RewardClick();
    TakeReward();
    AddGem(_gem, "end_game");
    NimbraAdManager::ShowInterstitial("inter_end_game_win");
    StartRoutine(ReturnToLobby());
    OpenAD::Instance().YSAD("HomePage");
}

void UiWin::OnClickBtnX3Coin() {
    UiSound::Click();
    // The same payout is also bound to the gate in Show. If both callbacks arrive, the second
    // stops at m_rewardTaken.
    OpenAD::Instance().ADVideo(kVideoPlacement, [this] { WinGetGem(); });
    OpenAD::Instance().YSAD("HomePage");
}

// x only decides whether to pay; the factor comes from the bar.
void UiWin::OnRewardVideo(int x) {
    if (x <= 0 || !isShow || m_rewardTaken)
        return;
    if (btnX3Gem)
        btnX3Gem->gameObject().SetActive(false);
    TakeReward();
    int multiplier = 1;
    if (ForceBar* bar = forceBar.Get()) {
        // The bar is stopped before it is read, so the factor paid is the one it halts on. 20 gems
        // at 3 pay 60.
        bar->StopRunning();
        multiplier = bar->GetValue();
    }
    AddGem(_gem * multiplier, "video_reward_end_game");
    UiSound::Reward();
    StartRoutine(ReturnToLobby());
}

// The canvas closes first, then the reward popup is queued, and the level load comes last.
engine::Routine UiWin::ReturnToLobby() {
    co_await engine::Wait(kReturnDelay);
    OnBackPressed();
    // Each won level is one step towards the next cosmetic reward, shown once the lobby is back.
    if (UiController* ui = UiController::Instance())
        ui->QueuePopupShowRewards();
    if (GameManager* gm = GameManager::Instance())
        gm->LoadLevel();
}

}  // namespace game
