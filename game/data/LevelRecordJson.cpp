/*
 * Turns the level record into compact JSON text and back. Reading starts from a fresh record and
 * passes each member through typed readers, which keep the present value when the member is absent
 * and fail on a wrong type or range. One failed check rejects the whole text, so a caller gets a
 * complete record or nullopt, never a half-filled one.
 */
#include "game/data/LevelRecordJson.h"

#include <climits>
#include <cstdint>
#include <limits>

#include "engine/storage/Json.h"

namespace game {
namespace {

using Json = nlohmann::ordered_json;

// Reads an optional 32-bit integer member; false when present but not such an integer.
bool ReadInt(const Json& object, const char* member, int& out) {
    // An absent member counts as success and leaves out untouched, so the caller must set out to
    // the wanted default first.
    auto it = object.find(member);
    if (it == object.end())
        return true;
    // Unsigned values need their own branch: 18446744073709551615 read as a signed 64-bit number
    // would become -1 and pass the range check below.
    if (it->is_number_unsigned()) {
        const auto value = it->get<std::uint64_t>();
        if (value > static_cast<std::uint64_t>(std::numeric_limits<int>::max()))
            return false;
        out = static_cast<int>(value);
        return true;
    }
    // A number written with a fraction, such as 2.0, is stored as floating point and is refused
    // here.
    if (!it->is_number_integer())
        return false;
    const auto value = it->get<std::int64_t>();
    if (value < std::numeric_limits<int>::min() || value > std::numeric_limits<int>::max())
        return false;
    out = static_cast<int>(value);
    return true;
}

// Starts from the caller's type, so an absent member passes the range check and keeps it. The cast
// is reached only for 0 to kLevelTypeCount - 1, and out stays unchanged on failure.
bool ReadLevelType(const Json& object, const char* member, LevelType& out) {
    int value = static_cast<int>(out);
    if (!ReadInt(object, member, value) || value < 0 || value >= kLevelTypeCount)
        return false;
    out = static_cast<LevelType>(value);
    return true;
}

}  // namespace

// ordered_json keeps insertion order, so the order of these assignments is the order of the saved
// text.
std::string WriteLevelRecord(const NimbraDataLevel& record) {
    Json types = Json::object();
    for (const auto& [type, info] : record.levelTypesIndex) {
        Json entry = Json::object();
        entry["levelType"] = static_cast<int>(info.levelType);
        entry["currentLevel"] = info.currentLevel;
        entry["maxLevel"] = info.maxLevel;
        entry["LevelReached"] = info.levelReached;
        types[LevelTypeName(type)] = std::move(entry);
    }
    Json j = Json::object();
    j["levelType"] = static_cast<int>(record.levelType);
    j["displayLevel"] = record.displayLevel;
    j["levelTypesIndex"] = std::move(types);
    j["LevelConstraint"] = Json::object();
    j["LevelType"] = static_cast<int>(record.levelType);
    j["DisplayLevel"] = record.displayLevel;
    return engine::WriteCompact(j);
}

std::optional<NimbraDataLevel> ReadLevelRecord(std::string_view text) {
    std::optional<Json> parsed = engine::ParseJson(text);
    if (!parsed || !parsed->is_object())
        return std::nullopt;
    const Json& j = *parsed;
    if (auto c = j.find("LevelConstraint"); c != j.end() && !c->is_object() && !c->is_null())
        return std::nullopt;

    // Supplies the defaults for members the text leaves out; its constraint is empty, so the
    // caller has to provide the real one.
    NimbraDataLevel record{LevelConstraint{}};
    // The shown level starts at 1 and only grows: anything below is no record of this game.
    if (!ReadLevelType(j, "levelType", record.levelType) ||
        !ReadInt(j, "displayLevel", record.displayLevel) || record.displayLevel < 1)
        return std::nullopt;

    auto types = j.find("levelTypesIndex");
    if (types != j.end() && !types->is_null()) {
        if (!types->is_object())
            return std::nullopt;
        // Filled apart from the record and moved in only after every entry has passed; it replaces
        // the fresh map instead of merging with it.
        std::map<LevelType, LevelTypeInfo> read;
        for (const auto& [name, entry] : types->items()) {
            LevelType key{};
            if (!LevelTypeFromName(name, key) || !entry.is_object())
                return std::nullopt;
            LevelType ownType = key;  // an entry without its own type is the key's
            if (!ReadLevelType(entry, "levelType", ownType))
                return std::nullopt;
            LevelTypeInfo info(ownType);
            if (!ReadInt(entry, "currentLevel", info.currentLevel) ||
                !ReadInt(entry, "maxLevel", info.maxLevel) ||
                !ReadInt(entry, "LevelReached", info.levelReached))
                return std::nullopt;
            // A current level out of range is clamped against the level count later; a negative
            // count of levels reached, or a highest level below 1 other than the fresh record's
            // marker, is absurd.
            if (info.levelReached < 0 || (info.maxLevel < 1 && info.maxLevel != INT_MIN))
                return std::nullopt;
            read.insert_or_assign(key, info);
        }
        record.levelTypesIndex = std::move(read);
        // try_emplace adds only the missing types and leaves the entries just read alone, so the
        // map ends up with one entry for each level type.
        for (int i = 0; i < kLevelTypeCount; ++i) {
            const auto type = static_cast<LevelType>(i);
            record.levelTypesIndex.try_emplace(type, LevelTypeInfo(type));
        }
    }
    return record;
}

}  // namespace game
