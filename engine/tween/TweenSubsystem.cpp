#include "engine/tween/TweenSubsystem.h"

namespace engine {

TweenManager& Tweens() {
    Engine& e = Engine::Current();
    auto* sub = e.GetSubsystem<TweenSubsystem>();
    if (sub == nullptr)
        sub = &e.AddSubsystem<TweenSubsystem>();
    return sub->tweens;
}

namespace {
Ref<Object> LinkOf(Transform& t) {
    return Ref<Object>(&t.gameObject());
}
}  // namespace

Tween DoMove(Transform& t, const glm::vec3& end, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .To([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
            [ref](glm::vec3 p) {
                if (ref)
                    ref->SetPosition(p);
            },
            end, duration)
        .SetLink(LinkOf(t));
}

Tween DoLocalMove(Transform& t, const glm::vec3& end, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .To([ref] { return ref ? ref->localPosition() : glm::vec3(0.0f); },
            [ref](glm::vec3 p) {
                if (ref)
                    ref->SetLocalPosition(p);
            },
            end, duration)
        .SetLink(LinkOf(t));
}

Tween DoScale(Transform& t, const glm::vec3& end, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .To([ref] { return ref ? ref->localScale() : glm::vec3(1.0f); },
            [ref](glm::vec3 s) {
                if (ref)
                    ref->SetLocalScale(s);
            },
            end, duration)
        .SetLink(LinkOf(t));
}

Tween DoRotate(Transform& t, const glm::quat& end, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .To([ref] { return ref ? ref->rotation() : glm::quat(1, 0, 0, 0); },
            [ref](glm::quat q) {
                if (ref)
                    ref->SetRotation(q);
            },
            end, duration)
        .SetLink(LinkOf(t));
}

Tween DoJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .Jump([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
              [ref](glm::vec3 p) {
                  if (ref)
                      ref->SetPosition(p);
              },
              end, jumpPower, numJumps, duration)
        .SetLink(LinkOf(t));
}

}  // namespace engine
