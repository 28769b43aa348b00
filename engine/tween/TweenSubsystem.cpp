/*
 * Creates the engine's tween manager on first use and builds transform tweens on it. Each shortcut
 * gives the manager a getter and a setter that reach the transform through a Ref, then links the
 * tween to the transform's object. Move, scale and rotate share one template, while the jump uses
 * the manager's own jump builder.
 */
#include "engine/tween/TweenSubsystem.h"

namespace engine {

TweenManager& Tweens() {
    Engine& e = Engine::Current();
    auto* sub = e.GetSubsystem<TweenSubsystem>();
    // Added on demand, so callers need no set-up beyond a current engine; later calls on that
    // engine find the same subsystem.
    if (sub == nullptr)
        sub = &e.AddSubsystem<TweenSubsystem>();
    return sub->tweens;
}

namespace {
// A tween of one transform property, read and written through a Ref so a destroyed object is
// never touched, and linked to the object so the tween dies with it.
template <class V, class Get, class Set>
Tween TweenOf(Transform& t, Get get, Set set, const V& end, float duration) {
    // The lambdas outlive this call, so they copy the Ref instead of capturing `t`.
    Ref<Transform> ref = &t;
    return Tweens()
        .To([ref, get] { return ref ? get(*ref) : V{}; },
            [ref, set](V v) {
                if (ref)
                    set(*ref, v);
            },
            end, duration)
        .SetLink(Ref<Object>(&t.gameObject()));
}
}  // namespace

Tween DoMove(Transform& t, const glm::vec3& end, float duration) {
    return TweenOf<glm::vec3>(
        t, [](Transform& x) { return x.position(); }, [](Transform& x, glm::vec3 v) { x.SetPosition(v); },
        end, duration);
}

Tween DoLocalMove(Transform& t, const glm::vec3& end, float duration) {
    return TweenOf<glm::vec3>(
        t, [](Transform& x) { return x.localPosition(); },
        [](Transform& x, glm::vec3 v) { x.SetLocalPosition(v); }, end, duration);
}

Tween DoScale(Transform& t, const glm::vec3& end, float duration) {
    return TweenOf<glm::vec3>(
        t, [](Transform& x) { return x.localScale(); }, [](Transform& x, glm::vec3 v) { x.SetLocalScale(v); },
        end, duration);
}

Tween DoRotate(Transform& t, const glm::quat& end, float duration) {
    return TweenOf<glm::quat>(
        t, [](Transform& x) { return x.rotation(); }, [](Transform& x, glm::quat q) { x.SetRotation(q); },
        end, duration);
}

// Kept apart from TweenOf because Jump also takes a power and a jump count. It moves the world
// position, with the same Ref checks and link.
Tween DoJump(Transform& t, const glm::vec3& end, float jumpPower, int numJumps, float duration) {
    Ref<Transform> ref = &t;
    return Tweens()
        .Jump([ref] { return ref ? ref->position() : glm::vec3(0.0f); },
              [ref](glm::vec3 p) {
                  if (ref)
                      ref->SetPosition(p);
              },
              end, jumpPower, numJumps, duration)
        .SetLink(Ref<Object>(&t.gameObject()));
}

}  // namespace engine
