#pragma once
// The scene's object pool. Every frequently spawned object (zombies, pickups, effects, pop-ups,
// projectiles, flying coins) is copied from its template when the pool starts and recycled
// afterwards; nothing of these is created or destroyed during play.
//
// Each template's copies form a ring: ReuseObject hands out the copy at the head and moves it to
// the tail at once, whether or not it is still in play. A copy still active (a living zombie, a
// pickup on the ground) is deactivated first, so it goes through its own deactivation steps
// before it is placed again. Pool sizes are scene data and must cover the peak number in play.
// When a scene loads, every pool entry must name a template that exists and hold copies, and
// every zombie its waves spawn must have a pool in the same scene (CheckWavesArePooled).
#include <deque>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <vector>

#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "game/core/Singleton.h"

namespace game {

// One configured pool: a template and how many copies of it to make (at least one).
struct Pool {
    engine::TemplateRef prefab;
    int poolSize = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Pool, prefab, poolSize)
};

struct PoolManagerConfig {
    // Built in this order when the pool starts; a template listed twice keeps its first size.
    std::vector<Pool> pool;
    // Parent of the per-pool holder objects; empty puts them at the scene's root.
    engine::SceneRef<engine::Transform> objectPoolTransform;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PoolManagerConfig, pool, objectPoolTransform)

    void Validate(engine::ConfigErrors& errors) const;
};

class PoolManager : public SimpleSceneSingleton<PoolManager>, public PoolManagerConfig {
public:
    using Config = PoolManagerConfig;

    // The pool of the loaded scene, set when it becomes active; null before that.
    static PoolManager* instance() { return Instance(); }

    // Builds every configured pool.
    void Start() override;

    // Makes a holder named after the template plus "Anchor" (CoinAnchor) and, unless the template
    // already has a pool, `poolSize` inactive copies under it.
    void CreatePool(const engine::Template& prefab, int poolSize);
    void CreatePool(const engine::TemplateRef& prefab, int poolSize);

    // The next copy of the ring, inactive and placed at `position` and `rotation` with the
    // template's scale; the caller activates it. Null (with the error "No object pool for "
    // and the template's name) when the template has no pool.
    engine::GameObject* ReuseObject(const engine::Template& prefab, const glm::vec3& position,
                                    const glm::quat& rotation);
    engine::GameObject* ReuseObject(const engine::TemplateRef& prefab, const glm::vec3& position,
                                    const glm::quat& rotation);

    // Copies in the ring of `prefab`, head first (empty when it has no pool).
    std::vector<engine::GameObject*> Copies(const engine::Template& prefab) const;

    // The scene check that every template a scene's wave spawners buy has a pool there.
    static void CheckWavesArePooled(const std::vector<engine::ComponentRegistry::ConfigSite>& sites,
                                    std::vector<engine::ComponentRegistry::SceneFault>& faults);

private:
    // Keyed by the loaded template, which the asset database keeps once per file.
    std::map<const engine::Template*, std::deque<engine::Ref<engine::GameObject>>> poolDictionary;
    // Keeps the keyed templates alive as long as their pools.
    std::vector<std::shared_ptr<const engine::Template>> m_templates;
};

}  // namespace game
