#pragma once
// Loot lying in the level. A pickup that becomes active hops onto walkable ground near where it
// appeared and waits to be touched by the soldier; at the end of a wave or at the win it flies to
// him by itself. Collection calls OnPicked, which each kind overrides with its effect.
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/tween/Tween.h"
#include "game/core/GameEvents.h"
#include "game/equipment/ResourceType.h"

namespace game {

class PlayerStateMachine;

struct PickUpConfig {
    // Feedback effect taken from the pool at the first collection; may be empty.
    engine::TemplateRef PickupVfxPrefab;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(PickUpConfig, PickupVfxPrefab)
};

class PickUp : public engine::Component {
public:
    // Metres: the hop aims at a random point this far around the pickup at most ...
    static constexpr float kHopScatter = 10.0f;
    // ... and lands on the walkable ground within this distance of it.
    static constexpr float kGroundSearch = 30.0f;
    static constexpr float kLandingRaise = 1.5f;
    // Attraction closes this share of the remaining distance every frame ...
    static constexpr float kAttractionStep = 0.03f;
    // ... until the squared distance (m^2) to the soldier drops below this.
    static constexpr float kAttractionSnapSqr = 6.0f;

    // Set at the first feedback and never cleared, so a pooled pickup shows it only once.
    bool m_HasPlayedFeedback = false;
    engine::Ref<engine::Collider> m_Collider;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnTriggerEnter(engine::Collider& other) override;

    void OnLevelWin(LevelWinEvent& e);
    void OnNewStage(NewStageStartEvent& e);
    engine::Routine MoveToTarget(engine::Ref<engine::Transform> target, float duration);
    void PlayPickupFeedback(PlayerStateMachine* player);
    virtual void OnPicked(PlayerStateMachine* player);

protected:
    // Metres above the soldier where an amount pop-up appears when he has no interface object.
    static constexpr float kPopUpHeight = 2.5f;

    virtual const engine::TemplateRef& FeedbackPrefab() const = 0;
    // Takes a copy of `popUp` (an ItemInfoPopUp) from the pool at the soldier's interface object,
    // shows `amount` on it and activates it.
    void ShowAmount(const engine::TemplateRef& popUp, PlayerStateMachine* player, int amount);

private:
    void Drop();
    void Attract();
    engine::Tween m_hop;
};

// A pickup kind with its configuration: `class GemPickUp : public ConfiguredPickUp<GemPickUpConfig>`.
template <class C>
class ConfiguredPickUp : public PickUp, public C {
public:
    using Config = C;

protected:
    const engine::TemplateRef& FeedbackPrefab() const override { return C::PickupVfxPrefab; }
};

struct MoneyPickUpConfig : PickUpConfig {
    int moneyAddAmount = 0;
    // Amount pop-up (a MoneyPopUp template), shown at the soldier's interface anchor.
    engine::TemplateRef _moneyPopUp;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MoneyPickUpConfig, PickupVfxPrefab, moneyAddAmount,
                                                _moneyPopUp)
};
class MoneyPickUp : public ConfiguredPickUp<MoneyPickUpConfig> {
public:
    void OnPicked(PlayerStateMachine* player) override;
};

struct EquipmentResourcePickUpConfig : PickUpConfig {
    // The blueprint kind granted, as its number.
    ResourceType resourceType = ResourceType::Blueprint_Weapon;
    int quantity = 0;
    // Amount pop-up (a ResourceEquipmentPopUp template), shown at the soldier's interface object.
    engine::TemplateRef _resourcePopUp;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(EquipmentResourcePickUpConfig, PickupVfxPrefab, resourceType,
                                                quantity, _resourcePopUp)
};
// A blueprint: collecting it adds `quantity` to the player's stored count of `resourceType`.
class EquipmentResourcePickUp : public ConfiguredPickUp<EquipmentResourcePickUpConfig> {
public:
    void OnPicked(PlayerStateMachine* player) override;
};

struct GemPickUpConfig : PickUpConfig {
    int gemBonus = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(GemPickUpConfig, PickupVfxPrefab, gemBonus)
};
class GemPickUp : public ConfiguredPickUp<GemPickUpConfig> {
public:
    void OnPicked(PlayerStateMachine* player) override;
};

struct HealthPickupConfig : PickUpConfig {
    float HealAmount = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(HealthPickupConfig, PickupVfxPrefab, HealAmount)
};
class HealthPickup : public ConfiguredPickUp<HealthPickupConfig> {
public:
    void OnPicked(PlayerStateMachine* player) override;
};

// Ammunition and speed pickups have no effect yet: collecting one leaves it where it lies.
struct ShellAmmoPickupConfig : PickUpConfig {
    int shellAmount = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ShellAmmoPickupConfig, PickupVfxPrefab, shellAmount)
};
class ShellAmmoPickup : public ConfiguredPickUp<ShellAmmoPickupConfig> {
public:
    void OnPicked(PlayerStateMachine*) override {}
};

struct ShoePickUpConfig : PickUpConfig {
    float speedUpAmount = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ShoePickUpConfig, PickupVfxPrefab, speedUpAmount)
};
class ShoePickUp : public ConfiguredPickUp<ShoePickUpConfig> {
public:
    void OnPicked(PlayerStateMachine*) override {}
};

// A decorative coin spinning about its own up axis; it grants nothing.
class MoneyPaid : public engine::Component {
public:
    static constexpr float kDegreesPerSecond = 360.0f;
    void Update() override;
};

}  // namespace game
