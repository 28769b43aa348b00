/*
 * Reads the list of end-of-level cosmetic rewards and decides which picture stands for one.
 * LoadDataRewardEndGame fetches the list through the asset database, and from_json validates it
 * entry by entry, so a faulty reward costs only itself. PictureOf combines the player's ownership,
 * the reward's own icon and the list's icons, in that order. Failures to load are logged and come
 * back as null, which PictureOf accepts for its list.
 */
#include "game/ui/DataRewardEndGame.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "game/data/PlayerDataManager.h"

namespace game {

namespace {

// The highest kind accepted. Check enforces the range 0 to this value, which the plain cast in
// RewardEndGame::Kind relies on.
constexpr int kLastKind = static_cast<int>(TypeEquipment::Backpack);

// An absent field counts as a failure here, so Type_, Id, NumberWin and NumberCoinReplace must all
// be written out in each entry; only Icon is optional.
bool ReadInt(const nlohmann::json& entry, const char* field, int& out) {
    auto it = entry.find(field);
    if (it == entry.end() || !it->is_number_integer())
        return false;
    out = it->get<int>();
    return true;
}

// Why the entry cannot be offered, or "" when it can.
std::string Check(const nlohmann::json& entry, RewardEndGame& reward) {
    if (!entry.is_object())
        return "is not an object";
    if (!ReadInt(entry, "Type_", reward.Type_) || reward.Type_ < 0 || reward.Type_ > kLastKind)
        return "needs a Type_ between 0 and " + std::to_string(kLastKind);
    if (!ReadInt(entry, "Id", reward.Id) || reward.Id < 0)
        return "needs an Id of 0 or more";
    if (!ReadInt(entry, "NumberWin", reward.NumberWin) || reward.NumberWin < 1)
        return "needs a NumberWin of 1 or more";
    if (!ReadInt(entry, "NumberCoinReplace", reward.NumberCoinReplace) || reward.NumberCoinReplace < 0)
        return "needs a NumberCoinReplace of 0 or more";
    if (auto icon = entry.find("Icon"); icon != entry.end()) {
        if (!icon->is_string())
            return "has an Icon that is not a sprite id";
        reward.Icon = icon->get<std::string>();
    }
    return {};
}

}  // namespace

std::string DataRewardEndGame::GetIcon(TypeEquipment kind, int id) const {
    // An entry that matches but has no icon is passed over, so a later duplicate of the same kind
    // and id can still supply the picture.
    for (const RewardEndGame& reward : Datas) {
        if (reward.Kind() == kind && reward.Id == id && !reward.Icon.empty())
            return reward.Icon;
    }
    return {};
}

void from_json(const nlohmann::json& j, DataRewardEndGame& data) {
    data = DataRewardEndGame{};
    if (!j.is_object()) {
        engine::log::Error("DataRewardEndGame: the reward list must be an object; no rewards");
        return;
    }
    if (auto icon = j.find("IconCoin"); icon != j.end() && icon->is_string())
        data.IconCoin = icon->get<std::string>();
    auto datas = j.find("Datas");
    if (datas == j.end() || !datas->is_array()) {
        // Unlike the object check above, this does not return: the currency rewards below are
        // still read.
        engine::log::Error("DataRewardEndGame: Datas must be a list of rewards; no rewards");
    } else {
        for (std::size_t i = 0; i < datas->size(); ++i) {
            RewardEndGame reward;
            const std::string fault = Check((*datas)[i], reward);
            if (!fault.empty()) {
                engine::log::Error("DataRewardEndGame: reward {} {}; skipped", i, fault);
                // Skipping closes the gap: if entry 1 is faulty, entry 2 ends up at index 1 of
                // Datas. The logged number is the position in the JSON, not in Datas.
                continue;
            }
            data.Datas.push_back(std::move(reward));
        }
    }
    auto currency = j.find("DataRewardCurrency");
    if (currency == j.end())
        return;
    if (!currency->is_array()) {
        engine::log::Error("DataRewardEndGame: DataRewardCurrency must be a list; ignored");
        return;
    }
    for (std::size_t i = 0; i < currency->size(); ++i) {
        // The conversion throws on a field of the wrong type. Catching inside the loop loses that
        // one entry and keeps the rest.
        try {
            data.DataRewardCurrency.push_back((*currency)[i].get<DataRewardEndGame::RewardCurrency>());
        } catch (const nlohmann::json::exception& e) {
            engine::log::Error("DataRewardEndGame: currency reward {}: {}; skipped", i, e.what());
        }
    }
}

std::shared_ptr<const DataRewardEndGame> LoadDataRewardEndGame(const std::string& path,
                                                               const std::string& owner) {
    if (path.empty()) {
        engine::log::Error("{}: no reward list configured; no rewards", owner);
        return nullptr;
    }
    engine::AssetDatabase* assets = engine::AssetDatabase::Current();
    if (assets == nullptr) {
        engine::log::Error("{}: no asset database to read {} from; no rewards", owner, path);
        return nullptr;
    }
    // A read or parse error arrives as an exception and is turned into the same null result as a
    // missing path, so callers have one case to handle.
    try {
        return assets->LoadData<DataRewardEndGame>(path);
    } catch (const std::exception& e) {
        engine::log::Error("{}: {}; no rewards", owner, e.what());
        return nullptr;
    }
}

bool IsOwned(const RewardEndGame& reward) {
    return PlayerDataManager::GetUnlockSkin(reward.Kind(), reward.Id);
}

std::string PictureOf(const RewardEndGame& reward, const DataRewardEndGame* data) {
    // Ownership comes first, so an owned item shows gold even if it has its own icon. Without a
    // list, the gold icon comes from a default-built one.
    if (IsOwned(reward))
        return data ? data->IconCoin : DataRewardEndGame{}.IconCoin;
    if (!reward.Icon.empty())
        return reward.Icon;
    return data ? data->GetIcon(reward.Kind(), reward.Id) : std::string();
}

}  // namespace game
