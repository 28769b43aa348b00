/*
 * Turns the wheel's JSON into a DataLuckyWheel and answers questions about its prizes. from_json
 * starts from default values and hands each entry of the slot list to Check, which fills a slot
 * and returns a fault text, empty when the entry is usable. A faulty entry is logged and replaced
 * by a slot that pays nothing, because a slot's index is also its place on the wheel.
 * GetIdLuckyWheel later draws an index into that same list.
 */
#include "game/ui/DataLuckyWheel.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

namespace {

// A slot kind no prize matches: the slot stays on the wheel and pays nothing.
constexpr int kNoPrize = -1;

// Fails only when the field is present and not an integer. An absent field leaves `out` untouched,
// so the struct's default stands; 5.0 is a float in JSON terms and is refused.
bool ReadInt(const nlohmann::json& entry, const char* field, int& out) {
    auto it = entry.find(field);
    if (it == entry.end())
        return true;  // absent: the default
    if (!it->is_number_integer())
        return false;
    out = it->get<int>();
    return true;
}

// Why the slot cannot be paid, or "" when it can.
std::string Check(const nlohmann::json& entry, DataRewardLuckyWheel& slot) {
    // Fields are written to the slot as they are checked, so after a fault the slot may be half
    // filled and the caller has to discard it.
    if (!entry.is_object())
        return "is not an object";
    if (!ReadInt(entry, "Type_", slot.Type_))
        return "has a Type_ that is not an integer";
    if (!ReadInt(entry, "IdType", slot.IdType) || slot.IdType < 0)
        return "needs an IdType of 0 or more";
    if (!ReadInt(entry, "Amount", slot.Amount) || slot.Amount < 0)
        return "needs an Amount of 0 or more";
    if (!ReadInt(entry, "NumberCoinReplace", slot.NumberCoinReplace) || slot.NumberCoinReplace < 0)
        return "needs a NumberCoinReplace of 0 or more";
    if (auto icon = entry.find("Icon"); icon != entry.end()) {
        if (!icon->is_string())
            return "has an Icon that is not a sprite id";
        slot.Icon = icon->get<std::string>();
    }
    return {};
}

}  // namespace

bool DataRewardLuckyWheel::IsCosmetic() const {
    const auto kind = static_cast<TypeGift>(Type_);
    return kind == TypeGift::HAT || kind == TypeGift::SKIN || kind == TypeGift::PET;
}

TypeEquipment DataRewardLuckyWheel::CosmeticKind() const {
    switch (static_cast<TypeGift>(Type_)) {
        case TypeGift::HAT:
            return TypeEquipment::Hat;
        case TypeGift::SKIN:
            return TypeEquipment::Skin;
        case TypeGift::PET:
            return TypeEquipment::Pet;
        default:
            return TypeEquipment::Mask;
    }
}

int DataLuckyWheel::GetIdLuckyWheel() const {
    // The upper bound is exclusive: eight slots give 0 to 7. The 0 returned for an empty list is
    // no valid index, so callers test for slots first.
    const int count = static_cast<int>(ListDataRewrds.size());
    return count > 0 ? engine::GameRandom().Range(0, count) : 0;
}

void from_json(const nlohmann::json& j, DataLuckyWheel& data) {
    // Starting afresh keeps values of an earlier read from surviving in fields this JSON leaves
    // out.
    data = DataLuckyWheel{};
    if (!j.is_object()) {
        engine::log::Error("DataLuckyWheel: the wheel must be an object; a wheel of no slots");
        return;
    }
    if (auto spins = j.find("NumberSpinDaily"); spins != j.end()) {
        if (spins->is_number_integer() && spins->get<int>() >= 0)
            data.NumberSpinDaily = spins->get<int>();
        else
            engine::log::Error("DataLuckyWheel: NumberSpinDaily must be an integer of 0 or more; using 0");
    }
    for (const char* field : {"IconCoin", "IconGem"}) {
        auto icon = j.find(field);
        // An icon that is absent or not a string keeps its default id, without a log entry.
        if (icon != j.end() && icon->is_string())
            (std::string_view(field) == "IconCoin" ? data.IconCoin : data.IconGem) = icon->get<std::string>();
    }
    if (auto frees = j.find("ListDataReceiveFrees"); frees != j.end() && frees->is_array())
        data.ListDataReceiveFrees = *frees;
    auto slots = j.find("ListDataRewrds");
    if (slots == j.end() || !slots->is_array()) {
        engine::log::Error("DataLuckyWheel: ListDataRewrds must be a list of slots; a wheel of no slots");
        return;
    }
    for (std::size_t i = 0; i < slots->size(); ++i) {
        DataRewardLuckyWheel slot;
        const std::string fault = Check((*slots)[i], slot);
        if (!fault.empty()) {
            engine::log::Error("DataLuckyWheel: slot {} {}; it pays nothing", i, fault);
            // A fresh slot drops whatever Check had already read. Pushing it instead of skipping
            // keeps later prizes in place: with entry 3 faulty, entry 4 still lands at index 4,
            // 180 degrees round.
            slot = DataRewardLuckyWheel{};
            slot.Type_ = kNoPrize;
        }
        data.ListDataRewrds.push_back(std::move(slot));
    }
    if (data.ListDataRewrds.size() != static_cast<std::size_t>(DataLuckyWheel::kSlotCount))
        engine::log::Warning("DataLuckyWheel: {} slots instead of {}; the wheel's picture assumes {}",
                             data.ListDataRewrds.size(), DataLuckyWheel::kSlotCount,
                             DataLuckyWheel::kSlotCount);
}

}  // namespace game
