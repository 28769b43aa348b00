#pragma once
// Turns its object every frame to face the same way as the main camera (labels over the world).
#include "engine/anim/Camera.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace game {

class UIBillboarding final : public engine::Component {
public:
    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;
};

}  // namespace game
