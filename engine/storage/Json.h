#pragma once
// JSON records (level record, equipment, offers, caches) kept as text values in the preference store.
// nlohmann::ordered_json keeps members in the order they were added or parsed; plain json sorts
// them, which would change the text the game writes.
#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One line, no spaces. Never throws: invalid UTF-8 in a string is written as U+FFFD.
std::string WriteCompact(const nlohmann::ordered_json& value);

// The double with the shortest decimal form that still reads back as `value`, so that a record
// holds 0.1 for 0.1f instead of 0.10000000149011612. NaN and infinities pass through unchanged
// (nlohmann writes them as null).
double FloatForJson(float value);

// The parsed document, or nullopt when `text` is not one complete JSON value. Never throws.
std::optional<nlohmann::ordered_json> ParseJson(std::string_view text);

}  // namespace engine
