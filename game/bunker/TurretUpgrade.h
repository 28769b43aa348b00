#pragma once
// Upgrading a turret in the bunker. An Upgradeable spot shows the turret of its current level;
// the UpgradeHandler zone in front of it lets the soldier pay for the next level by standing
// still: after delayBeforeUpgrade seconds his gold flies out coin by coin, and each coin that
// lands takes its gold. The level goes up on the first coin that lands after the price is paid
// in full; that coin costs nothing.
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "engine/anim/ParticleEffect.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/data/IPaidUpgrade.h"

namespace game {

// One turret level of a spot.
struct ObjectUpgrade {
    engine::TemplateRef objPrefab;  // the turret of this level
    int level = 1;                  // the number shown, from 1
    int cost = 0;                   // gold to reach the next level; 0 or less at the last level
    int damage = 0;                 // shown figures
    int range = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(ObjectUpgrade, objPrefab, level, cost, damage, range)
};

struct UpgradeableConfig {
    std::vector<ObjectUpgrade> levels;  // in level order
    int currentlevel = 0;               // index into levels
    engine::SceneRef<engine::ParticleEffect> m_ImpactUpgrade;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UpgradeableConfig, levels, currentlevel, m_ImpactUpgrade)
};

class Upgradeable : public engine::Component, public UpgradeableConfig, public IPaidUpgrade {
public:
    using Config = UpgradeableConfig;

    int moneyNeedToUpgrade = 0;  // gold still to pay for the next level
    engine::Ref<engine::GameObject> currentObj;

    const ObjectUpgrade& GetCurrentLevels() const;
    float ratioUpgrade() const;
    bool ObjCanUpgrade() const { return currentlevel < static_cast<int>(levels.size()) - 1; }

    void Start() override;
    void SwitchObject(int level);
    void Upgrade(int cost) override;

    // Logs every level whose price a coin of `coinValue` gold cannot pay exactly: such a level
    // would be overpaid below zero and never reached. Returns the number of such levels.
    int ValidateLevelCosts(int coinValue) const;

private:
    ObjectUpgrade m_none;
};

struct UpgradeHandlerConfig {
    engine::SceneRef<Upgradeable> m_Upgradeable;
    float delayBeforeUpgrade = 0.5f;  // seconds of standing before the first coin
    std::string itemName;
    engine::SceneRef<engine::Text> m_ItemName;
    engine::SceneRef<engine::Text> m_IndexLevel;
    engine::SceneRef<engine::Text> m_IndexDamage;
    engine::SceneRef<engine::Text> m_IndexRange;
    engine::SceneRef<engine::Text> m_UpgradeCost;
    engine::SceneRef<engine::GameObject> m_Index;       // the info panel
    engine::SceneRef<engine::GameObject> m_UpgradeBar;  // the progress bar
    engine::SceneRef<engine::Image> upgradeProgressBar;
    engine::SceneRef<engine::Image> imageShow;
    std::vector<std::string> iconTurret;  // sprites of levels 1, 2 and 3
    engine::SceneRef<engine::GameObject> m_PaidUpgradeVFX;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(UpgradeHandlerConfig, m_Upgradeable, delayBeforeUpgrade,
                                                itemName, m_ItemName, m_IndexLevel, m_IndexDamage,
                                                m_IndexRange, m_UpgradeCost, m_Index, m_UpgradeBar,
                                                upgradeProgressBar, imageShow, iconTurret, m_PaidUpgradeVFX)
};

// The standing zone of an upgrade spot. Coins paid by the soldier land here and go on to the spot.
class UpgradeHandler : public engine::Component, public UpgradeHandlerConfig, public IPaidUpgrade {
public:
    using Config = UpgradeHandlerConfig;

    float timeCountDownUpgrade = 0;
    float currentRatioUpgradeProgress = 0;
    bool canUpgrade = false;

    // The shown name of a turret: the Chinese form with the language switch on, else unchanged.
    static std::string GetName(const std::string& name);

    void OnEnable() override;
    void OnTriggerEnter(engine::Collider& other) override;
    void OnTriggerStay(engine::Collider& other) override;
    void OnTriggerExit(engine::Collider& other) override;

    void ChangeIndex();
    void Upgrade(int cost) override;

private:
    static void Show(const engine::SceneRef<engine::GameObject>& object, bool show);
};

}  // namespace game
