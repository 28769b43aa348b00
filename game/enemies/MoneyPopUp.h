#pragma once
// The floating amount shown when gold is collected, on its own Text or its first child's.
#include <nlohmann/json.hpp>
#include <string>

#include "game/enemies/ItemInfoPopUp.h"

namespace game {

struct MoneyPopUpConfig {
    float height = 1.5f;    // metres risen
    float duration = 0.8f;  // seconds of the rise
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MoneyPopUpConfig, height, duration)
};

class MoneyPopUp : public ItemInfoPopUp, public MoneyPopUpConfig {
public:
    using Config = MoneyPopUpConfig;

    // The money pop-up has a single icon, so `index` is not used.
    void SetUp(const std::string& text, int index) override;
    const std::string& Shown() const;

protected:
    float RiseHeight() const override { return height; }
    float RiseDuration() const override { return duration; }
};

}  // namespace game
