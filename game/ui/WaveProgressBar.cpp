/*
 * Turns wave and spawn events into a fill level, and keeps the count of living zombies.
 * OnInitLevel must set the number of waves before OnStartProgressBar derives the segment width and
 * places the markers. OnSpawningZombies then gives the size of a wave, and UpdateProgressBar moves
 * the fill as its zombies appear. Deaths change only the count, not the fill.
 */
#include "game/ui/WaveProgressBar.h"

#include "engine/ui/RectTransform.h"

#include <algorithm>
#include <string>
#include <vector>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace game {

void WaveProgressBar::OnInitLevel(InitLevelEvent& evt) {
    totalWaves = evt.wavesCount;
    SetZombiesTotal(0);
    SetFill(0);
}

void WaveProgressBar::OnStartProgressBar() {
    wavePointSpacing = totalWaves > 0 ? 1.0f / static_cast<float>(totalWaves) : 0.0f;
    index = 0;
    currProgress = 0;
    engine::Image* bar = progressBar.Get();
    if (bar == nullptr)
        return;
    engine::Transform& parent = bar->transform();
    // A copy of the list, so the loop does not walk the live children while their objects are
    // being destroyed.
    const std::vector<engine::Transform*> old = parent.children();
    for (engine::Transform* child : old)
        engine::Destroy(&child->gameObject());
    std::shared_ptr<const engine::Template> marker = zombieWavePointPrefab.Get();
    if (!marker)
        return;
    // Marker i closes segment i: it sits at (i + 1) / totalWaves along the bar.
    for (int i = 0; i < totalWaves; ++i) {
        engine::GameObject* made = engine::Assets().Instantiate(*marker, &parent);
        if (auto* rect = made ? made->GetComponent<engine::RectTransform>() : nullptr) {
            // Four waves give 0.25, 0.5, 0.75 and 1.
            const float x = static_cast<float>(i + 1) / static_cast<float>(totalWaves);
            rect->anchorMin = rect->anchorMax = glm::vec2(x, 0.5f);
            // The right edge sits on the boundary, so the last marker does not stick out past the
            // end of the bar.
            rect->pivot = glm::vec2(1.0f, 0.5f);
        }
    }
}

void WaveProgressBar::OnSpawningZombies(StartSpawnEnemyEvent& evt) {
    // Both start equal, but only zombiesTotal falls with deaths; zombiesTotalProgress stays as the
    // divisor for the spawn share.
    zombiesTotal = zombiesTotalProgress = evt.enemiesTotal;
    SetZombiesTotal(zombiesTotal);
}

void WaveProgressBar::OnZombieDeath() {
    --zombiesTotal;
    SetZombiesTotal(zombiesTotal);
}

void WaveProgressBar::UpdateProgressBar(EnemySpawnEvent& evt) {
    // A spawn with no queued wave (a zombie placed by hand) moves nothing.
    float f = zombiesTotalProgress > 0 ? wavePointSpacing * (static_cast<float>(evt.enemiesSpawned) /
                                                             static_cast<float>(zombiesTotalProgress))
                                       : 0.0f;
    currProgress = f;
    // The exact comparison holds because n / n is exactly 1, which leaves the spacing unchanged.
    // With 4 waves, index 1 and 10 zombies, 4 spawned give 0.1 + 0.25 = 0.35; all 10 raise index
    // to 2 and give 0 + 0.5.
    if (zombiesTotalProgress > 0 && f == wavePointSpacing) {
        // The wave's last zombie has spawned: the next wave fills the next segment.
        currProgress = 0;
        ++index;
        f = 0;
    }
    targetFillAmount = f + wavePointSpacing * static_cast<float>(index);
    // Two routines would write the fill in turn, so the old one is stopped first.
    if (fillTransitionCoroutine)
        StopRoutine(fillTransitionCoroutine);
    fillTransitionCoroutine = {};
    if (gameObject().activeInHierarchy())
        fillTransitionCoroutine = StartRoutine(UpdateFillAmountSmoothly(targetFillAmount));
    else
        SetFill(targetFillAmount);
}

void WaveProgressBar::SetZombiesTotal(int quantity) {
    if (engine::Text* text = zombieCount.Get())
        text->SetText(std::to_string(quantity));
}

float WaveProgressBar::FillAmount() const {
    engine::Image* bar = progressBar.Get();
    return bar ? bar->fillAmount : 0.0f;
}

void WaveProgressBar::SetFill(float amount) {
    if (engine::Image* bar = progressBar.Get())
        bar->SetFillAmount(amount);
}

// Starts from the fill on screen, so a new target continues without a jump. From 0.25 to 0.35 over
// 0.5 seconds, the fill is 0.30 after 0.25 seconds. A duration of 0 reaches the target in the
// first pass.
engine::Routine WaveProgressBar::UpdateFillAmountSmoothly(float target) {
    const float start = FillAmount();
    float elapsed = 0;
    for (;;) {
        elapsed += engine::GameTime().deltaTime();
        const float t = transitionDuration > 0 ? std::min(elapsed / transitionDuration, 1.0f) : 1.0f;
        SetFill(start + (target - start) * t);
        if (elapsed >= transitionDuration)
            break;
        co_await engine::NextFrame();
    }
    SetFill(target);
    fillTransitionCoroutine = {};
}

}  // namespace game
