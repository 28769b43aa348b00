/*
 * Drives a level's waves from bus events and a per-frame tick. The first touch broadcasts a new
 * stage, whose handler advances currWave and sets the waveWaiting countdown. Once a tick finds the
 * countdown below zero, the wave's budget is turned into the enemiesToSpawn queue and a routine
 * places the queued zombies one after another from the pool. When the queue has been walked, the
 * routine marks the wave as fully spawned and asks the AIManager whether the stage is cleared.
 */
#include "game/enemies/WaveSpawnerManager.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "game/core/EventManager.h"
#include "game/core/Events.h"
#include "game/enemies/PoolManager.h"
#include "game/sound/SoundManager.h"

namespace game {

void WaveSpawnerManagerConfig::Validate(engine::ConfigErrors& errors) const {
    if (waves.empty())
        errors.Add("/waves", "a level needs at least one wave");
    for (std::size_t i = 0; i < waves.size(); ++i)
        waves[i].Validate(errors, engine::ConfigField("waves", i));
}

void WaveSpawnerManager::OnEnable() {
    // Slot 0: the wave count must be written before the interface reads it.
    EventManager::AddListener(this, &WaveSpawnerManager::OnInitLevel, 0);
    EventManager::AddListener(this, &WaveSpawnerManager::OnFirstTouch);
    EventManager::AddListener(this, &WaveSpawnerManager::OnNewStageStart);
}

void WaveSpawnerManager::OnDisable() {
    EventManager::RemoveListener(this, &WaveSpawnerManager::OnInitLevel);
    EventManager::RemoveListener(this, &WaveSpawnerManager::OnFirstTouch);
    EventManager::RemoveListener(this, &WaveSpawnerManager::OnNewStageStart);
}

void WaveSpawnerManager::Start() {
    camera = engine::Camera::Main();
    aiManager = AIManager::Instance();
    if (!aiManager)
        engine::log::Error("Level '{}' has a wave spawner but no AIManager: waves cannot advance",
                           LevelName());
}

std::string WaveSpawnerManager::LevelName() const {
    engine::Scene* scene = gameObject().scene();
    return scene ? scene->name() : std::string("?");
}

Wave* WaveSpawnerManager::CurrentWave() {
    if (currWave < 0 || currWave >= static_cast<int>(waves.size()))
        return nullptr;
    return &waves[static_cast<std::size_t>(currWave)];
}

void WaveSpawnerManager::OnInitLevel(InitLevelEvent& evt) {
    evt.wavesCount = static_cast<int>(waves.size());
}

// The broadcast comes back to OnNewStageStart below, which moves currWave from -1 to 0.
void WaveSpawnerManager::OnFirstTouch(FirstTouchEvent&) {
    EventManager::Broadcast(Events::NewStageStartEvent);
}

void WaveSpawnerManager::OnNewStageStart(NewStageStartEvent& evt) {
    // On the last wave the event is left untouched: with 3 waves, currWave 2 meets 2 >= 2. The
    // cast keeps the comparison signed, since -1 against an unsigned size would count as huge. An
    // empty list also returns here (-1 >= -1), so CurrentWave() is not null further down.
    if (currWave >= static_cast<int>(waves.size()) - 1)
        return;
    ++currWave;
    evt.currStage = currWave;
    // SpawnEnemies of the previous wave left this flag true on the shared event.
    evt.allEnemiesSpawn = false;
    evt.enemiesTotal = static_cast<int>(enemiesToSpawn.size());
    Events::EnemySpawnEvent.enemiesSpawned = 0;
    waveWaiting = CurrentWave()->waveWaitingTime;
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayWarningSound();
}

void WaveSpawnerManager::UpdateWaveSpawner() {
    CheckInitialEnemy();
}

void WaveSpawnerManager::CheckInitialEnemy() {
    Wave* wave = CurrentWave();
    if (wave == nullptr)
        return;
    // The test runs before the countdown and needs a value below zero, so a wait of 0 generates on
    // the second tick, after the first has subtracted its frame time. hasSpawn stops the
    // ever-falling countdown from generating the same wave again.
    if (waveWaiting < 0 && !wave->hasSpawn) {
        wave->hasSpawn = true;
        GenerateEnemies();
        return;
    }
    waveWaiting -= engine::GameTime().deltaTime();
}

void WaveSpawnerManager::GenerateEnemies() {
    for (const EnemyData& e : GenerateEnemiesListAsync())
        enemiesToSpawn.push_back(e.enemyPrefab);
    Events::StartSpawnEnemyEvent.enemiesTotal = static_cast<int>(enemiesToSpawn.size());
    EventManager::Broadcast(Events::StartSpawnEnemyEvent);
    if (gameObject().activeInHierarchy())
        m_spawnRoutine = StartRoutine(SpawnEnemies());
}

std::vector<EnemyData> WaveSpawnerManager::GenerateEnemiesListAsync() {
    std::vector<EnemyData> picks;
    Wave* wave = CurrentWave();
    if (wave == nullptr)
        return picks;
    // The last pick may overspend: a budget of 5 with one kind costing 3 goes 5, 2, -1 and buys
    // two. The loop ends because SelectRandomEnemy returns only entries with a positive cost.
    while (wave->waveValue > 0) {
        const EnemyData* e = SelectRandomEnemy();
        if (e == nullptr)
            break;
        wave->waveValue -= e->cost;
        picks.push_back(*e);
    }
    return picks;
}

const EnemyData* WaveSpawnerManager::SelectRandomEnemy() {
    Wave* wave = CurrentWave();
    if (wave == nullptr)
        return nullptr;
    // Entries without a positive cost weigh nothing: a cost of 0 would take every pick and a
    // negative one would grow the budget for ever.
    auto weight = [](const EnemyData& e) {
        return e.cost > 0 && e.enemyPrefab ? 1.0f / static_cast<float>(e.cost) : 0.0f;
    };
    float total = 0;
    for (const EnemyData& e : wave->enemies)
        total += weight(e);
    if (total <= 0)
        return nullptr;
    // The draw falls on a line divided by weight. Costs 1 and 4 weigh 1 and 0.25, total 1.25: r =
    // 0.9 picks the first, r = 1.1 the second, so the first comes up about 80% of the time.
    const float r = engine::GameRandom().Range(0.0f, total);
    float running = 0;
    for (const EnemyData& e : wave->enemies) {
        running += weight(e);
        // The strict comparison keeps a weightless entry at the front from being picked when r is
        // 0.
        if (running > r)
            return &e;
    }
    return nullptr;
}

engine::Routine WaveSpawnerManager::SpawnEnemies() {
    bool warnedNoMesh = false;
    // The index advances only once the zombie's turn is taken, so waiting at the living cap loses
    // no queued entry.
    for (std::size_t i = 0; i < enemiesToSpawn.size();) {
        if (!aiManager)
            aiManager = AIManager::Instance();
        if (aiManager && aiManager->NumberOfEnemyRemaining >= maxLivingEnemies) {
            co_await engine::NextFrame();
            continue;
        }
        const engine::TemplateRef prefab = enemiesToSpawn[i];
        ++i;
        std::optional<glm::vec3> point = GetRandomOnMap();
        std::shared_ptr<const engine::Template> tmpl = prefab.Get();
        PoolManager* pool = PoolManager::instance();
        // A zombie that cannot be placed is dropped, but its gap still passes and the loop goes
        // on, so the wave can end.
        if (!point) {
            if (!warnedNoMesh)
                engine::log::Error("Level '{}' has no navigation mesh: zombies of wave {} cannot be placed",
                                   LevelName(), currWave);
            warnedNoMesh = true;
        } else if (tmpl && pool == nullptr) {
            engine::log::Error("Level '{}' has no object pool: '{}' not spawned", LevelName(), prefab.path);
        } else if (tmpl) {
            glm::vec3 at = *point;
            // The template root's own height is added to the ground point: a root authored at y =
            // 0.5 is placed 0.5 above the mesh.
            at.y += tmpl->root().position.y;
            // The pool logs a template it has no copies of.
            if (engine::GameObject* zombie = pool->ReuseObject(*tmpl, at, transform().rotation()))
                zombie->SetActive(true);
        }
        // Both waits add up: a waveRate of 2 gives 1 + 0.5 = 1.5 s between spawns.
        co_await engine::Wait(kSpawnGap);
        const float rate = CurrentWave() ? CurrentWave()->waveRate : 0.0f;
        if (rate > 0)
            co_await engine::Wait(1.0 / rate);
    }
    Events::NewStageStartEvent.allEnemiesSpawn = true;
    // GenerateEnemies appends to this queue, so entries left here would be spawned again with the
    // next wave.
    enemiesToSpawn.clear();
    // The wave's last zombies may already be gone (killed during the last gap, or never placed);
    // their unregistering saw the wave still spawning, so the next-wave-or-win rule runs here.
    if (aiManager)
        aiManager->CheckStageCleared();
}

std::optional<glm::vec3> WaveSpawnerManager::GetRandomOnMap() {
    std::optional<glm::vec3> p = GetRandomPointOnNavMesh();
    // Once the redraws run out, the last point is used even if it is in view, so a camera that
    // sees the whole mesh cannot block spawning. Without a mesh p is empty and the loop does not
    // run.
    for (int i = 0; p && i < kSpawnPointRetries && IsPointVisible(*p); ++i)
        p = GetRandomPointOnNavMesh();
    return p;
}

std::optional<glm::vec3> WaveSpawnerManager::GetRandomPointOnNavMesh() {
    const engine::NavMesh& nav = engine::NavMesh::Get();
    const auto& vertices = nav.vertices();
    const auto& indices = nav.indices();
    const int triangles = static_cast<int>(indices.size() / 3);
    if (triangles == 0 || vertices.empty())
        return std::nullopt;
    auto& random = engine::GameRandom();
    const auto t = static_cast<std::size_t>(random.Range(0, triangles));
    const glm::vec3 a = vertices[indices[3 * t]];
    const glm::vec3 b = vertices[indices[3 * t + 1]];
    const glm::vec3 c = vertices[indices[3 * t + 2]];
    const float u = random.Range(0.0f, 1.0f);
    const float v = random.Range(0.0f, 1.0f);
    // Takes a point on edge ab, then slides it towards c, which keeps it inside the triangle. With
    // u = v = 0.5 the result is a quarter a, a quarter b and half c.
    const glm::vec3 p = a + (b - a) * u;
    return p + (c - p) * v;
}

bool WaveSpawnerManager::IsPointVisible(const glm::vec3& point) {
    if (!camera)
        camera = engine::Camera::Main();
    // Without a camera every point counts as out of view. The lookup is repeated on each call, so
    // a camera that appears later is used, while the warning is logged once.
    if (!camera) {
        if (!m_warnedNoCamera)
            engine::log::Warning("Level '{}': no camera in the scenes; spawn points are not kept out of view",
                                 LevelName());
        m_warnedNoCamera = true;
        return false;
    }
    return camera->IsInView(point);
}

}  // namespace game
