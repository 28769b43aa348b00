#pragma once
// Gold and gem changes from gameplay (pickups, bunker payments) and the coin-by-coin payment
// animation of the bunker's turret upgrades. The currency operations are static; the payment
// uses this component's configuration.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/assets/SceneRef.h"
#include "engine/core/Component.h"
#include "engine/core/GameObject.h"

namespace game {

struct CurrencyManagerConfig {
    // Templates of the flying gold coin and gem.
    engine::TemplateRef _goldPrefab;
    engine::TemplateRef _gemPrefab;
    // Gold carried by one paid coin.
    int _goldPaidPerTime = 0;
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(CurrencyManagerConfig, _goldPrefab, _gemPrefab,
                                                _goldPaidPerTime)
};

class CurrencyManager : public engine::Component, public CurrencyManagerConfig {
public:
    using Config = CurrencyManagerConfig;

    // Seconds the paid coin flies to its destination, and seconds it takes to reach this
    // object's scale.
    static constexpr float kCoinFlightSeconds = 0.5f;
    static constexpr float kCoinScaleSeconds = 1.0f;

    static int GetGold();
    static int GetGem();
    // As Profile's, without a source tag (the top bar is notified).
    static void AddGold(int goldBonus);
    static void AddGem(int gemBonus);

    // Flies `moneyPaid` to `paidDestination` and, on arrival, pays `amount` into
    // `turretNeedUpgrade` (which must implement IPaidUpgrade) and hides the coin. Gold is taken on
    // arrival by the upgrade, not here. Does nothing unless the balance stays above 0 after
    // `amount`, so the last coins of a balance are never sent.
    void MoneyPaidToUpgrade(int amount, engine::GameObject* moneyPaid, glm::vec3 paidDestination,
                            engine::Component* turretNeedUpgrade);
};

}  // namespace game
