/*
 * Checks the minimap markers and the vision cone on hand-built actors, without the game's own
 * screens. MakeActor puts together a soldier or a pooled zombie with health and a marker; the
 * tests then move, kill, switch off or turn them and read the marker's sprite and map position or
 * the radar's angle. Markers react to their actor's death and to activation, so actors are
 * assembled while inactive and switched on once their fields are set.
 */
#include <gtest/gtest.h>

#include <glm/gtc/quaternion.hpp>

#include "UiWorld.h"
#include "engine/ui/RectTransform.h"
#include "game/combat/Health.h"
#include "game/ui/MinimapIconManager.h"
#include "game/ui/RadarController.h"

namespace {

using game::MinimapIconManager;
using game::RadarController;

class MinimapTest : public ui_testing::UiWorld {
protected:
    struct Actor {
        engine::GameObject* object;
        game::Health* health;
        MinimapIconManager* icon;
    };
    // An actor with health and its minimap marker. Zombies come from a pool: they live under the
    // pool's object, which stays at the origin; the soldier stands at the scene's root.
    Actor MakeActor(const std::string& name, const std::string& tag, const glm::vec3& at) {
        // Made on first use and shared by later zombies of the same test.
        if (pool == nullptr)
            pool = Make("Pool", {0, 0, 0});
        engine::GameObject* object =
            tag == "Player" ? Make(name) : scene->CreateGameObject(name, &pool->transform());
        object->transform().SetPosition(at);
        object->SetTag(tag);
        // Inactive while it is put together, so that the marker finds the tag, colour and scale in
        // place when it is switched on.
        object->SetActive(false);
        auto* health = object->AddComponent<game::Health>();
        health->maxHealth = 10;
        auto* icon = object->AddComponent<MinimapIconManager>();
        icon->color = {1, 0, 0, 1};
        icon->scale = 4;
        object->SetActive(true);
        health->Init();
        return {object, health, icon};
    }
    static void Face(engine::GameObject& object, float yawDegrees) {
        object.transform().SetRotation(glm::angleAxis(glm::radians(yawDegrees), glm::vec3(0, 1, 0)));
    }

    engine::GameObject* pool = nullptr;
};

TEST_F(MinimapTest, MarkersFollowTheirActorsAroundTheSoldierAndWaitOnTheRim) {
    Actor soldier = MakeActor("Soldier", "Player", {0, 0, 0});
    Actor zombie = MakeActor("Zombie", "Enemy", {10, 0, 5});
    EXPECT_EQ(soldier.icon->sprite.color, MinimapIconManager::kPlayerColor);
    // The soldier's marker is drawn at twice the set scale of 4 and in the fixed player colour,
    // not the red set in MakeActor; the zombie keeps both values as given.
    EXPECT_EQ(soldier.icon->sprite.scale, 8.0f);
    EXPECT_EQ(zombie.icon->sprite.color, glm::vec4(1, 0, 0, 1));
    EXPECT_EQ(zombie.icon->sprite.scale, 4.0f);

    // (soldier, zombie, where the zombie's marker sits on a 20 m map)
    struct Case {
        glm::vec3 soldierAt, zombieAt;
        glm::vec2 onMap;
    };
    // The map position is the offset on x and z divided by the 20 m range, with height ignored:
    // (10, 5) gives (0.5, 0.25). Longer offsets are pulled back to length 1 in the same direction:
    // (-30, 40) gives (-1.5, 2), whose length is 2.5, and so (-0.6, 0.8).
    for (const Case c : {Case{{0, 0, 0}, {10, 0, 5}, {0.5f, 0.25f}},
                         {{0, 0, 0}, {-4, 3, -8}, {-0.2f, -0.4f}},
                         {{6, 0, -2}, {6, 0, 8}, {0, 0.5f}},
                         {{0, 0, 0}, {60, 0, 0}, {1, 0}},
                         {{0, 0, 0}, {-30, 0, 40}, {-0.6f, 0.8f}}}) {
        soldier.object->transform().SetPosition(c.soldierAt);
        zombie.object->transform().SetPosition(c.zombieAt);
        Frames(1);
        const glm::vec2 p = zombie.icon->MapPosition(soldier.object->transform().position(), 20.0f);
        EXPECT_NEAR(p.x, c.onMap.x, 1e-5f) << "zombie at " << c.zombieAt.x << "," << c.zombieAt.z;
        EXPECT_NEAR(p.y, c.onMap.y, 1e-5f) << "zombie at " << c.zombieAt.x << "," << c.zombieAt.z;
    }
}

TEST_F(MinimapTest, ADeadZombieLeavesTheMapAndComesBackMarkedWhenReused) {
    Actor zombie = MakeActor("Zombie", "Enemy", {3, 0, 3});
    zombie.health->Kill();
    EXPECT_EQ(zombie.icon->sprite.color.a, 0.0f);

    zombie.object->SetActive(false);  // back to the pool
    EXPECT_EQ(zombie.icon->sprite.color.a, 0.0f);
    zombie.object->SetActive(true);
    // Activation alone brings the colour back, before the health is refilled.
    EXPECT_EQ(zombie.icon->sprite.color, glm::vec4(1, 0, 0, 1));
    zombie.health->Init();
    // The actor needs Init first, since it died before going back to the pool. This second death
    // shows that the marker hears it again.
    zombie.health->Kill();
    EXPECT_EQ(zombie.icon->sprite.color.a, 0.0f) << "listening again after the reuse";
}

TEST_F(MinimapTest, AnInactiveMarkerNoLongerHearsItsActorsDeath) {
    Actor zombie = MakeActor("Zombie", "Enemy", {3, 0, 3});
    // Switches off just the marker component; the object and its health stay active, so the death
    // does take place.
    zombie.icon->SetEnabled(false);
    // Green is neither the marker's own red nor transparent, so both a repaint and a hiding would
    // show.
    zombie.icon->sprite.color = {0, 1, 0, 1};
    zombie.health->Kill();
    EXPECT_EQ(zombie.icon->sprite.color, glm::vec4(0, 1, 0, 1));
}

TEST_F(MinimapTest, TheConeTurnsToMinusTheSoldiersHeading) {
    Actor soldier = MakeActor("Soldier", "Player", {0, 0, 0});
    engine::GameObject* map = Make("Minimap");
    // The cone has to be assigned before the radar is switched on.
    map->SetActive(false);
    map->AddComponent<engine::RectTransform>();
    auto* radar = map->AddComponent<RadarController>();
    auto* cone = scene->CreateGameObject("Cone", &map->transform())->AddComponent<engine::RectTransform>();
    radar->PlayerVisionRadar.Set(cone);
    map->SetActive(true);

    // (yaw of the soldier about world up, the cone's turn about the screen axis)
    struct Case {
        float yaw, cone;
    };
    for (const Case c : {Case{0, 0}, {90, -90}, {-90, 90}, {45, -45}, {135, -135}, {180, -180}}) {
        Face(*soldier.object, c.yaw);
        Frames(1);
        // The remainder compares angles up to whole turns, so 180 and -180 count as equal.
        EXPECT_NEAR(std::remainder(radar->ConeAngle() - c.cone, 360.0f), 0.0f, 1e-3f) << "yaw " << c.yaw;
        // The cone's own rotation: about z only, by that angle.
        const glm::quat q = cone->transform().localRotation();
        // Turning about z by an angle a takes up to (-sin a, cos a, 0). For a soldier at yaw 90
        // the cone turns by -90 and points along +x, to the right on the map.
        const glm::vec3 up = q * glm::vec3(0, 1, 0);
        EXPECT_NEAR(up.x, -std::sin(glm::radians(c.cone)), 1e-4f) << "yaw " << c.yaw;
        EXPECT_NEAR(up.y, std::cos(glm::radians(c.cone)), 1e-4f) << "yaw " << c.yaw;
        EXPECT_NEAR(up.z, 0.0f, 1e-5f);
    }
    // The test never hands the soldier to the radar, which has to find it by itself.
    EXPECT_EQ(radar->Player(), soldier.object);
}

}  // namespace
