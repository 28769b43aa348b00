/*
 * Passes balance reads to PlayerDataManager and additions to Profile, and animates one coin whose
 * arrival triggers the upgrade.
 */
#include "game/data/CurrencyManager.h"

#include "engine/core/Transform.h"
#include "engine/tween/TweenSubsystem.h"
#include "game/data/IPaidUpgrade.h"
#include "game/data/PlayerDataManager.h"
#include "game/data/Profile.h"

namespace game {

int CurrencyManager::GetGold() {
    return PlayerDataManager::GetGold();
}
int CurrencyManager::GetGem() {
    return PlayerDataManager::GetGem();
}
void CurrencyManager::AddGold(int goldBonus) {
    Profile().AddGold(goldBonus);
}
void CurrencyManager::AddGem(int gemBonus) {
    Profile().AddGem(gemBonus);
}

void CurrencyManager::MoneyPaidToUpgrade(int amount, engine::GameObject* moneyPaid, glm::vec3 paidDestination,
                                         engine::Component* turretNeedUpgrade) {
    // With 10 gold, an amount of 9 passes and leaves 1, while 10 is refused.
    if (GetGold() - amount <= 0 || moneyPaid == nullptr)
        return;
    // The callback runs half a second later, so it holds Refs and checks both again: a target that
    // is gone makes the cast yield null and skips the payment, yet the coin is still hidden.
    engine::Ref<engine::GameObject> coin = moneyPaid;
    engine::Ref<engine::Component> target = turretNeedUpgrade;
    engine::DoScale(moneyPaid->transform(), transform().localScale(), kCoinScaleSeconds);
    engine::DoMove(moneyPaid->transform(), paidDestination, kCoinFlightSeconds)
        .OnComplete([coin, target, amount] {
            if (auto* upgradeable = dynamic_cast<IPaidUpgrade*>(target.Get()))
                upgradeable->Upgrade(amount);
            if (coin)
                coin->SetActive(false);
        });
}

}  // namespace game
