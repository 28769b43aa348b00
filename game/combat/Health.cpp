/*
 * Tracks an object's hit points and tells listeners about damage, healing and death. TakeDamage
 * and Kill both end in HandleDeath, where m_IsDead holds back a second OnDie until Init or
 * HandleRevive clears it. Reviving also starts a routine that keeps the object invincible for a
 * while, and damage numbers are hidden again by a routine of their own.
 */
#include "game/combat/Health.h"

#include <algorithm>
#include <cmath>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/ui/Text.h"
#include "game/enemies/PoolManager.h"
#include "game/sound/SoundManager.h"

namespace game {

// Enabling refills health and clears the death flag, so an object switched off and on again begins
// a new life.
void Health::OnEnable() {
    Init();
}

void Health::OnDisable() {
    if (!Invincible)
        return;
    Invincible = false;
    if (InvincibleFX)
        InvincibleFX->SetActive(false);
}

void Health::Init() {
    currentHealth = maxHealth;
    m_IsDead = false;
}

void Health::TakeDamage(float damage, engine::GameObject* damageSource) {
    if (Invincible || m_IsDead)
        return;
    // With a defence of 100, a hit of 20 becomes 20 - 100 * 20 / 1000 = 18.
    damage -= bonusDefense * damage / 1000.0f;
    const float old = currentHealth;
    currentHealth = std::clamp(old - damage, 0.0f, maxHealth);
    // The number shown is the hit after defence but before clamping: 18 against 5 remaining health
    // shows 18, while OnDamaged reports 5.
    if (canPopUp)
        CreatePopUp(popUpPosition ? popUpPosition->position() : transform().position(), damage);
    if (old - currentHealth > 0)
        OnDamaged.Emit(old - currentHealth, damageSource);
    HandleDeath();
}

// Listeners get the real gain: healing 5 at 8 of 10 reports 2, and at full health nothing is sent.
void Health::Heal(float healAmount) {
    const float old = currentHealth;
    currentHealth = std::clamp(currentHealth + healAmount, 0.0f, maxHealth);
    if (currentHealth > old)
        OnHealed.Emit(currentHealth - old);
}

// Passes over invincibility and defence, and reports maxHealth as the amount whatever was left.
void Health::Kill() {
    currentHealth = 0;
    OnDamaged.Emit(maxHealth, nullptr);
    HandleDeath();
}

void Health::HandleDeath() {
    if (m_IsDead || currentHealth > 0)
        return;
    // Set before the signal, so a listener that deals damage or calls Kill cannot raise OnDie
    // again.
    m_IsDead = true;
    OnDie.Emit();
}

void Health::HandleRevive() {
    m_IsDead = false;
    currentHealth = maxHealth;
    if (ReviveFX) {
        if (auto tmpl = ReviveFX.Get()) {
            engine::GameObject* fx = engine::Assets().Instantiate(*tmpl);
            if (fx != nullptr) {
                fx->transform().SetPosition(transform().position());
                engine::Destroy(fx, kReviveFxSeconds);
            }
        }
    }
    if (SoundManager* sound = SoundManager::Instance())
        sound->PlayFxSound(sound->soundData.AudioRevive);
    StartRoutine(IEInvincibleTime(InvincibleTime));
}

engine::Routine Health::IEInvincibleTime(float seconds) {
    Invincible = true;
    if (InvincibleFX)
        InvincibleFX->SetActive(true);
    co_await engine::Wait(seconds);
    if (InvincibleFX)
        InvincibleFX->SetActive(false);
    Invincible = false;
}

void Health::CreatePopUp(const glm::vec3& position, float value) {
    PoolManager* pool = PoolManager::instance();
    if (pool == nullptr || !DamagePopupPrefab)
        return;
    engine::GameObject* popup = pool->ReuseObject(DamagePopupPrefab, position, glm::quat(1, 0, 0, 0));
    if (popup == nullptr)
        return;
    if (popup->transform().childCount() > 0) {
        auto& label = popup->transform().GetChild(0)->gameObject();
        if (auto* text = label.GetComponent<engine::Text>())
            text->text = std::to_string(static_cast<long long>(std::nearbyint(value)));  // halves to even
    }
    popup->SetActive(true);
    StartRoutine(HidePopUpLater(popup, popUpTime));
}

// The popup is held as a Ref because it may be destroyed before the wait is over.
engine::Routine Health::HidePopUpLater(engine::Ref<engine::GameObject> popup, float seconds) {
    co_await engine::Wait(seconds);
    if (popup)
        popup->SetActive(false);
}

}  // namespace game
