#pragma once
// Sits on the soldier and hands him the stored stat totals the lobby wrote (attack from the
// upgrade level and the equipped weapon and backpack, health from the level and the armour).
// Without the main scene's data store or its stat table, the soldier keeps his own configured
// defaults, so a level played alone in a test behaves as before.
#include "engine/core/Component.h"
#include "game/combat/IPlayerStats.h"

namespace game {

class StoredPlayerStats : public engine::Component, public IPlayerStats {
public:
    float GetTotalATK() const override;
    float GetTotalHealth() const override;
    float GetTotalDefense() const override;
};

}  // namespace game
