/*
 * Copies the main camera's rotation to its object each frame, looking the camera up again while
 * none is held.
 */
#include "game/ui/UIBillboarding.h"

#include "engine/core/Transform.h"

namespace game {

void UIBillboarding::Start() {
    cam = engine::Camera::Main();
}

void UIBillboarding::Update() {
    if (!cam)
        cam = engine::Camera::Main();
    if (const engine::Camera* camera = cam.Get())
        transform().SetRotation(camera->transform().rotation());
}

}  // namespace game
