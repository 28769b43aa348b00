#pragma once
// The cosmetic items a player earns by finishing levels, in the order they are offered, with
// the gold paid instead of an item already owned. Authored under assets/data/ and read once
// through the asset database.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "game/data/TypeEquipment.h"

namespace game {

// One progress reward.
struct RewardEndGame {
    // Cosmetic kind of the store (a TypeEquipment value, 0..8).
    int Type_ = 0;
    // Item id within its kind.
    int Id = 0;
    // Finished levels needed to fill the bar (1 or more).
    int NumberWin = 1;
    // Gold paid instead when the item is already owned (0 or more).
    int NumberCoinReplace = 0;
    // Sprite id of the item's picture; empty: looked up in the reward list by kind and id.
    std::string Icon;

    TypeEquipment Kind() const { return static_cast<TypeEquipment>(Type_); }
};

class DataRewardEndGame {
public:
    // A currency reward kept beside the items (Type: a TypeItem value); no pop-up shows these.
    struct RewardCurrency {
        int Type = 0;
        int quantity = 0;
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(RewardCurrency, Type, quantity)
    };

    // Sprite id of the gold shown in place of an owned item.
    std::string IconCoin = "icon_coin";
    std::vector<RewardEndGame> Datas;
    std::vector<RewardCurrency> DataRewardCurrency;

    // The picture of an item: the first entry of the list with that kind and id; "" when none.
    std::string GetIcon(TypeEquipment kind, int id) const;
};

// Entries that cannot be offered (an unknown kind, a bar of no steps, negative amounts) are
// logged and left out; the rest of the list stays.
void from_json(const nlohmann::json& j, DataRewardEndGame& data);

// The list at `path` under assets/ through the asset database; null (logged) when it cannot be
// read. `owner` names the reader in the log.
std::shared_ptr<const DataRewardEndGame> LoadDataRewardEndGame(const std::string& path,
                                                               const std::string& owner);

// Whether the player already owns the reward's item.
bool IsOwned(const RewardEndGame& reward);

// What a reward pop-up shows: the gold for an item already owned, else the item's picture (its
// own, else the list's for that kind and id); "" when there is none.
std::string PictureOf(const RewardEndGame& reward, const DataRewardEndGame* data);

}  // namespace game
