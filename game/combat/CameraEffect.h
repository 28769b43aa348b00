#pragma once
// CameraEffect: the level camera's answer to combat. A hurt soldier flashes the screen red, an
// explosion that reaches him shakes the camera, and a won level slowly zooms in on him. It sits on
// the camera rig's object and listens only while active.
#include <nlohmann/json.hpp>

#include "engine/anim/VirtualCamera.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"

namespace game {

class LevelWinEvent;
class PlayerDamagedEvent;
class PlayerVibratedEvent;

struct CameraEffectConfig {
    // Shake: noise amplitude in metres and how long it lasts at full strength, seconds.
    float _intensity = 0.4f;
    float _time = 0.3f;
    // Full-screen red image whose alpha flashes on hurt.
    engine::SceneRef<engine::Image> _bloodOverlay;
    // Seconds of the hurt flash; the fade value travels with it but does not shape the flash.
    float _appearDuration = 0.4f;
    float _fadeDuration = 0.4f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CameraEffectConfig, _intensity, _time, _bloodOverlay,
                                                _appearDuration, _fadeDuration)
};

class CameraEffect final : public engine::Component, public CameraEffectConfig {
public:
    using Config = CameraEffectConfig;

    // Remaining and total seconds of the running shake (<= 0: idle).
    float shakeTimer = 0.0f;
    float shakeTimerTotal = 0.0f;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
    void OnDisable() override;

    void ShakeCamera(float intensity, float time);
    void HurtEffect(float appearDuration, float fadeDuration);
    engine::Routine ZoomInToPlayer();

private:
    void OnLevelWin(LevelWinEvent& evt);
    void OnPlayerDamaged(PlayerDamagedEvent& evt);
    void OnPlayerVibrated(PlayerVibratedEvent& evt);
    engine::Routine Flash(float duration);

    // The rig on the same object.
    engine::Ref<engine::VirtualCamera> m_camera;
};

}  // namespace game
