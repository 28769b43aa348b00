#pragma once
// Native sizes of sprites by id, in canvas units, so an image can take its sprite's size.
// Filled once from data (or by a test); a registry like the component registry.
#include <glm/glm.hpp>
#include <map>
#include <nlohmann/json.hpp>
#include <optional>
#include <string>

namespace engine {

class SpriteTable {
public:
    static SpriteTable& Instance();

    void Set(const std::string& spriteId, glm::vec2 size);
    std::optional<glm::vec2> Find(const std::string& spriteId) const;
    void Clear() { m_sizes.clear(); }
    // Reads { "sprite id": [width, height], ... }; a bad entry is logged and skipped.
    // Returns the number of entries taken.
    int Load(const nlohmann::json& table, const std::string& source);

private:
    std::map<std::string, glm::vec2, std::less<>> m_sizes;
};

}  // namespace engine
