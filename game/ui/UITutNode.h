#pragma once
// A bunker tutorial marker over a build node: a label and a picture that face the same way as
// the main camera, step aside while the soldier stands in the marker's trigger volume, and go for
// good once the node carries a turret.
#include <nlohmann/json.hpp>

#include "engine/anim/Camera.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/bunker/TurretBuild.h"

namespace game {

struct UITutNodeConfig {
    engine::SceneRef<Node> m_Node;  // the build node this marker points at
    engine::SceneRef<engine::Text> m_Text;
    engine::SceneRef<engine::Image> image;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UITutNodeConfig, m_Node, m_Text, image)
};

class UITutNode final : public engine::Component, public UITutNodeConfig {
public:
    using Config = UITutNodeConfig;

    engine::Ref<engine::Camera> cam;

    void Start() override;
    void Update() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    // Whether a collider belongs to the object tagged "Player" (on it or under it).
    static bool IsPlayer(engine::Collider& other);

private:
    void ShowMarker(bool shown);
    int m_playerColliders = 0;  // the soldier's colliders inside the volume now
};

}  // namespace game
