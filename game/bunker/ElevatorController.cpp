/*
 * Moves a platform between stops. The field index names the stop it is heading for: arrival clears
 * canMove and picks the next stop, and the player entering the trigger sets canMove again.
 */
#include "game/bunker/ElevatorController.h"

#include <glm/glm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"

namespace game {

void ElevatorController::Start() {
    if (startPoint < 0 || startPoint >= static_cast<int>(points.size()) || !points[startPoint]) {
        engine::log::Error("ElevatorController '{}': start point {} is not one of its {} stops",
                           gameObject().Name(), startPoint, points.size());
        SetEnabled(false);
        return;
    }
    transform().SetPosition(points[startPoint]->position());
    // The platform already stands at this stop, so the first Update counts as an arrival and moves
    // index on, from 0 to 1 for example.
    index = startPoint;
}

void ElevatorController::Update() {
    const int count = static_cast<int>(points.size());
    if (count < 2 || index < 0 || index >= count || !points[index])
        return;
    const glm::vec3 stop = points[index]->position();
    if (glm::distance(transform().position(), stop) < kArriveDistance) {
        canMove = false;
        // With three stops, arriving at 2 sets reverse and gives 1; arriving at 1 then gives 0.
        if (index == count - 1) {
            reverse = true;
            index -= 1;
        } else if (index == 0) {
            reverse = false;
            index = 1;
        } else {
            index += reverse ? -1 : 1;
        }
    } else if (canMove) {
        const glm::vec3 from = transform().position();
        const glm::vec3 to = engine::math::MoveTowards(from, stop, speed * engine::GameTime().deltaTime());
        transform().SetPosition(to);
        // The rider gets the platform's actual step, so his offset holds even when the last step
        // is cut short.
        if (m_rider)
            m_rider->transform().SetPosition(m_rider->transform().position() + (to - from));
    }
}

void ElevatorController::OnTriggerEnter(engine::Collider& other) {
    if (other.gameObject().CompareTag("Player")) {
        canMove = true;
        m_rider = &other.gameObject();
    }
}

void ElevatorController::OnTriggerExit(engine::Collider& other) {
    // Another collider leaving must not drop the current rider.
    if (m_rider.Get() == &other.gameObject())
        m_rider.Reset();
}

}  // namespace game
