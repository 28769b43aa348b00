/*
 * Turns standing on a node and pressing a shop button into a built turret. While the soldier
 * stands in an empty node's trigger, the node makes itself the builder's active node and opens the
 * panel. A press sends a blueprint to the builder, which checks the gold and calls the node; the
 * node takes a pooled copy, charges the price and keeps the turret. The builder's activeNode and
 * turretToBuild link the steps, so both must be set before BuildTurret runs.
 */
#include "game/bunker/TurretBuild.h"

#include "engine//core/GameObject.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/SceneManager.h"
#include "engine/physics/Collider.h"
#include "engine/ui/Button.h"
#include "game/combat/PlayerBodyCollisionHandler.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/data/CurrencyManager.h"
#include "game/data/PlayerDataManager.h"
#include "game/enemies/PoolManager.h"
#include "game/shop/SurvivorShopDataManager.h"
#include "game/ui/UiSound.h"

namespace game {

namespace {
bool IsSoldierBody(const engine::Collider& other) {
    return other.gameObject().GetComponent<PlayerBodyCollisionHandler>() != nullptr;
}
}  // namespace

// ----- ShopTurretBuild -----

void ShopTurretBuild::Awake() {
    // The first two kinds can always be built.
    SurvivorShopDataManager::SetItemTowerUnlock(TowerTypeShop::Machine, true);
    SurvivorShopDataManager::SetItemTowerUnlock(TowerTypeShop::TeslaCoil, true);
    // The order matters: button i gets handler i, which buys entry i of TurretData. Swapping two
    // handlers makes their buttons buy each other's kind.
    void (ShopTurretBuild::*handlers[])() = {
        &ShopTurretBuild::PurchaseCanonPrefab, &ShopTurretBuild::PurchaseTeslaCoil,
        &ShopTurretBuild::PurchaseFlamethrower, &ShopTurretBuild::PurchaseRocketPlatform,
        &ShopTurretBuild::PurchasePlasma};
    for (std::size_t i = 0; i < purchaseButtons.size() && i < std::size(handlers); ++i) {
        if (purchaseButtons[i])
            purchaseButtons[i]->onClick.Add(this, handlers[i]);
    }
}

void ShopTurretBuild::OnEnable() {
    // Here v is both the list index and the turret kind, so TurretData must follow the order of
    // TowerTypeShop.
    for (std::size_t v = 0; v < kTurretKinds && v < TurretData.size(); ++v) {
        if (engine::GameObject* button = TurretData[v].button.Get())
            button->SetActive(SurvivorShopDataManager::GetItemTowerUnlocked(static_cast<TowerTypeShop>(v)));
    }
}

void ShopTurretBuild::ActiveShopTurretUI(bool active) {
    // OnTriggerStay calls this repeatedly; the test lets only a real change reach SetActive.
    if (gameObject().activeSelf() != active)
        gameObject().SetActive(active);
}

void ShopTurretBuild::Purchase(std::size_t entry) {
    if (entry >= TurretData.size()) {
        engine::log::Error("ShopTurretBuild: no turret in entry {} of {}", entry, TurretData.size());
        return;
    }
    if (PlayerBuildManager* builder = PlayerBuildManager::Find())
        builder->BuildTurretOn(TurretData[entry]);
    UiSound::Click();
}

// ----- PlayerBuildManager -----

PlayerBuildManager* PlayerBuildManager::Find() {
    // Searches the soldier's own object first, then the object he holds, and the whole scene last.
    if (PlayerStateMachine* soldier = PlayerStateMachine::Instance()) {
        if (auto* own = soldier->GetComponent<PlayerBuildManager>())
            return own;
        if (soldier->m_BuildManager)
            if (auto* held = soldier->m_BuildManager->GetComponent<PlayerBuildManager>())
                return held;
    }
    return engine::Scenes().FindObjectOfType<PlayerBuildManager>();
}

void PlayerBuildManager::BuildTurretOn(const TurretBlueprint& blueprint) {
    if (!activeNode)
        return;
    turretToBuild = blueprint;
    // Gold equal to the price is enough: 100 gold buys a turret costing 100 and leaves 0.
    if (PlayerDataManager::GetGold() < blueprint.cost) {
        engine::log::Info("Dont have enough money");
        return;
    }
    activeNode->BuildTurret();
}

// ----- Node -----

void Node::Start() {
    tower.Reset();
    buildManager = PlayerBuildManager::Find();
}

void Node::OnEnable() {
    if (m_ShopTurret)
        m_ShopTurret->ActiveShopTurretUI(false);
}

void Node::OnTriggerStay(engine::Collider& other) {
    if (!IsSoldierBody(other))
        return;
    // Start may have found no builder, so the search is repeated until one turns up.
    if (!buildManager)
        buildManager = PlayerBuildManager::Find();
    const bool empty = !tower;
    if (empty && buildManager)
        buildManager->SetActiveNode(this);
    // Once a tower stands, empty is false and this same call closes the panel after a purchase.
    if (m_ShopTurret)
        m_ShopTurret->ActiveShopTurretUI(empty);
}

void Node::OnTriggerExit(engine::Collider& other) {
    if (!IsSoldierBody(other))
        return;
    if (m_ShopTurret)
        m_ShopTurret->ActiveShopTurretUI(false);
    // If another node has already made itself active, its claim must survive this exit.
    if (buildManager && buildManager->activeNode.Get() == this)
        buildManager->SetActiveNode(nullptr);
}

void Node::BuildTurret() {
    // A second press before the panel closes ends here, so it neither builds nor charges again.
    if (tower || !buildManager)
        return;
    const TurretBlueprint& blueprint = buildManager->GetTurretToBuild();
    PoolManager* pool = PoolManager::instance();
    engine::GameObject* built =
        pool
            ? pool->ReuseObject(blueprint.turretPrefab,
                                transform().position() + glm::vec3(0, kTowerHeight, 0), glm::quat(1, 0, 0, 0))
            : nullptr;
    // A kind with no pool is a content fault: nothing is built and no gold is taken.
    if (built == nullptr) {
        engine::log::Error("Node '{}': no pooled copy of '{}' to build", gameObject().Name(),
                           blueprint.turretPrefab.path);
        return;
    }
    CurrencyManager::AddGold(-blueprint.cost);
    // Carried by the node, so the turret hides with its storey.
    built->transform().SetParent(&transform(), true);
    built->SetActive(true);
    tower = built;
}

}  // namespace game
