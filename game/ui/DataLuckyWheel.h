#pragma once
// The lucky wheel's content: the video spins allowed per day and one prize per slot, slot 0
// first (slot i sits 45 x i degrees clockwise from the pointer when the wheel is at rest).
// Authored under assets/data/ and reached through the data store's DataLuckyWheel path.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/TypeEquipment.h"

namespace game {

// What a wheel slot pays.
enum class TypeGift { GOLD = 0, GEM = 1, HAT = 5, SKIN = 6, PET = 7 };

struct DataRewardLuckyWheel {
    // A TypeGift value; any other kind pays nothing.
    int Type_ = 0;
    // The cosmetic item's id within its kind (HAT, SKIN, PET only).
    int IdType = 0;
    // Gold or gems paid (GOLD, GEM; 0 or more).
    int Amount = 0;
    // Gold paid instead of a cosmetic item already owned (0 or more).
    int NumberCoinReplace = 0;
    // Sprite id of the cosmetic item's picture.
    std::string Icon;

    bool IsCosmetic() const;
    // The store's kind of a cosmetic slot (Hat, Skin, Pet); Mask for any other slot.
    TypeEquipment CosmeticKind() const;
};

class DataLuckyWheel {
public:
    static constexpr int kSlotCount = 8;

    // Video spins allowed per local day (0 or more).
    int NumberSpinDaily = 0;
    // One prize per slot, slot 0 first.
    std::vector<DataRewardLuckyWheel> ListDataRewrds;
    // Kept with the wheel's content; the wheel itself does not read it.
    nlohmann::json ListDataReceiveFrees = nlohmann::json::array();
    // Sprite ids of the gold and gem slots (and of the gold paid for an owned cosmetic).
    std::string IconCoin = "icon_coin";
    std::string IconGem = "icon_gem";

    // The slot of a spin, uniform in [0, number of slots) from the game's random generator; 0
    // for a wheel without slots.
    int GetIdLuckyWheel() const;
};

// Reads the asset. A slot that cannot be paid (not an object, negative amounts) is logged and
// becomes a slot of no prize, so the slots keep their places; a list that is not eight long is
// logged and used as it is.
void from_json(const nlohmann::json& j, DataLuckyWheel& data);

}  // namespace game
