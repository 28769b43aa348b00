/*
 * Turns three combat events into timed changes of a virtual camera and an overlay image. The
 * handlers are registered while the component is enabled, and each hands over to a shake, a flash
 * or a zoom. The shake is shared state that Update counts down, so a new one replaces the one
 * running. Flash and zoom are routines with clocks of their own and can overlap with it. The
 * camera is looked up once in Awake and tested before use, so the flash still works without one.
 */
#include "game/combat/CameraEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"

namespace game {

void CameraEffect::Awake() {
    m_camera = GetComponent<engine::VirtualCamera>();
    if (!m_camera)
        engine::log::Warning("CameraEffect on '{}' has no VirtualCamera beside it: no shake or zoom",
                             gameObject().Name());
}

void CameraEffect::OnEnable() {
    EventManager::AddListener(this, &CameraEffect::OnLevelWin);
    EventManager::AddListener(this, &CameraEffect::OnPlayerDamaged);
    EventManager::AddListener(this, &CameraEffect::OnPlayerVibrated);
}

void CameraEffect::OnDisable() {
    EventManager::RemoveListener(this, &CameraEffect::OnLevelWin);
    EventManager::RemoveListener(this, &CameraEffect::OnPlayerDamaged);
    EventManager::RemoveListener(this, &CameraEffect::OnPlayerVibrated);
}

void CameraEffect::OnLevelWin(LevelWinEvent& /*evt*/) {
    StartRoutine(ZoomInToPlayer());
}

void CameraEffect::OnPlayerDamaged(PlayerDamagedEvent& /*evt*/) {
    HurtEffect(_appearDuration, _fadeDuration);
}

void CameraEffect::OnPlayerVibrated(PlayerVibratedEvent& /*evt*/) {
    ShakeCamera(_intensity, _time);
}

void CameraEffect::ShakeCamera(float intensity, float time) {
    if (m_camera)
        m_camera->noiseAmplitude = intensity;
    // Both timers restart in full, so a shake that arrives with 0.1 of 0.3 seconds left lasts
    // another 0.3 from now.
    shakeTimer = time;
    shakeTimerTotal = time;
}

void CameraEffect::Update() {
    if (shakeTimer <= 0.0f)
        return;
    shakeTimer -= engine::GameTime().deltaTime();
    if (shakeTimer <= 0.0f && m_camera) {
        // The fraction is 1 or more here, so the shake stops at once rather than fading.
        const float fraction = shakeTimerTotal > 0.0f ? 1.0f - shakeTimer / shakeTimerTotal : 1.0f;
        // std::lerp extrapolates past 1, so the clamp keeps the amplitude from going negative.
        // With 0.01 s left and a 0.03 s frame the timer lands on -0.02; of 0.3 s in total that
        // gives a fraction of about 1.07.
        m_camera->noiseAmplitude = std::lerp(_intensity, 0.0f, std::min(fraction, 1.0f));
    }
}

void CameraEffect::HurtEffect(float appearDuration, float /*fadeDuration*/) {
    if (_bloodOverlay.Get())
        StartRoutine(Flash(appearDuration));
}

// Alpha runs from 1 down to 0 over the duration; overlapping flashes each write it in turn.
engine::Routine CameraEffect::Flash(float duration) {
    float t = 0.0f;
    while (true) {
        // Fetched again each frame because the image may go away while the routine waits; the
        // flash then just ends.
        engine::Image* overlay = _bloodOverlay.Get();
        if (!overlay)
            co_return;
        // A zero or negative duration adds a whole 1, which avoids the division and ends the flash
        // in its first pass. At 0.4 s and 0.02 s frames each step is 0.05, so the first alpha
        // written is 0.95.
        t += duration > 0.0f ? engine::GameTime().deltaTime() / duration : 1.0f;
        if (t >= 1.0f) {
            overlay->SetAlpha(0.0f);
            co_return;
        }
        overlay->SetAlpha(std::abs(1.0f - t));
        co_await engine::NextFrame();
    }
}

engine::Routine CameraEffect::ZoomInToPlayer() {
    if (!m_camera)
        co_return;
    // Both ends are fixed before the loop, for example 60 to 30. Reading the field of view inside
    // the loop would start each step from an already narrowed view.
    const float from = m_camera->fieldOfView;
    const float to = from * 0.5f;
    constexpr float kDuration = 2.0f;
    float elapsed = 0.0f;
    while (elapsed < kDuration) {
        elapsed += engine::GameTime().deltaTime();
        if (engine::VirtualCamera* camera = m_camera.Get())
            camera->fieldOfView = std::lerp(from, to, std::min(elapsed / kDuration, 1.0f));
        co_await engine::NextFrame();
    }
}

}  // namespace game
