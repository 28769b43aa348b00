#pragma once
// Base of every moving enemy and ally. The registration hooks default to the level's AIManager;
// Init resets a pooled copy when it becomes active, UpdateState runs once per frame.
#include "engine/core/Component.h"

namespace game {

class AI : public engine::Component {
public:
    virtual void RegisterAI();
    virtual void UnRegisterAI();
    virtual void Init() = 0;
    virtual void UpdateState() = 0;
};

}  // namespace game
