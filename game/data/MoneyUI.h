#pragma once
// Shows the gold balance, as a plain integer, in the Text of its object; refreshed every frame.
#include "engine/core/Component.h"

namespace game {

class MoneyUI : public engine::Component {
public:
    void Update() override;
};

}  // namespace game
