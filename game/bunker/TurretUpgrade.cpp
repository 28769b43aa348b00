/*
 * Sells turret levels payment by payment. While the soldier stays in the zone, UpgradeHandler
 * refreshes the panel, runs down a delay and then registers itself on his body component as the
 * target. Payments arrive through its Upgrade and pass on to Upgradeable, which takes each one
 * from both the player's gold and moneyNeedToUpgrade. When that amount is zero, the next call
 * raises currentlevel, and SwitchObject brings in the new turret and its price.
 */
#include "game/bunker/TurretUpgrade.h"

#include <array>
#include <utility>

#include "engine/anim/Camera.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/math/Math.h"
#include "engine/physics/Collider.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/TextTable.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/core/CommonConst.h"
#include "game/data/CurrencyManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/enemies/PoolManager.h"

namespace game {

// ----- Upgradeable -----

const ObjectUpgrade& Upgradeable::GetCurrentLevels() const {
    // An index out of range yields the default entry, level 1 at cost 0, so callers need no check
    // of their own.
    if (currentlevel < 0 || currentlevel >= static_cast<int>(levels.size()))
        return m_none;
    return levels[static_cast<std::size_t>(currentlevel)];
}

float Upgradeable::ratioUpgrade() const {
    // The share already paid: at cost 200 with 50 still due it is (200 - 50) / 200 = 0.75. Cost 0
    // counts as full, which also avoids dividing by zero.
    const int cost = GetCurrentLevels().cost;
    if (cost == 0)
        return 1.0f;
    return static_cast<float>(cost - moneyNeedToUpgrade) / static_cast<float>(cost);
}

int Upgradeable::ValidateLevelCosts(int coinValue) const {
    int faults = 0;
    // The last level has no next one to pay for, so it is skipped. Writing i + 1 on the left keeps
    // an empty list from wrapping around, as size() - 1 would.
    for (std::size_t i = 0; i + 1 < levels.size(); ++i) {
        const int cost = levels[i].cost;
        // A price of 250 with a 20-gold coin leaves 10 and is logged; 240 leaves 0 and passes.
        if (coinValue > 0 && cost > 0 && cost % coinValue != 0) {
            engine::log::Error(
                "Upgrade spot '{}': level {} costs {} gold, not a multiple of the {}-gold coin; "
                "it can never be paid exactly",
                gameObject().Name(), levels[i].level, cost, coinValue);
            ++faults;
        }
    }
    return faults;
}

void Upgradeable::Start() {
    if (auto* currency = engine::Scenes().FindObjectOfType<CurrencyManager>(true))
        ValidateLevelCosts(currency->_goldPaidPerTime);
    SwitchObject(currentlevel);
}

void Upgradeable::SwitchObject(int level) {
    if (level < 0 || level >= static_cast<int>(levels.size())) {
        engine::log::Error("Upgrade spot '{}': no level {} among its {}", gameObject().Name(), level,
                           levels.size());
        return;
    }
    const ObjectUpgrade& entry = levels[static_cast<std::size_t>(level)];
    PoolManager* pool = PoolManager::instance();
    engine::GameObject* copy =
        pool ? pool->ReuseObject(entry.objPrefab, transform().position(), glm::quat(1, 0, 0, 0)) : nullptr;
    if (copy != nullptr) {
        // Carried by the spot, so the turret hides with its storey.
        copy->transform().SetParent(&transform(), true);
        copy->SetActive(true);
    }
    // Without a copy the spot holds no turret, yet the price is still set and payment can go on.
    currentObj = copy;
    moneyNeedToUpgrade = entry.cost;
}

void Upgradeable::Upgrade(int cost) {
    // The cast comes before the subtraction, so an empty list gives -1 and returns here.
    if (currentlevel >= static_cast<int>(levels.size()) - 1)
        return;
    // At a price of 40 and 20 per call, two calls bring the amount due to 20 and then 0; the third
    // skips this branch and raises the level.
    if (moneyNeedToUpgrade > 0 && PlayerDataManager::GetGold() - cost >= 0) {
        moneyNeedToUpgrade -= cost;
        CurrencyManager::AddGold(-cost);
        return;
    }
    // An amount above zero means the gold did not cover this payment; below zero, the price was
    // overpaid. Either way the level stays.
    if (moneyNeedToUpgrade != 0)
        return;
    // Hide the old turret first: SwitchObject overwrites currentObj, and the old one would stay
    // visible.
    if (currentObj)
        currentObj->SetActive(false);
    currentlevel += 1;
    SwitchObject(currentlevel);
    if (m_ImpactUpgrade) {
        m_ImpactUpgrade->Clear();
        m_ImpactUpgrade->Play();
    }
}

// ----- UpgradeHandler -----

std::string UpgradeHandler::GetName(const std::string& name) {
    static const std::array<std::pair<const char*, const char*>, 5> kChinese{{{"CANNON", "加农炮"},
                                                                              {"Laser", "激光"},
                                                                              {"FLAMETHROWER", "火焰喷射器"},
                                                                              {"MORTAL", "致命的"},
                                                                              {"TESLA COIL", "特斯拉线圈"}}};
    if (CommonConst::Instance().isChinesization) {
        // The match is exact, including case: "Laser" is translated, while "LASER" comes back
        // unchanged.
        for (const auto& [english, chinese] : kChinese) {
            if (name == english)
                return chinese;
        }
    }
    return name;
}

namespace {
bool IsSoldierBody(const engine::Collider& other) {
    return other.gameObject().GetComponent<PlayerBodyCollisionHandler>() != nullptr;
}
}  // namespace

void UpgradeHandler::Show(const engine::SceneRef<engine::GameObject>& object, bool show) {
    if (object)
        object->SetActive(show);
}

void UpgradeHandler::OnEnable() {
    timeCountDownUpgrade = delayBeforeUpgrade;
    // Set without easing, so the bar starts at the true share instead of sliding from an old
    // value.
    if (upgradeProgressBar && m_Upgradeable)
        upgradeProgressBar->fillAmount = m_Upgradeable->ratioUpgrade();
}

void UpgradeHandler::OnTriggerEnter(engine::Collider& other) {
    if (!IsSoldierBody(other))
        return;
    timeCountDownUpgrade = delayBeforeUpgrade;
    Show(m_Index, true);
    Show(m_UpgradeBar, true);
}

void UpgradeHandler::OnTriggerStay(engine::Collider& other) {
    if (!IsSoldierBody(other))
        return;
    ChangeIndex();
    // With a 0.5 second delay and steps of 0.02 seconds, this runs out after about 25 steps. It is
    // not rewound while he stays, so the code below then runs on every further step.
    timeCountDownUpgrade -= engine::GameTime().deltaTime();
    if (timeCountDownUpgrade > 0)
        return;
    canUpgrade = m_Upgradeable && m_Upgradeable->ObjCanUpgrade();
    if (auto* body = other.gameObject().GetComponent<PlayerBodyCollisionHandler>()) {
        // Written again on each step, so the flag turns false once the last level is reached.
        body->canUpgradeTurrret = canUpgrade;
        body->activeTurretUpgrade = this;
        body->_turretUpgradePosition = transform().position();
    }
    Show(m_PaidUpgradeVFX, true);
}

void UpgradeHandler::OnTriggerExit(engine::Collider& other) {
    if (!other.gameObject().CompareTag("Player"))
        return;
    if (auto* body = other.gameObject().GetComponent<PlayerBodyCollisionHandler>()) {
        Show(m_Index, false);
        Show(m_UpgradeBar, false);
        Show(m_PaidUpgradeVFX, false);
        body->canUpgradeTurrret = false;
        body->activeTurretUpgrade.Reset();
    }
    canUpgrade = false;
    timeCountDownUpgrade = delayBeforeUpgrade;
}

void UpgradeHandler::ChangeIndex() {
    if (m_ItemName)
        m_ItemName->SetText(GetName(itemName));
    // A world-space panel faces the player; a panel on the screen canvas needs no turning.
    if (m_Index && m_Index->GetComponent<engine::RectTransform>() == nullptr) {
        if (const engine::Camera* cam = engine::Camera::Main())
            m_Index->transform().SetRotation(cam->transform().rotation());
    }
    if (!m_Upgradeable)
        return;
    const ObjectUpgrade& current = m_Upgradeable->GetCurrentLevels();
    if (m_IndexLevel)
        m_IndexLevel->SetText(
            engine::TextTable::Format("bunker.turret_level", "等级 {0}", std::to_string(current.level)));
    currentRatioUpgradeProgress = m_Upgradeable->ratioUpgrade();
    // The bar eases towards the share: at 0.02 seconds per step the factor is 0.2, so a bar at 0.5
    // heading for 1.0 moves to 0.6.
    if (upgradeProgressBar) {
        upgradeProgressBar->fillAmount =
            engine::math::Lerp(upgradeProgressBar->fillAmount, currentRatioUpgradeProgress,
                               engine::GameTime().deltaTime() * 10.0f);
    }
    if (m_IndexDamage)
        m_IndexDamage->SetText(std::to_string(current.damage));
    if (m_IndexRange)
        m_IndexRange->SetText(std::to_string(current.range));
    if (m_UpgradeCost)
        m_UpgradeCost->SetText(current.cost <= 0 ? std::string("MAX") : std::to_string(current.cost));
    // Levels count from 1 and the list from 0, so level 2 takes entry 1. A level without an icon
    // keeps the previous sprite.
    if (imageShow && current.level >= 1 && current.level <= 3 &&
        static_cast<std::size_t>(current.level) <= iconTurret.size())
        imageShow->sprite = iconTurret[static_cast<std::size_t>(current.level - 1)];
}

void UpgradeHandler::Upgrade(int cost) {
    if (m_Upgradeable)
        m_Upgradeable->Upgrade(cost);
}

}  // namespace game
