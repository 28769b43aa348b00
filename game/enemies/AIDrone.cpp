/*
 * Flies a drone between random spots around its owner and leaves it in place while a target is
 * detected. Update runs detection first; the detection events switch aiState, and UpdateState then
 * calls Fly or the empty Attack. Awake has to find the detection module before OnEnable can
 * subscribe to it. The spot, the rest time and the heading are kept in fields, so one trip spans
 * many frames.
 */
#include "game/enemies/AIDrone.h"

#include <algorithm>
#include <glm/gtx/norm.hpp>

#include "engine/anim/Renderer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/math/Math.h"
#include "game/combat/PlayerStateMachine.h"

namespace game {

void AIDrone::Awake() {
    controller = GetComponent<engine::CharacterController>();
    m_DetectionModule = GetComponent<DetectionModule>();
    target = transform().position();
    if (controller)
        controller->hit.Add(this, &AIDrone::OnHit);
}

void AIDrone::Init() {
    // A reused drone would otherwise head for the spot of its earlier life. With its own position
    // as target, the next Fly finds the spot reached and picks a new one.
    target = transform().position();
    aiState = AIState::Patrol;
}

void AIDrone::Start() {
    // The capsule wraps the first drawn part of the drone.
    engine::Renderer* shape = nullptr;
    // shape is assigned inside the condition, so it ends up null when no child has a Renderer.
    for (engine::Transform* child : transform().children()) {
        if ((shape = child->gameObject().GetComponent<engine::Renderer>()) != nullptr)
            break;
    }
    if (shape != nullptr && controller) {
        const float height = shape->size.y * shape->transform().lossyScale().y;
        // Raising the centre by half the height puts the capsule's lower end at the object's
        // origin.
        controller->center = glm::vec3(0, height * 0.5f, 0);
        controller->height = height;
        if (controller->stepOffset > height)
            controller->stepOffset = height * glm::length(transform().lossyScale());
    }
    // Replaces an owner registered before Start; without a soldier the earlier owner stays.
    if (PlayerStateMachine* soldier = PlayerStateMachine::Instance())
        owner = &soldier->gameObject();
}

void AIDrone::OnEnable() {
    // Subscribed once for the drone's life: a pooled drone keeps its listeners.
    if (m_DetectionModule && !m_subscribed) {
        m_DetectionModule->onDetectedTarget.Add(this, &AIDrone::OnDetected);
        m_DetectionModule->onLostTarget.Add(this, &AIDrone::OnLost);
        m_subscribed = true;
    }
}

void AIDrone::Update() {
    if (m_DetectionModule)
        m_DetectionModule->HandleTargetDetection();
    UpdateState();
}

void AIDrone::UpdateState() {
    if (aiState == AIState::Patrol)
        Fly();
    else
        Attack();
}

void AIDrone::Fly() {
    const double now = engine::GameTime().time();
    if (owner && glm::distance2(target, owner->transform().position()) >=
                     maxDistanceFromOwner * maxDistanceFromOwner) {
        FindNewPositionAroundOwner();
        // Must follow the call above, which has just set a rest. Overriding it lets the drone set
        // off at once after an owner who has moved away.
        nextMoveTime = now;
    }
    UpdateSpeed();
    if (nextMoveTime > now)
        return;
    // Height is left out because MoveToTarget does not change it, while the spot lies 5 to 10
    // metres above the owner. Measured in full, the distance might never drop below the limit.
    glm::vec3 level = transform().position();
    level.y = target.y;
    if (glm::distance2(target, level) < squaredStoppingDistance)
        FindNewPositionAroundOwner();
    else
        MoveToTarget();
}

void AIDrone::UpdateSpeed() {
    if (!owner) {
        speed = 10;
        return;
    }
    // Speed grows with the squared distance: 5 metres gives 25 / 5 + 2 = 7, and the cap of 20
    // applies from about 9.5 metres.
    speed = std::min(glm::distance2(transform().position(), owner->transform().position()) / 5.0f + 2.0f,
                     kMaxSpeed);
}

void AIDrone::FindNewPositionAroundOwner() {
    engine::Random& random = engine::GameRandom();
    nextMoveTime = engine::GameTime().time() + random.Range(minRestTime, maxRestTime);
    const glm::vec2 circle = random.InsideUnitCircle();
    glm::vec3 direction = engine::math::SafeNormalize(glm::vec3(circle.x, 0, circle.y));
    if (random.Range(0, 2) == 0)
        direction = -direction;
    const glm::vec3 around = owner ? owner->transform().position() : transform().position();
    // With the default settings a spot is at most 25 metres across and 10 up, about 26.9 in all.
    // That is below maxDistanceFromOwner, 30, so Fly does not reject a fresh spot at once; keep
    // this margin when changing either value.
    target = around + direction * randomRadius;
    target.y = around.y + random.Range(5.0f, 10.0f);
    glm::vec3 heading = target - transform().position();
    heading.y = 0;
    // A zero heading cannot be normalized, so the previous rotation is kept.
    if (glm::length(heading) > 0)
        targetRotation = engine::math::LookRotation(glm::normalize(heading));
}

void AIDrone::MoveToTarget() {
    const float dt = engine::GameTime().deltaTime();
    const glm::vec3 here = transform().position();
    glm::vec3 step = engine::math::MoveTowards(here, target, speed * dt) - here;
    step.y = 0;
    if (controller && controller->isActiveAndEnabled())
        controller->Move(step);
    else
        transform().SetPosition(here + step);
    transform().SetRotation(
        engine::math::RotateTowards(transform().rotation(), targetRotation, rotationSpeed * dt));
}

void AIDrone::OnHit(const engine::ControllerColliderHit& hit) {
    // A contact at or above the drone's origin ends the trip, as the drone's own position becomes
    // the target and Fly then picks another spot. Lower contacts are ignored.
    if (hit.point.y >= transform().position().y)
        target = transform().position();
}

}  // namespace game
