#pragma once
// Builds an interface tree (a screen, a panel, a list cell) from a JSON template:
//   { "name": "Lobby", "active": true, "layer": 5 | "UI", "tag": "Untagged",
//     "transform": { "scale": [1, 1, 1] },
//     "components": [ { "type": "Canvas", "config": { "sortOrder": 2 } } ],
//     "children": [ { "name": "BtnPlay", "components": [ { "type": "RectTransform", "config": {...} },
//                                                       { "type": "Image" }, { "type": "Button" } ] } ] }
// The node format is the asset layer's (see AssetDatabase.h), which builds the tree; this adds a
// default RectTransform to every object that declares none. The tree is built inactive and
// switched on once complete, so Awake sees the configuration. A template with bad data (unknown
// type, bad configuration, malformed child) is not built: the error names the source and the JSON
// path, and the result is null.
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

class GameObject;
class Scene;
class Transform;

class UiTemplateLoader {
public:
    // Builds `tree` into `scene` (under `parent` when given). `source` names the template in
    // messages. Returns the root, or null when the root node itself is unusable.
    static GameObject* Build(const nlohmann::json& tree, Scene& scene, Transform* parent = nullptr,
                             const std::string& source = "<template>");
    // Reads and builds a template file; null (logged) when it is missing or not JSON.
    static GameObject* LoadFile(const std::filesystem::path& file, Scene& scene, Transform* parent = nullptr);
};

}  // namespace engine
