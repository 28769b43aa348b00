/*
 * Drives the in-level controls of one level scene from game events. Enabling claims the singleton
 * slot, finds the joystick, derives the level number and subscribes; disabling unsubscribes. Level
 * initialisation hides the controls and fills in the texts, the start shows them, and death,
 * victory and revival switch them again. Pause and quit presses are passed on to the GameManager
 * and the UiController.
 */
#include "game/ui/UIManager.h"

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "game/core/CommonConst.h"
#include "game/core/EventManager.h"
#include "game/core/GameManager.h"
#include "game/data/Profile.h"
#include "game/ui/UiController.h"
#include "game/ui/UiMainLobby.h"

namespace game {

void UIManager::OnEnable() {
    // An instance that fails to claim the slot leaves before subscribing, so it never reacts to
    // events or buttons.
    if (!Claim())
        return;
    auto sticks = engine::Scenes().FindObjectsOfType<engine::VirtualJoystick>(true);
    joystick = sticks.empty() ? nullptr : sticks.front();
    // A scene with build index 2 gives level 1, the value OnStartLevel tests for the tutorial
    // hand. Without a scene the number keeps its earlier value.
    if (engine::Scene* scene = gameObject().scene())
        level = scene->buildIndex() - 1;
    EventManager::AddListener(this, &UIManager::OnInitLevel, 1);
    EventManager::AddListener(this, &UIManager::OnStartLevel);
    EventManager::AddListener(this, &UIManager::OnPlayerDeath);
    EventManager::AddListener(this, &UIManager::OnLevelWin);
    EventManager::AddListener(this, &UIManager::OnPlayerRevive);
    EventManager::AddListener(this, &UIManager::OnShowInterMidGame);
    if (btnPause)
        btnPause->onClick.Add(this, &UIManager::OnPausePressed);
    if (btnQuit)
        btnQuit->onClick.Add(this, &UIManager::OnQuitPressed);
}

void UIManager::OnDisable() {
    EventManager::RemoveListener(this, &UIManager::OnInitLevel);
    EventManager::RemoveListener(this, &UIManager::OnStartLevel);
    EventManager::RemoveListener(this, &UIManager::OnPlayerDeath);
    EventManager::RemoveListener(this, &UIManager::OnLevelWin);
    EventManager::RemoveListener(this, &UIManager::OnPlayerRevive);
    EventManager::RemoveListener(this, &UIManager::OnShowInterMidGame);
    if (engine::Button* b = btnPause.Get())
        b->onClick.RemoveAll(this);
    if (engine::Button* b = btnQuit.Get())
        b->onClick.RemoveAll(this);
}

void UIManager::ActiveInLevel(bool value) {
    if (parentUiInLevel)
        parentUiInLevel->SetActive(value);
}

void UIManager::ActiveJoystick(bool value) {
    if (engine::VirtualJoystick* stick = joystick.Get())
        stick->gameObject().SetActive(value);
}

void UIManager::ResetJoystick() {
    if (engine::VirtualJoystick* stick = joystick.Get())
        stick->Reset();
}

void UIManager::ActiveWaveUISystem(bool value) {
    if (engine::Component* bar = m_WaveUiSystem.Get())
        bar->gameObject().SetActive(value);
}

// The labels belong to the lobby screen, reached through the UiController, so nothing is written
// while either is absent. The number is appended straight to the level text; any space between
// them has to come from that text.
void UIManager::LevelInfo(int level_) {
    UiController* ui = UiController::Instance();
    UiMainLobby* lobby = ui ? ui->MainLobby() : nullptr;
    if (lobby == nullptr)
        return;
    const CommonConst& texts = CommonConst::Instance();
    if (lobby->txtCurentLevel)
        lobby->txtCurentLevel->SetText(std::string(texts.LEVEL()) + std::to_string(level_));
    if (lobby->txtLevelInfo)
        lobby->txtLevelInfo->SetText(std::string(texts.KILLALLZOMBIES()));
}

IWaveProgressBar* UIManager::WaveDisplay() const {
    // The reference names an object; its first component is usually its RectTransform, so the
    // wave display is looked for among all of them.
    engine::Component* referenced = m_WaveUiSystem.Get();
    if (referenced == nullptr)
        return nullptr;
    for (engine::Component* c : referenced->gameObject().GetComponents<engine::Component>()) {
        // IWaveProgressBar is not derived from Component, so this casts across to another base of
        // the same object and gives null for components that do not implement it.
        if (auto* bar = dynamic_cast<IWaveProgressBar*>(c))
            return bar;
    }
    return nullptr;
}

void UIManager::OnInitLevel(InitLevelEvent& evt) {
    // Controls stay hidden from initialisation until OnStartLevel shows them.
    ActiveInLevel(false);
    ActiveJoystick(false);
    LevelInfo(level);
    if (IWaveProgressBar* bar = WaveDisplay())
        bar->OnInitLevel(evt);
}

void UIManager::OnStartLevel(StartLevelEvent& /*evt*/) {
    ActiveInLevel(true);
    ActiveJoystick(true);
    if (level == 1 && tutHand)
        tutHand->SetActive(true);
}

// Unlike a win, death leaves the in-level group visible and takes away only the joystick.
void UIManager::OnPlayerDeath(PlayerDeathEvent& /*evt*/) {
    ResetJoystick();
    ActiveJoystick(false);
}

void UIManager::OnLevelWin(LevelWinEvent& /*evt*/) {
    ActiveInLevel(false);
    ResetJoystick();
    ActiveJoystick(false);
}

void UIManager::OnPlayerRevive(PlayerReviveEvent& /*evt*/) {
    ActiveInLevel(true);
    ResetJoystick();
    ActiveJoystick(true);
}

void UIManager::OnShowInterMidGame(ShowInterMidGameEvent& /*evt*/) {
    if (PopUpInterStartStage* popup = m_StageInter.Get()) {
        // The gems are paid only if the pop-up runs this callback. It captures nothing and looks
        // the GameManager and profile up when it runs, so it does not depend on this object still
        // existing.
        popup->TogglePanel("inter_mid_game", [] {
            if (GameManager* gm = GameManager::Instance(); gm && gm->GetProfile())
                gm->GetProfile()->AddGem(kInterMidGameGems, "inter_mid_game");
        });
    }
}

void UIManager::OnPausePressed() {
    if (GameManager* gm = GameManager::Instance())
        gm->Pause();
}

void UIManager::OnQuitPressed() {
    // The UiController decides by game state: a running or ended level gets the quit screen, the
    // lobby state leads to the lobby, and TYCOON does nothing.
    if (UiController* ui = UiController::Instance())
        ui->OpenUiQuitLevel();
}

}  // namespace game
