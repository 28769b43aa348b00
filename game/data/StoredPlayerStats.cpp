/*
 * Answers each total from the stat table when there is one, otherwise from the default field of
 * the PlayerStateMachine on the same object, and with 0 when that is missing too. The source is
 * chosen anew on each call, so a table that appears later is picked up.
 */
#include "game/data/StoredPlayerStats.h"

#include "game/combat/PlayerStateMachine.h"
#include "game/data/PlayerDataManager.h"

namespace game {
namespace {

// Folds a missing store and a missing table into one null result. The raw pointer carries no
// ownership, so use it at once.
const PlayerStatData* Table() {
    const PlayerDataManager* store = PlayerDataManager::Instance();
    return store ? store->StatData().get() : nullptr;
}

}  // namespace

float StoredPlayerStats::GetTotalATK() const {
    if (const PlayerStatData* table = Table())
        return table->GetTotalATK();
    const auto* soldier = gameObject().GetComponent<PlayerStateMachine>();
    return soldier ? soldier->defaultAttack : 0.0f;
}

float StoredPlayerStats::GetTotalHealth() const {
    if (const PlayerStatData* table = Table())
        return table->GetTotalHealth();
    const auto* soldier = gameObject().GetComponent<PlayerStateMachine>();
    return soldier ? soldier->defaultHealth : 0.0f;
}

float StoredPlayerStats::GetTotalDefense() const {
    if (const PlayerStatData* table = Table())
        return table->GetTotalDefense();
    const auto* soldier = gameObject().GetComponent<PlayerStateMachine>();
    return soldier ? soldier->defaultDefense : 0.0f;
}

}  // namespace game
