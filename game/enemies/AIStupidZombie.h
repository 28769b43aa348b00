#pragma once
// The plain zombie: it turns to face the soldier and walks in on its locomotion's root motion,
// hurts what it touches by a share of the victim's maximum health, and when killed drops its loot,
// goes inert, plays one of two death clips and leaves the pool's circulation at the clip's end
// (which is when it leaves the enemy registry, so a wave ends after the last death clip).
#include <nlohmann/json.hpp>

#include "game/enemies/ZombieAI.h"

namespace game {

// Nothing beyond the contact zombie's fields, read by that layer's reader.
struct AIStupidZombieConfig : ContactZombieConfig {};

class AIStupidZombie : public ContactZombieAI<AIStupidZombieConfig> {
public:
    enum class AIState { Invade = 0, Die = 1 };

    AIState aiState = AIState::Invade;

    void Init() override;
    void UpdateState() override;

protected:
    void OnDeath() override;
};

}  // namespace game
