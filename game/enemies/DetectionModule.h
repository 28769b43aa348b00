#pragma once
// The nearest-target finder of soldier zombies, towers and drones. Its owner runs one detection
// cycle per frame with HandleTargetDetection(); the module reports through three callbacks:
//   onDetectedTarget  the first cycle a target is known after none was (even if it is already in
//                     attack range: attack is reported from the next cycle on);
//   onLostTarget      the first cycle no target is known after one was;
//   onAttack          every later cycle in which the known target is within AttackRange.
// Switching from one target to another without a gap reports neither loss nor detection.
//
// Candidates are the living hittable objects on HittableLayer (a component implementing IHittable,
// listed in the HittableRegistry) that stand strictly within DetectionRange. They are kept in the
// order they first came into range, so of two at the same distance the one that arrived first
// wins. A cycle visits only the hittables of HittableLayer, so its cost does not grow with the
// crowd on other layers.
#include <limits>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Signal.h"
#include "game/core/LayerMask.h"

namespace game {

struct DetectionModuleConfig {
    // Layers of the objects that can be targeted (all by default).
    LayerMask HittableLayer;
    // Metres from the module's position; a target must be strictly nearer than this.
    float DetectionRange = 20.0f;
    // Metres; a known target at most this far away is attacked.
    float AttackRange = 0.0f;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(DetectionModuleConfig, HittableLayer, DetectionRange,
                                                AttackRange)
};

class DetectionModule : public engine::Component, public DetectionModuleConfig {
public:
    using Config = DetectionModuleConfig;

    // ----- callbacks (listeners run in order of subscription) -----
    engine::Signal<> onDetectedTarget;
    engine::Signal<> onLostTarget;
    engine::Signal<> onAttack;

    // ----- run-time state -----
    engine::Ref<engine::GameObject> KnownDetectedTarget;
    bool IsTargetInAttackRange = false;
    bool IsSeeingTarget = false;
    bool HadKnownTarget = false;
    // Game time of the last cycle that saw a target.
    float TimeLastSeenTarget = std::numeric_limits<float>::max();
    float sqrDetectionRange = 0.0f;
    // Hittable components in range, in the order they came into range.
    std::vector<engine::Ref<engine::Component>> actorInRange;

    void Start() override;

    // One detection cycle.
    virtual void HandleTargetDetection();

protected:
    virtual void OnLostTarget();
    virtual void OnDetect();
    virtual void OnAttack();

private:
    // Brings actorInRange up to date with the hittables within range now.
    void RefreshActorsInRange();
    void FindClosestOtherActor();

    // Scratch lists of one cycle, kept to spare an allocation per frame; empty between cycles.
    std::vector<engine::Component*> m_present;
    std::vector<engine::Component*> m_known;
};

}  // namespace game
