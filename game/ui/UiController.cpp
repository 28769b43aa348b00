/*
 * Switches between the main screens so that one of them is shown at a time. The Open methods
 * record the wanted state through SetState, and a routine applies it on the next frame by hiding
 * the whole group and showing the chosen screen. Win, lose, loading and reward windows lie outside
 * that group and are shown directly. Reward pop-ups that are up are raised again after each
 * switch, since a newly shown screen may have moved in front of them.
 */
#include "game/ui/UiController.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/GameManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiMainLobby.h"
#include "game/ui/UiTop.h"
#include "game/ui/UiWin.h"

namespace game {

namespace {
// Without a GameManager the state counts as LOBBY, so a quit request then leads to the lobby.
GameState CurrentState() {
    GameManager* gm = GameManager::Instance();
    return gm ? gm->GameStateController()->CurrentGameState : GameState::LOBBY;
}
}  // namespace

void UiController::OnEnable() {
    if (!Claim())
        return;
    GameServices::SetScreens(this, this);
    if (UiTop* top = Top()) {
        top->OnClickBtnAddGoldEvent.Add(this, &UiController::OpenShopIAP);
        top->OnClickBtnAddGemEvent.Add(this, &UiController::OpenShopIAP);
    }
}

void UiController::OnDisable() {
    // Clears the registration only if it is still this controller's, so another one that has
    // registered since is not wiped out.
    if (GameServices::Screens() == this)
        GameServices::SetScreens(nullptr, nullptr);
    if (UiTop* top = Top()) {
        top->OnClickBtnAddGoldEvent.Remove(this, &UiController::OpenShopIAP);
        top->OnClickBtnAddGemEvent.Remove(this, &UiController::OpenShopIAP);
    }
    // Deactivation ended the routine that would have applied a pending switch.
    m_updatePending = false;
}

// The pause subscription made in Init lasts until destruction, not until disable, so a pause
// signal can reach an inactive controller; SetState has a direct path for that case.
void UiController::OnDestroy() {
    if (GameManager* gm = GameManager::Instance())
        gm->GamePaused.Remove(this, &UiController::OpenUiPause);
}

PlayerDataManager* UiController::GetPlayerDataManager() const {
    return PlayerDataManager::Instance();
}
UiMainLobby* UiController::MainLobby() const {
    // Gives null both for an empty reference and for a screen of another type, so callers need a
    // single check. The casts below work the same way.
    return dynamic_cast<UiMainLobby*>(uiMainLobby.Get());
}
UiTop* UiController::Top() const {
    return dynamic_cast<UiTop*>(uiTop.Get());
}
UiWin* UiController::Win() const {
    return dynamic_cast<UiWin*>(uiWin.Get());
}
UiLose* UiController::Lose() const {
    return dynamic_cast<UiLose*>(uiLose.Get());
}
PopupRewardEndGame* UiController::RewardPopup() const {
    return dynamic_cast<PopupRewardEndGame*>(popupRewardEndGame.Get());
}
PopupShowRewards* UiController::ShowRewards() const {
    return dynamic_cast<PopupShowRewards*>(popupShowRewards.Get());
}

void UiController::ShowScreen(const engine::SceneRef<UICanvas>& screen, bool shown) {
    if (UICanvas* canvas = screen.Get())
        canvas->Show(shown);
}

// Has to be called while a GameManager exists, otherwise pausing never opens the pause screen from
// here.
void UiController::Init() {
    if (GameManager* gm = GameManager::Instance())
        gm->GamePaused.Add(this, &UiController::OpenUiPause);
}

// Acts on the lobby at once, without touching screenState or waiting for a pending switch.
void UiController::ShowUiMainLobby(bool shown, bool hideMain) {
    if (UICanvas* lobby = uiMainLobby.Get())
        lobby->Show(shown, hideMain);
    if (!shown)
        return;
    KeepPopupsInFront();
    if (m_showRewardsQueued) {
        // Cleared before showing, so one queued request opens the rewards pop-up only once.
        m_showRewardsQueued = false;
        ShowScreen(popupShowRewards, true);
    }
}

void UiController::KeepPopupsInFront() {
    // Showing a screen that is already shown only brings it to the front.
    for (const auto* popup : {&popupShowRewards, &popupRewardEndGame}) {
        if (UICanvas* canvas = popup->Get(); canvas && canvas->IsShow())
            canvas->Show(true);
    }
}

const engine::SceneRef<UICanvas>& UiController::ScreenFor(ScreenState state) const {
    switch (state) {
        case ScreenState::MainLobby:
            return uiMainLobby;
        case ScreenState::Pause:
            return uiPause;
        case ScreenState::ShopIAP:
            return uiSurvivorShop;
        case ScreenState::LuckyWheel:
            return luckyWheel;
        case ScreenState::Setting:
            return uiSetting;
        case ScreenState::Stage:
            return uiStage;
        case ScreenState::QuitLevel:
            return uiQuitLevel;
        case ScreenState::Equipment:
            // Equipment shares the final return, which also gives a value outside the enum a valid
            // reference.
            break;
    }
    return uiEquipmentSystemBrain;
}

// Called before any state is changed, so a refused request leaves both the current screen and the
// top bar untouched.
bool UiController::HasScreen(ScreenState state) const {
    if (ScreenFor(state))
        return true;
    // Leaving the current screen for nothing would strand the player on an empty lobby.
    engine::log::Info("UiController: screen {} is not part of this build; staying on the current one",
                      static_cast<int>(state));
    return false;
}

void UiController::SetState(ScreenState state) {
    // The state is recorded even when a switch is already waiting, so the last request in a frame
    // wins: lobby followed by pause shows only pause, with one pass of hiding and showing.
    screenState = state;
    if (m_updatePending)
        return;
    // Set before the routine starts, so that later calls join this switch instead of starting
    // their own.
    m_updatePending = true;
    m_pendingRoutine = StartRoutine(ApplyNextFrame());
    if (!m_pendingRoutine) {
        // An inactive controller cannot wait a frame; switch now rather than never.
        m_updatePending = false;
        UpdateButtonState();
    }
}

engine::Routine UiController::ApplyNextFrame() {
    co_await engine::NextFrame();
    // Cleared before the switch, so a screen callback that calls SetState during it gets a fresh
    // routine instead of being swallowed.
    m_updatePending = false;
    UpdateButtonState();
}

void UiController::OpenUiMainLobby() {
    // Turns the top bar's buttons back on, undoing what opening the shop, wheel, stage or
    // equipment screen turned off.
    if (UiTop* top = Top())
        top->ActiveButtonFunction(true);
    SetState(ScreenState::MainLobby);
}

void UiController::OpenUiPause() {
    SetState(ScreenState::Pause);
}

void UiController::OpenShopIAP(bool IsGoToGold, bool IsGoToGem) {
    if (!HasScreen(ScreenState::ShopIAP))
        return;
    if (UiTop* top = Top())
        top->ActiveButtonFunction(false);
    SetState(ScreenState::ShopIAP);
    // Runs straight after the request, so normally the sections are chosen a frame before the shop
    // is shown. A shop that does not implement IShopSections simply opens.
    if (auto* shop = dynamic_cast<IShopSections*>(uiSurvivorShop.Get()))
        shop->OpenSections(IsGoToGold, IsGoToGem);
}

void UiController::OpenLuckyWheel() {
    if (!HasScreen(ScreenState::LuckyWheel))
        return;
    if (UiTop* top = Top())
        top->ActiveButtonFunction(false);
    SetState(ScreenState::LuckyWheel);
}

// Leaves the top bar's buttons as they are, unlike the shop, wheel, stage and equipment screens.
void UiController::OpenUiSetting() {
    if (!HasScreen(ScreenState::Setting))
        return;
    SetState(ScreenState::Setting);
}

void UiController::OpenUiStage() {
    if (!HasScreen(ScreenState::Stage))
        return;
    if (UiTop* top = Top())
        top->ActiveButtonFunction(false);
    SetState(ScreenState::Stage);
}

void UiController::OpenUIEquipment() {
    if (!HasScreen(ScreenState::Equipment))
        return;
    if (UiTop* top = Top())
        top->ActiveButtonFunction(false);
    SetState(ScreenState::Equipment);
}

void UiController::OpenUiQuitLevel() {
    switch (CurrentState()) {
        case GameState::IN_GAME:
        case GameState::END_GAME:
            SetState(ScreenState::QuitLevel);
            break;
        case GameState::LOBBY:
            OpenUiMainLobby();
            break;
        case GameState::TYCOON:
            break;
    }
}

// Lists exactly the screens ScreenFor can return; a new state needs its screen here, there and in
// UpdateButtonState. Hiding one that is already hidden does nothing in the base Show, so close
// callbacks run only for screens that were up.
void UiController::TurnOffAllUi() {
    ShowScreen(uiMainLobby, false);
    ShowScreen(uiSurvivorShop, false);
    ShowScreen(luckyWheel, false);
    ShowScreen(uiPause, false);
    ShowScreen(uiSetting, false);
    ShowScreen(uiStage, false);
    ShowScreen(uiQuitLevel, false);
    ShowScreen(uiEquipmentSystemBrain, false);
}

void UiController::UpdateButtonState() {
    // The target is hidden too if it was already up, so asking for the current screen again closes
    // and reopens it, with its callbacks.
    TurnOffAllUi();
    switch (screenState) {
        case ScreenState::MainLobby:
            ShowScreen(uiMainLobby, true);
            break;
        case ScreenState::Pause:
            ShowScreen(uiPause, true);
            break;
        case ScreenState::ShopIAP:
            ShowScreen(uiSurvivorShop, true);
            break;
        case ScreenState::LuckyWheel:
            ShowScreen(luckyWheel, true);
            break;
        case ScreenState::Setting:
            ShowScreen(uiSetting, true);
            break;
        case ScreenState::Stage:
            ShowScreen(uiStage, true);
            break;
        case ScreenState::QuitLevel:
            ShowScreen(uiQuitLevel, true);
            break;
        case ScreenState::Equipment:
            ShowScreen(uiEquipmentSystemBrain, true);
            break;
    }
    KeepPopupsInFront();
}

void UiController::OpenUiLose() {
    ShowScreen(uiLose, true);
}

void UiController::OpenUiWin(int gold) {
    // Shown first, then given its gold, so Init works on a screen that is already active.
    ShowScreen(uiWin, true);
    if (UiWin* win = Win())
        win->Init(gold);
}

void UiController::OpenPopupReward(const RewardEndGame& reward, TypeDialogReward type) {
    PopupRewardEndGame* popup = RewardPopup();
    if (popup == nullptr) {
        engine::log::Warning("UiController: no reward pop-up in this build; reward kind {} id {} not shown",
                             reward.Type_, reward.Id);
        return;
    }
    // While one reward is on display a further one is ignored, and the contents of the first are
    // not overwritten.
    if (popup->IsShow())
        return;
    popup->Show(true);
    popup->Init(reward, type);
}

void UiController::OpenLoading(bool isLoading) {
    ShowScreen(loading, isLoading);
}

void UiController::PopupNotEnough(const std::string& txtToDisplay) {
    // Sets only the text; whether the window appears is up to its SetText. Without a matching
    // pop-up the message is dropped.
    if (auto* popup = dynamic_cast<INotEnoughPopup*>(uiNotEnough.Get()))
        popup->SetText(txtToDisplay);
}

void UiController::ActiveQuitButton() {
    if (UiTop* top = Top())
        top->ActiveQuitButton();
}

}  // namespace game
