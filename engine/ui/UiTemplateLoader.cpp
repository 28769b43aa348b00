#include "engine/ui/UiTemplateLoader.h"

#include <fstream>
#include <sstream>

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

namespace {

// Every interface object has a rectangle; nodes that declare none get the default one.
void AddRectTransforms(nlohmann::json& node) {
    if (!node.is_object() || node.contains("template"))
        return;
    nlohmann::json& components = node["components"];
    if (components.is_null())
        components = nlohmann::json::array();
    if (!components.is_array())
        return;  // the asset layer reports it
    bool hasRect = false;
    for (const auto& c : components) {
        if (c.is_object() && c.value("type", "") == "RectTransform")
            hasRect = true;
    }
    if (!hasRect)
        components.insert(components.begin(), nlohmann::json{{"type", "RectTransform"}});
    if (node.contains("children") && node["children"].is_array()) {
        for (auto& child : node["children"])
            AddRectTransforms(child);
    }
}

}  // namespace

GameObject* UiTemplateLoader::Build(const nlohmann::json& tree, Scene& scene, Transform* parent,
                                    const std::string& source) {
    nlohmann::json node = tree;
    AddRectTransforms(node);
    // Templates are one format for the whole game: the asset layer parses and builds them.
    AssetDatabase* db = AssetDatabase::Current();
    std::unique_ptr<AssetDatabase> local;
    if (db == nullptr) {
        local = std::make_unique<AssetDatabase>(std::filesystem::current_path());
        db = local.get();
    }
    try {
        auto tmpl = db->ParseTemplate(node, source);
        return db->Instantiate(*tmpl, scene, parent);
    } catch (const LoadError& e) {
        log::Error("{}", e.what());
        return nullptr;
    }
}

GameObject* UiTemplateLoader::LoadFile(const std::filesystem::path& file, Scene& scene, Transform* parent) {
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        log::Error("{}: cannot open the template", file.string());
        return nullptr;
    }
    std::stringstream buffer;
    buffer << in.rdbuf();
    nlohmann::json tree;
    try {
        tree = nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {  // a number past a double's range as well
        log::Error("{}: is not valid JSON: {}", file.string(), e.what());
        return nullptr;
    }
    return Build(tree, scene, parent, file.string());
}

}  // namespace engine
