/*
 * Tracks emission and particle life on a clock that Update advances. No particles are stored:
 * m_particlesUntil holds the moment the last one dies, and each emitting frame pushes it on by
 * startLifetime.
 */
#include "engine/anim/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "engine/core/Engine.h"

namespace engine {

void ParticleEffect::Play() {
    if (m_emitting)
        return;
    m_emitting = true;
    m_finishing = false;
    m_cycleTime = 0;
}

void ParticleEffect::Stop() {
    if (!m_emitting) {
        // Stopping an effect that already ended by itself makes isPlaying false, though its
        // particles live on.
        m_finishing = false;
        return;
    }
    m_emitting = false;
    m_finishing = false;
    m_particlesUntil = m_clock + std::max(0.0f, startLifetime);
}

void ParticleEffect::Clear() {
    m_particlesUntil = m_clock;
}

void ParticleEffect::OnEnable() {
    if (playOnAwake)
        Play();
}

void ParticleEffect::Update() {
    const float dt = GameTime().deltaTime();
    m_clock += dt;
    if (!m_emitting)
        return;
    m_cycleTime += dt;
    const float length = std::max(duration, 1e-4f);
    if (m_cycleTime >= length) {
        if (loop) {
            m_cycleTime = std::fmod(m_cycleTime, length);
        } else {
            m_emitting = false;
            // With duration 1, lifetime 2 and a cycle time of 1.25 at clock 5, emission ended at
            // 4.75, so particles last until 6.75.
            m_finishing = true;
            // The last particle left as the cycle ended.
            m_particlesUntil = m_clock - (m_cycleTime - length) + std::max(0.0f, startLifetime);
            m_cycleTime = length;
            return;
        }
    }
    m_particlesUntil = m_clock + std::max(0.0f, startLifetime);
}

}  // namespace engine
