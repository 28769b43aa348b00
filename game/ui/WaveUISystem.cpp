/*
 * Runs the stage banner and passes level events on to the wave progress bar. A new stage sets the
 * stage label and starts CountdownCoroutine, which takes the warning through its states by way of
 * SetState. The routine handle, the warning text and the pulse tween are shared between these
 * steps. OnEnable and OnDisable mirror each other: listeners are added and removed, and the tween
 * is built and killed.
 */
#include "game/ui/WaveUISystem.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/core/CommonConst.h"
#include "game/core/EventManager.h"

namespace game {

namespace {
constexpr glm::vec4 kWhite{1.0f, 1.0f, 1.0f, 1.0f};
constexpr glm::vec4 kRed{1.0f, 0.0f, 0.0f, 1.0f};
}  // namespace

void WaveUISystem::OnEnable() {
    EventManager::AddListener(this, &WaveUISystem::OnStartNewStage);
    EventManager::AddListener(this, &WaveUISystem::OnStartProgressBar);
    EventManager::AddListener(this, &WaveUISystem::OnSpawningZombies);
    EventManager::AddListener(this, &WaveUISystem::OnZombieDeath);
    EventManager::AddListener(this, &WaveUISystem::UpdateProgressBar);
    // The pulse is built paused and loops without end, back and forth, until it is paused or
    // killed. Its target is a multiple of the scale found now, so the text must be at its normal
    // size here.
    if (engine::Text* warning = waveWarning.Get(); warning && !waveTween.IsActive()) {
        engine::Transform& t = warning->transform();
        waveTween = engine::DoScale(t, t.localScale() * pulseScale, pulseDuration)
                        .SetLoops(-1, engine::LoopType::Yoyo)
                        .SetAutoKill(false);
        waveTween.Pause();
    }
}

void WaveUISystem::OnDisable() {
    EventManager::RemoveListener(this, &WaveUISystem::OnStartNewStage);
    EventManager::RemoveListener(this, &WaveUISystem::OnStartProgressBar);
    EventManager::RemoveListener(this, &WaveUISystem::OnSpawningZombies);
    EventManager::RemoveListener(this, &WaveUISystem::OnZombieDeath);
    EventManager::RemoveListener(this, &WaveUISystem::UpdateProgressBar);
    if (countdownCoroutine)
        StopRoutine(countdownCoroutine);
    countdownCoroutine = {};
    if (waveTween.IsActive()) {
        // Rewinding before the kill puts the text back to its starting scale. Otherwise the next
        // OnEnable would take a half-pulsed size as normal: stopped at 1.1 with a pulseScale of
        // 1.2, it would aim at 1.32.
        waveTween.Rewind();
        waveTween.Kill();
    }
}

void WaveUISystem::OnStartNewStage(NewStageStartEvent& evt) {
    // Stages count from 0 in the event and from 1 on screen, so currStage 0 shows as 1.
    SetWaveCount(std::string(CommonConst::Instance().STAGE()) + " " + std::to_string(evt.currStage + 1));
    // A countdown left from the stage before would go on changing the same banner, so it is
    // stopped before a new one starts.
    if (countdownCoroutine)
        StopRoutine(countdownCoroutine);
    countdownCoroutine = {};
    if (gameObject().activeInHierarchy())
        countdownCoroutine = StartRoutine(CountdownCoroutine());
}

void WaveUISystem::OnStartProgressBar(StartLevelEvent&) {
    if (WaveProgressBar* bar = m_WaveProgressBar.Get())
        bar->OnStartProgressBar();
}

void WaveUISystem::OnSpawningZombies(StartSpawnEnemyEvent& evt) {
    if (WaveProgressBar* bar = m_WaveProgressBar.Get())
        bar->OnSpawningZombies(evt);
}

void WaveUISystem::OnZombieDeath(EnemyDeathEvent&) {
    if (WaveProgressBar* bar = m_WaveProgressBar.Get())
        bar->OnZombieDeath();
}

void WaveUISystem::UpdateProgressBar(EnemySpawnEvent& evt) {
    if (WaveProgressBar* bar = m_WaveProgressBar.Get())
        bar->UpdateProgressBar(evt);
}

void WaveUISystem::SetWaveCount(const std::string& text) {
    if (engine::Text* label = waveCount.Get())
        label->SetText(text);
}

void WaveUISystem::SetWaveWarningText(const std::string& text) {
    if (engine::Text* warning = waveWarning.Get())
        warning->SetText(text);
}

void WaveUISystem::ActiveWaveWarningUI(bool on) {
    if (engine::Text* warning = waveWarning.Get())
        warning->gameObject().SetActive(on);
}

void WaveUISystem::ActiveWaveWarningUI(bool on, const glm::vec4& colour) {
    ActiveWaveWarningUI(on);
    if (engine::Text* warning = waveWarning.Get())
        warning->color = colour;
}

// Pausing keeps the scale the pulse has reached; it does not return the text to its normal size.
void WaveUISystem::PlayWaveTweenAnimation(bool play) {
    if (!waveTween.IsActive())
        return;
    if (play)
        waveTween.Play();
    else
        waveTween.Pause();
}

// Each state changes only what differs from the one before, so they rely on running in the order
// Time6, Time1, Time0, Time_0. Time1 keeps the text of Time6 and turns it red, and Time0 keeps the
// red while it swaps the text and stops the pulse. Time6 must set white again, since the last
// round ended in red.
void WaveUISystem::SetState(WaveUIStateTime state) {
    bannerState = state;
    const CommonConst& texts = CommonConst::Instance();
    switch (state) {
        case WaveUIStateTime::Time6:
            ActiveWaveWarningUI(true, kWhite);
            PlayWaveTweenAnimation(true);
            txtWaveWarningBuilder = std::string(texts.ZOMBIESARECOMING());
            break;
        case WaveUIStateTime::Time1:
            ActiveWaveWarningUI(true, kRed);
            break;
        case WaveUIStateTime::Time0:
            PlayWaveTweenAnimation(false);
            txtWaveWarningBuilder = std::string(texts.KILLALLZOMBIES());
            break;
        case WaveUIStateTime::Time_0:
            ActiveWaveWarningUI(false);
            break;
    }
    // The stored text is written in every state, including those that did not change it.
    SetWaveWarningText(txtWaveWarningBuilder);
}

// Counted from the first frame after the start, the white warning shows at 0 seconds, turns red at
// 5, changes its text at 6 and is hidden at 7.
engine::Routine WaveUISystem::CountdownCoroutine() {
    co_await engine::NextFrame();  // one frame
    SetState(WaveUIStateTime::Time6);
    co_await engine::Wait(5);
    SetState(WaveUIStateTime::Time1);
    co_await engine::Wait(1);
    SetState(WaveUIStateTime::Time0);
    co_await engine::Wait(1);
    SetState(WaveUIStateTime::Time_0);
    // An empty handle tells OnStartNewStage and OnDisable that there is no countdown left to stop.
    countdownCoroutine = {};
}

}  // namespace game
