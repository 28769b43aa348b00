/*
 * Takes a piece of loot from activation to collection. OnEnable registers it, subscribes to the
 * two attracting events and starts the hop; a touch by the soldier or the end of MoveToTarget then
 * leads to the virtual OnPicked. The money, blueprint, gem and health kinds finish by switching
 * the object off, and OnDisable undoes what OnEnable set up, so a pooled copy can begin again. The
 * hop and the flight both write the position, so the flight stops the hop first.
 */
#include "game/enemies/PickUp.h"

#include <glm/gtx/norm.hpp>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/core/ItemsLevelManager.h"
#include "game/data/CurrencyManager.h"
#include "game/enemies/ItemInfoPopUp.h"
#include "game/enemies/PoolManager.h"
#include "game/equipment/EquipmentDataManager.h"

namespace game {

void PickUp::Awake() {
    m_Collider = GetComponent<engine::Collider>();
}

void PickUp::OnEnable() {
    // MoveToTarget switches the collider off, so a reused copy needs it back on to be touched.
    if (m_Collider)
        m_Collider->SetEnabled(true);
    if (ItemsLevelManager* items = ItemsLevelManager::Instance())
        items->RegisterItem(this);
    EventManager::AddListener<LevelWinEvent>(this, &PickUp::OnLevelWin);
    EventManager::AddListener<NewStageStartEvent>(this, &PickUp::OnNewStage);
    // Comes last because Drop may switch the object off again, and OnDisable undoes the
    // registrations made above.
    Drop();
}

void PickUp::OnDisable() {
    if (ItemsLevelManager* items = ItemsLevelManager::Instance())
        items->UnRegisterItem(this);
    EventManager::RemoveListener<LevelWinEvent>(this, &PickUp::OnLevelWin);
    EventManager::RemoveListener<NewStageStartEvent>(this, &PickUp::OnNewStage);
    // A pickup collected mid-hop must not go on hopping when it comes back from the pool.
    m_hop.Kill();
}

void PickUp::Drop() {
    auto& random = engine::GameRandom();
    const float jumpPower = static_cast<float>(random.Range(1, 10));
    const float duration = random.Range(0.5f, 1.5f);
    const glm::vec3 here = transform().position();
    // The offset is three-dimensional, so the point can lie above or below the ground;
    // SamplePosition brings it back to the mesh.
    const glm::vec3 candidate = here + random.InsideUnitSphere() * kHopScatter;
    const engine::NavMesh& ground = engine::NavMesh::Get();
    std::optional<glm::vec3> landing = ground.SamplePosition(candidate, kGroundSearch);
    // With no ground near the random point, the search is repeated around the pickup itself.
    if (!landing)
        landing = ground.SamplePosition(here, kGroundSearch);
    // With no walkable ground near either point, the pickup is put away instead of hopping.
    if (!landing) {
        gameObject().SetActive(false);
        return;
    }
    m_hop = engine::DoJump(transform(), *landing + glm::vec3(0, kLandingRaise, 0), jumpPower, 1, duration);
}

void PickUp::OnTriggerEnter(engine::Collider& other) {
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    // Only a collider on the soldier's own object counts; one on a child object has a different
    // gameObject and is ignored.
    if (soldier != nullptr && &other.gameObject() == &soldier->gameObject())
        OnPicked(soldier);
}

void PickUp::OnLevelWin(LevelWinEvent&) {
    Attract();
}

void PickUp::OnNewStage(NewStageStartEvent&) {
    Attract();
}

void PickUp::Attract() {
    PlayerStateMachine* soldier = PlayerStateMachine::Instance();
    if (soldier == nullptr || !gameObject().activeInHierarchy())
        return;
    StartRoutine(MoveToTarget(&soldier->transform(), engine::GameRandom().Range(0.5f, 1.0f)));
}

engine::Routine PickUp::MoveToTarget(engine::Ref<engine::Transform> target, float /*duration*/) {
    // With the collider off, touching the soldier in flight cannot collect the pickup before the
    // routine does.
    if (m_Collider)
        m_Collider->SetEnabled(false);
    // The flight replaces the hop.
    m_hop.Kill();
    // The reference is tested again after each frame's wait, so the flight ends without collecting
    // if the target is gone.
    while (target) {
        const glm::vec3 goal = target->position();
        const glm::vec3 here = transform().position();
        // The limit of 6 is squared, about 2.45 m. From 10 m, the first step covers 0.3 m and
        // leaves 9.7 m; with the soldier standing still, 47 steps bring the pickup inside the
        // limit.
        if (glm::distance2(here, goal) >= kAttractionSnapSqr) {
            transform().SetPosition(here + (goal - here) * kAttractionStep);
            co_await engine::NextFrame();
            continue;
        }
        transform().SetPosition(goal);
        co_await engine::NextFrame();
        // The soldier is looked up afresh because he may have gone during the frame just waited.
        if (PlayerStateMachine* soldier = PlayerStateMachine::Instance())
            OnPicked(soldier);
        co_return;
    }
}

void PickUp::PlayPickupFeedback(PlayerStateMachine* /*player*/) {
    if (m_HasPlayedFeedback)
        return;
    const engine::TemplateRef& prefab = FeedbackPrefab();
    if (prefab) {
        if (PoolManager* pool = PoolManager::instance()) {
            if (engine::GameObject* vfx =
                    pool->ReuseObject(prefab, transform().position(), glm::quat(1, 0, 0, 0)))
                vfx->SetActive(true);
        }
    }
    // Set even if no effect was configured or available, so a later collection does not try again.
    m_HasPlayedFeedback = true;
}

// The base version only plays the feedback; granting something and switching the object off are
// left to the overrides.
void PickUp::OnPicked(PlayerStateMachine* player) {
    PlayPickupFeedback(player);
}

void PickUp::ShowAmount(const engine::TemplateRef& popUp, PlayerStateMachine* player, int amount) {
    PoolManager* pool = PoolManager::instance();
    if (!popUp || pool == nullptr || player == nullptr)
        return;
    const glm::vec3 at = player->m_UI ? player->m_UI->position()
                                      : player->transform().position() + glm::vec3(0, kPopUpHeight, 0);
    engine::GameObject* copy = pool->ReuseObject(popUp, at, glm::quat(1, 0, 0, 0));
    if (copy == nullptr)
        return;
    if (auto* label = copy->GetComponent<ItemInfoPopUp>())
        label->SetUp(std::to_string(amount), 0);
    // Activation comes after placing and labelling, because ItemInfoPopUp::OnEnable takes the
    // current position as the start of its rise.
    copy->SetActive(true);
}

void MoneyPickUp::OnPicked(PlayerStateMachine* player) {
    PlayPickupFeedback(player);
    CurrencyManager::AddGold(moneyAddAmount);
    ShowAmount(_moneyPopUp, player, moneyAddAmount);
    gameObject().SetActive(false);
}

void EquipmentResourcePickUp::OnPicked(PlayerStateMachine* player) {
    PlayPickupFeedback(player);
    if (EquipmentDataManager* store = EquipmentDataManager::Instance())
        store->AddResource(resourceType, quantity);
    else
        engine::log::Error("'{}': no equipment store is active; {} {} not kept", gameObject().Name(),
                           quantity, ResourceTypeName(resourceType));
    ShowAmount(_resourcePopUp, player, quantity);
    gameObject().SetActive(false);
}

void GemPickUp::OnPicked(PlayerStateMachine* player) {
    CurrencyManager::AddGem(gemBonus);
    PlayPickupFeedback(player);
    gameObject().SetActive(false);
}

void HealthPickup::OnPicked(PlayerStateMachine* player) {
    Health* health = player != nullptr ? player->GetComponent<Health>() : nullptr;
    // A refused pickup returns before any effect, so it stays active and its one-time feedback is
    // not used up.
    if (health == nullptr || !health->CanPickup())
        return;
    health->Heal(HealAmount);
    PlayPickupFeedback(player);
    gameObject().SetActive(false);
}

void MoneyPaid::Update() {
    // Scaling by frame time keeps the spin at one turn per second: a frame of 0.02 s turns it 7.2
    // degrees.
    transform().Rotate(glm::vec3(0, kDegreesPerSecond * engine::GameTime().deltaTime(), 0));
}

}  // namespace game
