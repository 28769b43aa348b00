/*
 * Passes balance reads to PlayerDataManager and applies signed changes to its gold, gems and keys.
 * Each change is stored before actionUITop is emitted, so listeners are called after the new
 * balance has been handed over.
 */
#include "game/data/Profile.h"

#include <algorithm>
#include <cstdint>
#include <limits>

#include "game/data/PlayerDataManager.h"

namespace game {

int SaturatedAdd(int balance, int amount) {
    // Summing in 64 bits avoids int overflow, which is undefined: 2147483647 + 10 is held exactly
    // and then clamped to 2147483647.
    const std::int64_t sum = static_cast<std::int64_t>(balance) + amount;
    return static_cast<int>(
        std::clamp<std::int64_t>(sum, std::numeric_limits<int>::min(), std::numeric_limits<int>::max()));
}

int Profile::GetGold() const {
    return PlayerDataManager::GetGold();
}
int Profile::GetGem() const {
    return PlayerDataManager::GetGem();
}
int Profile::GetKey() const {
    return PlayerDataManager::GetKey();
}

void Profile::AddGold(int goldBonus, std::string_view /*_analytic*/) {
    PlayerDataManager::SetGold(SaturatedAdd(PlayerDataManager::GetGold(), goldBonus));
    PlayerDataManager::actionUITop.Emit(TypeItem::Coin);
}

void Profile::AddGem(int gemBonus, std::string_view /*_analytic*/) {
    PlayerDataManager::SetGem(SaturatedAdd(PlayerDataManager::GetGem(), gemBonus));
    PlayerDataManager::actionUITop.Emit(TypeItem::Gem);
}

void Profile::AddKey(int amount, std::string_view /*_analytic*/) {
    PlayerDataManager::SetKey(SaturatedAdd(PlayerDataManager::GetKey(), amount));
    // Spending keys, with a negative amount, sends no notification either.
    if (amount == 1)
        PlayerDataManager::actionUITop.Emit(TypeItem::Key);
}

}  // namespace game
