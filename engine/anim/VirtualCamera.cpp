#include "engine/anim/VirtualCamera.h"

#include <cmath>

#include "engine/anim/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"

namespace engine {

void VirtualCamera::OnEnable() {
    m_placed = false;
}

void VirtualCamera::RunExtensions(const std::vector<CameraExtension*>& extensions, CameraStage stage,
                                  float deltaTime) {
    for (CameraExtension* extension : extensions)
        if (extension->isActiveAndEnabled())
            extension->PostPipelineStageCallback(*this, stage, m_state, deltaTime);
}

void VirtualCamera::LateUpdate() {
    const float dt = GameTime().deltaTime();
    Transform& own = transform();
    // Looked up once for the four stages.
    const std::vector<CameraExtension*> extensions = gameObject().GetComponents<CameraExtension>();

    // Body: stand behind the target; the first update (and any after re-enabling) snaps.
    glm::vec3 position = own.position();
    if (const Transform* target = follow.Get()) {
        const glm::vec3 wanted = target->position() + followOffset;
        if (!m_placed || damping <= 0.0f)
            position = wanted;
        else
            position += (wanted - position) * (1.0f - std::exp(-dt / damping));
    }
    m_state.rawPosition = position;
    m_state.fieldOfView = fieldOfView;
    RunExtensions(extensions, CameraStage::Body, dt);
    // The rig stands where the body stage put it: the next update's damping starts from there.
    own.SetPosition(m_state.rawPosition);
    m_placed = true;

    // Aim: the rig's own rotation is the look.
    m_state.rawOrientation = own.rotation();
    RunExtensions(extensions, CameraStage::Aim, dt);

    // Noise: a smooth wobble across the view, no random draws (the game's sequence stays its own).
    if (noiseAmplitude > 0.0f) {
        const double t = GameTime().time() * noiseFrequency * 2.0 * 3.14159265358979;
        const glm::vec3 wobble{static_cast<float>(std::sin(t) * 0.7 + std::sin(t * 2.3 + 1.0) * 0.3),
                               static_cast<float>(std::sin(t * 1.3 + 2.0) * 0.7 + std::sin(t * 3.1) * 0.3),
                               0.0f};
        m_state.rawPosition += m_state.rawOrientation * (wobble * noiseAmplitude);
    }
    RunExtensions(extensions, CameraStage::Noise, dt);
    RunExtensions(extensions, CameraStage::Finalize, dt);

    if (Camera* camera = Camera::Main()) {
        camera->transform().SetPosition(m_state.rawPosition);
        camera->transform().SetRotation(m_state.rawOrientation);
        camera->fieldOfView = m_state.fieldOfView;
    }
}

}  // namespace engine
