#pragma once
// Building turrets on the bunker's build nodes. The soldier walks onto an empty node, its shop
// panel opens, a button buys a turret kind; the node then carries that turret for good.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/Button.h"

namespace game {

class Node;

// One buyable turret kind.
struct TurretBlueprint {
    std::string turretName;
    engine::TemplateRef turretPrefab;
    int cost = 0;                                 // gold
    engine::SceneRef<engine::GameObject> button;  // the panel button that buys it
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(TurretBlueprint, turretName, turretPrefab, cost, button)
};

struct ShopTurretBuildConfig {
    // Shown by turret kind (entry v for kind v); the purchase handlers use fixed entries.
    std::vector<TurretBlueprint> TurretData;
    // Buttons bound to the purchase handlers, in handler order (cannon, tesla coil,
    // flamethrower, rocket platform, plasma); empty entries are skipped.
    std::vector<engine::SceneRef<engine::Button>> purchaseButtons;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ShopTurretBuildConfig, TurretData, purchaseButtons)
};

// The turret shop panel of the build nodes.
class ShopTurretBuild : public engine::Component, public ShopTurretBuildConfig {
public:
    using Config = ShopTurretBuildConfig;
    static constexpr std::size_t kTurretKinds = 5;

    void Awake() override;
    void OnEnable() override;

    void ActiveShopTurretUI(bool active);
    void PurchaseCanonPrefab() { Purchase(0); }
    void PurchaseTeslaCoil() { Purchase(1); }
    void PurchaseFlamethrower() { Purchase(2); }
    void PurchaseRocketPlatform() { Purchase(3); }
    void PurchasePlasma() { Purchase(4); }

private:
    void Purchase(std::size_t entry);
};

// The soldier's side of building: the node he stands at and the kind he chose last.
class PlayerBuildManager : public engine::Component {
public:
    static PlayerBuildManager* Find();

    engine::Ref<Node> activeNode;
    TurretBlueprint turretToBuild;

    void BuildTurretOn(const TurretBlueprint& blueprint);
    void SetActiveNode(Node* node) { activeNode = node; }
    const TurretBlueprint& GetTurretToBuild() const { return turretToBuild; }
};

struct NodeConfig {
    engine::SceneRef<ShopTurretBuild> m_ShopTurret;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(NodeConfig, m_ShopTurret)
};

// A build node; its trigger volume is where the soldier stands to buy.
class Node : public engine::Component, public NodeConfig {
public:
    using Config = NodeConfig;
    // Turrets stand this far above the node's own position.
    static constexpr float kTowerHeight = 4.0f;  // metres

    engine::Ref<PlayerBuildManager> buildManager;

    engine::GameObject* Tower() const { return tower.Get(); }

    void Start() override;
    void OnEnable() override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void BuildTurret();

private:
    engine::Ref<engine::GameObject> tower;
};

}  // namespace game
