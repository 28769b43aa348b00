#pragma once
// ParticleEffect: the play state of a particle burst or stream. The engine keeps only its timing
// (emission for `duration` seconds, or until stopped when looping; particles live `startLifetime`
// seconds after they are emitted); the client draws it from this state.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"

namespace engine {

struct ParticleEffectConfig {
    float duration = 1.0f;       // seconds of emission per cycle
    float startLifetime = 1.0f;  // seconds each particle lives
    bool loop = false;           // emit again each cycle until stopped
    bool playOnAwake = true;     // start when enabled
    glm::vec4 color{1.0f};       // RGBA 0..1, for the client
    float startSize = 0.2f;      // metres, for the client
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ParticleEffectConfig, duration, startLifetime, loop,
                                                playOnAwake, color, startSize)
};

class ParticleEffect final : public Component, public ParticleEffectConfig {
public:
    using Config = ParticleEffectConfig;

    // Starts emitting from the beginning (no effect while already playing).
    void Play();
    // Stops emitting; particles already out live on until their lifetime ends.
    void Stop();
    // Removes every live particle (emission, if on, goes on).
    void Clear();

    bool isEmitting() const { return m_emitting; }
    // Emitting, or finishing on its own with particles still alive; false once stopped.
    bool isPlaying() const { return m_emitting || (m_finishing && hasParticles()); }
    // Not emitting and no particle alive.
    bool isStopped() const { return !m_emitting && !hasParticles(); }
    bool hasParticles() const { return m_clock < m_particlesUntil; }
    // Seconds into the current emission cycle.
    float time() const { return m_cycleTime; }

    void OnEnable() override;
    void Update() override;

private:
    bool m_emitting = false;
    bool m_finishing = false;  // ended by itself, not by Stop
    double m_clock = 0;        // seconds of game time this effect has run
    double m_particlesUntil = 0;
    float m_cycleTime = 0;
};

}  // namespace engine
