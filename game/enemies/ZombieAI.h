#pragma once
// What the six zombie kinds share: the cached parts of the zombie's own object, the activation and
// deactivation steps (registry, colliders, body, status receivers, off-screen marker, death
// handler), the turn towards the soldier, the inert body at death and the death clip that returns
// the zombie to the pool when it ends. Each kind adds its own configuration, state enum and rules.
//
// Configuration is layered the same way: every kind's configuration holds the walking speeds
// (MobileAIConfig); the five kinds that play a death clip add ZombieDeathConfig, and the three that
// hurt by touch ContactZombieConfig on top of it. Each layer reads and writes its own fields (all
// from the one flat configuration object of the kind), so a kind's configuration names only the
// fields it adds, and a field shared by several kinds is declared once, in its layer.
#include <vector>

#include "engine/anim/Animator.h"
#include "engine/assets/DerivedConfig.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "game/core/LayerMask.h"
#include "game/enemies/AIManager.h"
#include "game/enemies/DropItemModule.h"
#include "game/enemies/IEnemy.h"
#include "game/enemies/MobileAI.h"
#include "game/enemies/OffScreenIndicator.h"

namespace game {

class Damageable;
class Health;
class Burnable;
class Conductable;

struct ZombieDeathConfig : virtual MobileAIConfig {
    // Effect taken from the pool as the death clip starts, at DeathVfxSpawnPoint (the zombie itself
    // when empty); may be empty.
    engine::TemplateRef DeathVfx;
    engine::SceneRef<engine::Transform> DeathVfxSpawnPoint;
    ENGINE_DEFINE_DERIVED_CONFIG(ZombieDeathConfig, MobileAIConfig, DeathVfx, DeathVfxSpawnPoint)
};

struct ContactZombieConfig : ZombieDeathConfig {
    // Layers this zombie hurts on contact.
    LayerMask _damageLayer;
    // Percent of the victim's maximum health per hit.
    float damagePercentage = 0.0f;
    ENGINE_DEFINE_DERIVED_CONFIG(ContactZombieConfig, ZombieDeathConfig, _damageLayer, damagePercentage)
};

class ZombieAI : public MobileAI, public IEnemy {
public:
    // A zombie walks straight at the soldier, so one that spawned behind an obstacle (in a corner
    // pocket, against a wall between them) can press against it for ever and hold its wave open.
    // Every kStuckWindow seconds of walking it must have covered kStuckShare of the way its walk
    // would carry it; after kStuckChecks windows in a row that it did not, it is moved to a fresh
    // spawn point. Standing at the soldier, frozen or dying is not walking.
    static constexpr float kStuckWindow = 3.0f;       // seconds
    static constexpr float kStuckShare = 0.2f;        // of the distance its walk would cover
    static constexpr int kStuckChecks = 2;            // windows in a row
    static constexpr float kStuckNearSoldier = 2.5f;  // metres: closer is fighting, not stuck
    // Times this zombie was moved off a spot it could not leave (over its whole pooled life).
    int stuckRespawns = 0;

    engine::Ref<AIManager> m_AIManager;
    engine::Ref<Health> m_Health;
    engine::Ref<engine::Rigidbody> m_Rigidbody;
    engine::Ref<OffScreenIndicator> m_OffScreenIndicator;
    std::vector<engine::Ref<engine::Collider>> m_Collider;
    engine::Ref<engine::Animator> m_Animator;
    engine::Ref<Damageable> m_Damagaeble;
    engine::Ref<Burnable> m_Burnable;
    engine::Ref<Conductable> m_Conductable;
    engine::Ref<DropItemModule> m_DropItemModule;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

    void Move(engine::Transform* target) override;
    void RegisterEnemy() override;
    void UnRegisterEnemy() override;

protected:
    // Kind-specific steps run at the end of activation and at the start of deactivation.
    virtual void OnActivated() {}
    virtual void OnDeactivated() {}
    // Subscribed to the Health's death signal while active.
    virtual void OnDeath() = 0;

    // Every kind's Die drops the loot first, then leaves the body inert: colliders, damage and
    // status receivers off, the physics body kinematic.
    void DropLoot();
    void GoInert();
    // Plays one of the two death clips (and the death effect when set), then deactivates the object.
    engine::Routine PlayDeathAnimation(engine::TemplateRef deathVfx,
                                       engine::Ref<engine::Transform> spawnPoint);
    // Hurts a touching collider's object by `percentage` percent of its maximum health when its
    // layer is in `layers`.
    void ContactDamage(engine::Collider& other, const LayerMask& layers, float percentage);
    engine::Transform* Player();

private:
    void WatchForStuck();
    void RespawnStuck();

    engine::Ref<engine::Transform> m_Player;
    // The current stuck window: seconds in it, metres the walk would have covered, where it began.
    float m_watchSeconds = 0.0f;
    float m_watchWalk = 0.0f;
    glm::vec3 m_watchFrom{0.0f};
    int m_stuckWindows = 0;
};

// A kind that dies by dropping its loot, going inert and playing its death clip.
template <class C>
class DeathClipZombieAI : public ZombieAI, public C {
public:
    using Config = C;

    void Die() override {
        DropLoot();
        GoInert();
        if (gameObject().activeInHierarchy())
            StartRoutine(PlayDeathAnimation(C::DeathVfx, C::DeathVfxSpawnPoint.Get()));
    }
};

// A kind that hurts what it touches. Hits come on entry and on every physics step the victim stays
// inside the trigger volume, so a zombie pressed against the soldier goes on hurting him; the
// victim's Damageable spaces the hits (its delay between percentage hits), not the zombie.
template <class C>
class ContactZombieAI : public DeathClipZombieAI<C> {
public:
    void OnTriggerEnter(engine::Collider& other) override {
        this->ContactDamage(other, C::_damageLayer, C::damagePercentage);
    }
    void OnTriggerStay(engine::Collider& other) override {
        this->ContactDamage(other, C::_damageLayer, C::damagePercentage);
    }
};

}  // namespace game
