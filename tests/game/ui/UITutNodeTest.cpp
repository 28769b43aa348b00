/*
 * Checks that a world marker hides its text and arrow while the soldier is inside its trigger and
 * turns with the camera. The enter and exit callbacks are called by hand, so no physics step is
 * involved and the order of contacts is exact. The soldier has two colliders, and the marker may
 * return only after both have left.
 */
#include "game/ui/UITutNode.h"

#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiWorld.h"
#include "engine/anim/Camera.h"
#include "engine/physics/Collider.h"

namespace {

class UITutNodeTest : public ui_testing::UiWorld {
protected:
    void SetUp() override {
        UiWorld::SetUp();
        engine::GameObject* camera = Make("Main Camera", {0, 12, -12});
        camera->SetTag("MainCamera");
        // The camera is tilted by 55 degrees so that a marker that never turned would fail the
        // rotation check.
        camera->transform().SetRotation(glm::angleAxis(glm::radians(55.0f), glm::vec3(1, 0, 0)));
        camera->AddComponent<engine::Camera>();

        engine::GameObject* marker = Make("TutNode", {0, 1.5f, 0});
        text = scene->CreateGameObject("Label", &marker->transform())->AddComponent<engine::Text>();
        image = scene->CreateGameObject("Arrow", &marker->transform())->AddComponent<engine::Image>();
        node = marker->AddComponent<game::UITutNode>();
        node->m_Text.Set(text);
        node->image.Set(image);

        engine::GameObject* soldier = Make("Soldier");
        soldier->SetTag("Player");
        body = soldier->AddComponent<engine::CapsuleCollider>();
        // This collider sits on a child that carries no tag, so it counts as the soldier only if
        // the marker looks up to its parent.
        vision =
            scene->CreateGameObject("Vision", &soldier->transform())->AddComponent<engine::SphereCollider>();
        stranger = Make("Zombie")->AddComponent<engine::SphereCollider>();
    }

    game::UITutNode* node = nullptr;
    engine::Text* text = nullptr;
    engine::Image* image = nullptr;
    engine::Collider* body = nullptr;
    engine::Collider* vision = nullptr;
    engine::Collider* stranger = nullptr;
};

TEST_F(UITutNodeTest, TheMarkerStepsAsideWhileTheSoldierIsInsideAndFacesTheCamera) {
    Frames(1);
    // The dot product of two unit quaternions is 1 when they hold the same rotation.
    EXPECT_NEAR(glm::dot(node->transform().rotation(), engine::Camera::Main()->transform().rotation()), 1.0f,
                1e-5f);

    node->OnTriggerEnter(*stranger);
    EXPECT_TRUE(text->enabled()) << "only the soldier moves it";
    node->OnTriggerEnter(*body);
    node->OnTriggerEnter(*vision);  // a collider of a child of the soldier counts as his
    EXPECT_FALSE(text->enabled());
    EXPECT_FALSE(image->enabled());
    node->OnTriggerExit(*body);
    EXPECT_FALSE(text->enabled()) << "part of him is still inside";
    // A stranger's exit must not be taken for the soldier's last one, or the marker would return
    // too early.
    node->OnTriggerExit(*stranger);
    node->OnTriggerExit(*vision);
    EXPECT_TRUE(text->enabled());
    EXPECT_TRUE(image->enabled());
    // If this exit took a count of colliders down to -1, the next enter would only bring it to 0
    // and the text would stay visible.
    node->OnTriggerExit(*vision);  // an unmatched exit changes nothing
    node->OnTriggerEnter(*body);
    EXPECT_FALSE(text->enabled());
}

}  // namespace
