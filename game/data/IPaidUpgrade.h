#pragma once

namespace game {

// What a gold coin paid in the bunker lands on: the upgradeable turret spot behind an upgrade
// zone. The component passed to CurrencyManager::MoneyPaidToUpgrade implements it.
class IPaidUpgrade {
public:
    virtual ~IPaidUpgrade() = default;
    // One coin of `cost` gold arrived; the spot takes the gold and levels up when paid in full.
    virtual void Upgrade(int cost) = 0;
};

}  // namespace game
