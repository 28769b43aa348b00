#pragma once
// Scripted input for screenshots and demos, read from a JSON file:
//   [ { "frame": 30, "click": [540, 1500] },          canvas units of the 1080x1920 reference
//     { "frame": 60, "axes": [0, 1] },                 the virtual joystick, held until changed
//     { "frame": 90, "key": "Escape" } ]
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include <glm/glm.hpp>

namespace client {

struct ScriptStep {
    int frame = 0;
    std::optional<glm::vec2> click;
    std::optional<glm::vec2> axes;
    std::string key;
};

// Empty (with `error` set) when the file is missing or malformed.
std::vector<ScriptStep> LoadInputScript(const std::filesystem::path& file, std::string& error);

}  // namespace client
