/*
 * Turns a build node's marker to the camera and hides it while the player is close. Update checks
 * the node first and deactivates the whole object once a tower stands there, while the trigger
 * callbacks count player colliders and switch only the label and picture.
 */
#include "game/ui/UITutNode.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/Collider.h"

namespace game {

void UITutNode::Start() {
    cam = engine::Camera::Main();
}

void UITutNode::Update() {
    if (m_Node && m_Node->Tower() != nullptr) {
        gameObject().SetActive(false);
        return;
    }
    if (!cam)
        cam = engine::Camera::Main();
    if (const engine::Camera* camera = cam.Get())
        transform().SetRotation(camera->transform().rotation());
}

bool UITutNode::IsPlayer(engine::Collider& other) {
    // Climbs the parents because the collider may sit on a child of the tagged object.
    for (engine::Transform* t = &other.transform(); t != nullptr; t = t->parent()) {
        if (t->gameObject().CompareTag("Player"))
            return true;
    }
    return false;
}

void UITutNode::OnTriggerEnter(engine::Collider& other) {
    // Only the step from 0 to 1 hides the marker; a second collider just makes the count 2. Other
    // objects never reach the increment.
    if (IsPlayer(other) && m_playerColliders++ == 0)
        ShowMarker(false);
}

void UITutNode::OnTriggerExit(engine::Collider& other) {
    // The soldier carries several colliders; the marker returns when the last one has left.
    if (IsPlayer(other) && m_playerColliders > 0 && --m_playerColliders == 0)
        ShowMarker(true);
}

void UITutNode::ShowMarker(bool shown) {
    if (engine::Text* text = m_Text.Get())
        text->SetEnabled(shown);
    if (engine::Image* picture = image.Get())
        picture->SetEnabled(shown);
}

}  // namespace game
