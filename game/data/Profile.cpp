#include "game/data/Profile.h"

#include "game/data/PlayerDataManager.h"

namespace game {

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
    PlayerDataManager::SetGold(PlayerDataManager::GetGold() + goldBonus);
    PlayerDataManager::actionUITop.Emit(TypeItem::Coin);
}

void Profile::AddGem(int gemBonus, std::string_view /*_analytic*/) {
    PlayerDataManager::SetGem(PlayerDataManager::GetGem() + gemBonus);
    PlayerDataManager::actionUITop.Emit(TypeItem::Gem);
}

void Profile::AddKey(int amount, std::string_view /*_analytic*/) {
    PlayerDataManager::SetKey(PlayerDataManager::GetKey() + amount);
    if (amount == 1)
        PlayerDataManager::actionUITop.Emit(TypeItem::Key);
}

}  // namespace game
