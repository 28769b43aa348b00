/*
 * Turns a blueprint count into its stored JSON text and back. The reader builds a Resource only
 * after the members' presence, type and range have been checked, so a refused text gives nullopt
 * and no partly filled value.
 */
#include "game/equipment/Resource.h"

#include <limits>

#include "engine/storage/Json.h"

namespace game {

std::string WriteResourceRecord(const Resource& resource) {
    // The ordered variant keeps insertion order; plain nlohmann::json would sort the keys and put
    // "quantity" first.
    nlohmann::ordered_json record = nlohmann::ordered_json::object();
    record["resourceType"] = static_cast<int>(resource.resourceType);
    record["quantity"] = resource.quantity;
    return engine::WriteCompact(record);
}

std::optional<Resource> ReadResourceRecord(std::string_view text) {
    const std::optional<nlohmann::ordered_json> record = engine::ParseJson(text);
    if (!record || !record->is_object())
        return std::nullopt;
    const auto type = record->find("resourceType");
    const auto quantity = record->find("quantity");
    if (type == record->end() || quantity == record->end() || !type->is_number_integer() ||
        !quantity->is_number_integer())
        return std::nullopt;
    // Both are compared as 64-bit values before narrowing: a quantity of 2147483648 is refused
    // instead of wrapping to a negative int. Negative quantities within int are accepted.
    const auto kind = type->get<long long>();
    const auto count = quantity->get<long long>();
    if (kind < 0 || kind >= kResourceTypeCount || count < std::numeric_limits<int>::min() ||
        count > std::numeric_limits<int>::max())
        return std::nullopt;
    return Resource(static_cast<ResourceType>(kind), static_cast<int>(count));
}

}  // namespace game
