/*
 * Tests build objects through the fixture's helpers, attach an event log to those they want to
 * watch, advance the world by a number of steps and then read the log. Events reach the log
 * through the component callbacks, which turn each into a line of kind and other object's name.
 * Collision events also keep their full data for checks on normals and contacts. Set colliders up
 * before stepping, as the helpers fill in their fields after adding the component.
 */
#pragma once
// A scene with a physics world, driven one fixed step per frame, and a component that records
// the physics events its object receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/Layers.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/Rigidbody.h"

namespace physics_test {

class EventLog : public engine::Component {
public:
    std::vector<std::string> events;
    // Holds collision events only, so its indices do not match those of events once triggers are
    // recorded too.
    std::vector<engine::Collision> collisions;

    void OnTriggerEnter(engine::Collider& other) override { Add("TriggerEnter", other); }
    void OnTriggerStay(engine::Collider& other) override { Add("TriggerStay", other); }
    void OnTriggerExit(engine::Collider& other) override { Add("TriggerExit", other); }
    void OnCollisionEnter(const engine::Collision& c) override { AddCollision("CollisionEnter", c); }
    void OnCollisionStay(const engine::Collision& c) override { AddCollision("CollisionStay", c); }
    void OnCollisionExit(const engine::Collision& c) override { AddCollision("CollisionExit", c); }

    // Compares the whole text, so both kind and name must match, as in "TriggerEnter Bullet".
    int Count(const std::string& event) const {
        int n = 0;
        for (const auto& e : events)
            n += e == event ? 1 : 0;
        return n;
    }
    // The events with consecutive repeats folded: "TriggerStay B" x 30 reads once.
    std::vector<std::string> Folded() const {
        std::vector<std::string> out;
        for (const auto& e : events) {
            // Compares with the last kept entry only, so an event that returns after a different
            // one is listed again: A A B A gives A B A.
            if (out.empty() || out.back() != e)
                out.push_back(e);
        }
        return out;
    }

private:
    void Add(const char* what, engine::Collider& other) {
        events.push_back(std::string(what) + " " + other.gameObject().Name());
    }
    void AddCollision(const char* what, const engine::Collision& c) {
        events.push_back(std::string(what) + " " + c.collider->gameObject().Name());
        collisions.push_back(c);
    }
};

class PhysicsTest : public ::testing::Test {
protected:
    static constexpr double kStep = 0.02;  // one frame = one fixed step

    // Layer names outlive the fixture's engine, so names set by one test would otherwise leak into
    // the next.
    ~PhysicsTest() override { engine::Layers::ResetToDefaults(); }

    engine::GameObject* Make(const std::string& name, const glm::vec3& position) {
        engine::GameObject* go = scene.CreateGameObject(name);
        go->transform().SetPosition(position);
        return go;
    }
    engine::SphereCollider* Sphere(const std::string& name, const glm::vec3& position, float radius,
                                   bool trigger = false) {
        auto* c = Make(name, position)->AddComponent<engine::SphereCollider>();
        c->radius = radius;
        c->isTrigger = trigger;
        return c;
    }
    engine::BoxCollider* Box(const std::string& name, const glm::vec3& position, const glm::vec3& size,
                             bool trigger = false) {
        // The position is the centre and the size the full extent: height 1 at y = -0.5 puts the
        // top at 0.
        auto* c = Make(name, position)->AddComponent<engine::BoxCollider>();
        c->size = size;
        c->isTrigger = trigger;
        return c;
    }
    engine::Rigidbody* Kinematic(engine::Collider* c) {
        auto* rb = c->gameObject().AddComponent<engine::Rigidbody>();
        rb->isKinematic = true;
        return rb;
    }
    void Steps(int n) { engine.RunFrames(n, kStep); }

    // Members initialise in declaration order, and the scene is created from this engine, so it
    // must stay first.
    engine::Engine engine;
    engine::Scene& scene = engine.scenes().CreateScene("physics");
    engine::PhysicsWorld& world = engine::PhysicsWorld::Get();
};

}  // namespace physics_test
