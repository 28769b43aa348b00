/*
 * Keeps one process-wide map of sprite sizes, filled singly by Set or in bulk by Load and read by
 * Find. A later size for the same id replaces the earlier one, whichever way it came.
 */
#include "engine/ui/SpriteTable.h"

#include "engine/core/Log.h"

namespace engine {

SpriteTable& SpriteTable::Instance() {
    static SpriteTable table;
    return table;
}

void SpriteTable::Set(const std::string& spriteId, glm::vec2 size) {
    m_sizes[spriteId] = size;
}

std::optional<glm::vec2> SpriteTable::Find(const std::string& spriteId) const {
    auto it = m_sizes.find(spriteId);
    if (it == m_sizes.end())
        return std::nullopt;
    return it->second;
}

int SpriteTable::Load(const nlohmann::json& table, const std::string& source) {
    if (!table.is_object()) {
        log::Error("{}: the sprite size table must be an object of id -> [width, height]", source);
        return 0;
    }
    int taken = 0;
    for (const auto& [id, value] : table.items()) {
        // The tests run left to right: elements are indexed only once the value is known to be a
        // two-element array, and converted only once both are numbers.
        const bool ok = value.is_array() && value.size() == 2 && value[0].is_number() &&
                        value[1].is_number() && value[0].get<float>() >= 0.0f &&
                        value[1].get<float>() >= 0.0f;
        if (!ok) {
            log::Error(
                "{}: sprite '{}' needs a size [width, height] of two non-negative numbers, got {}; skipped",
                source, id, value.dump());
            continue;
        }
        m_sizes[id] = {value[0].get<float>(), value[1].get<float>()};
        ++taken;
    }
    return taken;
}

}  // namespace engine
