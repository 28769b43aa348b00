/*
 * Fills a ring of inactive copies for each configured template at start and hands them out in
 * turn, so play reuses objects instead of creating them. Rings are keyed by the template's
 * address, which is why the loaded templates are held for as long as the pools need them.
 * ReuseObject places a copy but leaves it inactive, and the caller activates it once it is set up.
 * Separate configuration checks report bad pool entries and wave enemies that no pool holds.
 */
#include "game/enemies/PoolManager.h"

#include <set>
#include <string>

#include "engine/EngineSetup.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Transform.h"
#include "game/enemies/WaveSpawnerManager.h"

namespace game {

void PoolManagerConfig::Validate(engine::ConfigErrors& errors) const {
    // A path naming no file has already failed the read.
    for (std::size_t i = 0; i < pool.size(); ++i) {
        const Pool& entry = pool[i];
        const std::string field = engine::ConfigField("pool", i);
        if (!entry.prefab)
            errors.Add(field + "/prefab", "names no template");
        if (entry.poolSize <= 0)
            errors.Add(field + "/poolSize",
                       "a pool must hold at least one copy, not " + std::to_string(entry.poolSize));
    }
}

// Works in two passes, because a wave spawner may come before the pool manager in `sites`. The
// first collects every pooled path, the second reports each wave enemy whose path is not among
// them. If the pools list one template and a wave names that and another, only the other gives a
// fault.
void PoolManager::CheckWavesArePooled(const std::vector<engine::ComponentRegistry::ConfigSite>& sites,
                                      std::vector<engine::ComponentRegistry::SceneFault>& faults) {
    std::set<std::string> pooled;
    const std::string* poolFile = nullptr;
    for (const auto& site : sites) {
        if (const PoolManagerConfig* config = site.ConfigOf<PoolManager>()) {
            // Points into `sites`, which is not changed here; with several pool managers, the
            // message names the file of the last.
            poolFile = &site.file;
            for (const Pool& entry : config->pool)
                pooled.insert(entry.prefab.path);
        }
    }
    for (const auto& site : sites) {
        const WaveSpawnerManagerConfig* config = site.ConfigOf<WaveSpawnerManager>();
        if (config == nullptr)
            continue;
        for (std::size_t w = 0; w < config->waves.size(); ++w) {
            const auto& enemies = config->waves[w].enemies;
            for (std::size_t e = 0; e < enemies.size(); ++e) {
                const std::string& path = enemies[e].enemyPrefab.path;
                // An enemy without a template path is passed over, as there is no path to look up.
                if (path.empty() || pooled.contains(path))
                    continue;
                faults.push_back(
                    {site.file,
                     site.field + engine::ConfigField("waves", w) +
                         engine::ConfigField("enemies", e, "enemyPrefab"),
                     poolFile ? "'" + path + "' has no pool in the PoolManager of " + *poolFile
                              : "no PoolManager in the scene of this wave spawner to hold '" + path + "'"});
            }
        }
    }
}

void PoolManager::Start() {
    for (const Pool& entry : pool)
        CreatePool(entry.prefab, entry.poolSize);
}

void PoolManager::CreatePool(const engine::TemplateRef& prefab, int poolSize) {
    std::shared_ptr<const engine::Template> loaded = prefab.Get();
    if (!loaded) {
        engine::log::Error("Object pool entry '{}' has no usable template, skipped", prefab.path);
        return;
    }
    // Holding the pointer keeps the template at the address that serves as its key in
    // poolDictionary.
    m_templates.push_back(loaded);
    CreatePool(*loaded, poolSize);
}

void PoolManager::CreatePool(const engine::Template& prefab, int poolSize) {
    engine::Scene* scene = gameObject().scene();
    engine::Transform* parent = objectPoolTransform.Get();
    engine::GameObject* holder =
        parent ? parent->gameObject().scene()->CreateGameObject(prefab.root().name + "Anchor", parent)
               : scene->CreateGameObject(prefab.root().name + "Anchor");
    // A template listed twice keeps its first ring: sizes 5 and then 3 leave 5 copies, not 8.
    if (poolDictionary.contains(&prefab))
        return;
    engine::AssetDatabase* assets = engine::AssetDatabase::Current();
    if (assets == nullptr) {
        engine::log::Error("No asset database to copy {} from; its pool stays empty", prefab.root().name);
        return;
    }
    // The ring is created only after the database check, so without a database ReuseObject finds
    // no entry and reports a missing pool.
    auto& ring = poolDictionary[&prefab];
    // The copies are made while their holder is off, so they start out put away without running
    // their activation steps: a pooled zombie must not register with the enemy registry (and
    // announce a spawn and a death) merely because the pool was filled.
    holder->SetActive(false);
    for (int i = 0; i < poolSize; ++i) {
        engine::GameObject* copy = assets->Instantiate(prefab, &holder->transform());
        if (copy == nullptr)
            continue;  // logged by the asset database
        // Each copy is switched off itself, otherwise switching the holder back on below would
        // activate them all.
        copy->SetActive(false);
        ring.push_back(copy);
    }
    holder->SetActive(true);
}

engine::GameObject* PoolManager::ReuseObject(const engine::TemplateRef& prefab, const glm::vec3& position,
                                             const glm::quat& rotation) {
    std::shared_ptr<const engine::Template> loaded = prefab.Get();
    if (!loaded) {
        engine::log::ErrorText("No object pool for " + prefab.path);
        return nullptr;
    }
    return ReuseObject(*loaded, position, rotation);
}

engine::GameObject* PoolManager::ReuseObject(const engine::Template& prefab, const glm::vec3& position,
                                             const glm::quat& rotation) {
    // The lookup compares addresses, so it needs the very template object the pool was filled
    // from, not an equal one loaded separately.
    auto found = poolDictionary.find(&prefab);
    if (found == poolDictionary.end()) {
        engine::log::ErrorText("No object pool for " + prefab.root().name);
        return nullptr;
    }
    auto& ring = found->second;
    // Pooled copies are never destroyed in play; one that was anyway (its scene object removed by
    // hand) leaves the ring instead of being handed out.
    while (!ring.empty() && !ring.front()) {
        engine::log::Warning("A pooled copy of {} was destroyed; it leaves its pool", prefab.root().name);
        ring.pop_front();
    }
    if (ring.empty()) {
        engine::log::ErrorText("No object pool for " + prefab.root().name);
        return nullptr;
    }
    // The front copy moves to the back, so the one handed out longest ago comes next, even if
    // still in use. With A, B and C, the first call gives A and leaves B, C, A; the fourth gives A
    // again.
    engine::Ref<engine::GameObject> next = ring.front();
    ring.pop_front();
    ring.push_back(next);
    engine::GameObject* copy = next.Get();
    // A copy still in use is switched off first, so that the caller's activation is a real change
    // and runs its OnEnable steps.
    if (copy->activeSelf())
        copy->SetActive(false);
    copy->transform().SetPositionAndRotation(position, rotation);
    // Earlier use may have changed the scale: an ItemInfoPopUp ends its rise at 1.5 times its
    // size.
    copy->transform().SetLocalScale(prefab.root().scale);
    return copy;
}

// Lists the ring with the next copy to be handed out first, or nothing for a template without a
// pool. A destroyed copy that has not reached the front is still included, so callers should check
// each pointer for null.
std::vector<engine::GameObject*> PoolManager::Copies(const engine::Template& prefab) const {
    std::vector<engine::GameObject*> out;
    auto found = poolDictionary.find(&prefab);
    if (found == poolDictionary.end())
        return out;
    for (const auto& copy : found->second)
        out.push_back(copy.Get());
    return out;
}

}  // namespace game
