// gcc 12 with JSON_DIAGNOSTICS warns falsely (-Warray-bounds) inside nlohmann's string values;
// the warning is placed in the library header, so it is silenced before the includes.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "engine/ui/UiTemplateLoader.h"

#include <algorithm>
#include <fstream>
#include <string_view>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/RectTransform.h"

namespace engine {

namespace {

struct BuildContext {
    Scene& scene;
    const std::string& source;
};

// Throws naming the first member of `j` that is not in `known` (catches typos in data).
void CheckMembers(const nlohmann::json& j, std::initializer_list<std::string_view> known) {
    for (const auto& item : j.items()) {
        if (std::find(known.begin(), known.end(), item.key()) == known.end()) {
            throw std::runtime_error("unknown member '" + item.key() + "'");
        }
    }
}

// Throws nlohmann or runtime errors for the caller to report.
void ApplyTransform(const nlohmann::json& j, Transform& t) {
    if (j.is_null())
        return;
    if (!j.is_object())
        throw std::runtime_error("transform must be an object");
    CheckMembers(j, {"position", "rotation", "scale"});
    if (j.contains("position"))
        t.SetLocalPosition(j["position"].get<glm::vec3>());
    if (j.contains("rotation"))
        t.SetLocalEulerAngles(j["rotation"].get<glm::vec3>());
    if (j.contains("scale"))
        t.SetLocalScale(j["scale"].get<glm::vec3>());
}

void AddComponents(const nlohmann::json& list, GameObject& object, const BuildContext& ctx,
                   const std::string& pointer) {
    if (list.is_null())
        return;
    if (!list.is_array()) {
        log::Error("{}: {}/components must be an array; no components added to '{}'", ctx.source, pointer,
                   object.Name());
        return;
    }
    for (std::size_t i = 0; i < list.size(); ++i) {
        const std::string where = pointer + "/components/" + std::to_string(i);
        const nlohmann::json& node = list[i];
        if (!node.is_object() || !node.contains("type") || !node["type"].is_string()) {
            log::Error("{}: {} needs a \"type\" name; component skipped", ctx.source, where);
            continue;
        }
        const std::string type = node["type"].get<std::string>();
        const ComponentRegistry::Entry* entry = ComponentRegistry::Instance().Find(type);
        if (entry == nullptr) {
            log::Error("{}: {}: unknown component type '{}'; component skipped", ctx.source, where, type);
            continue;
        }
        std::shared_ptr<const void> config;
        try {
            config = entry->parse(node.contains("config") ? node["config"] : nlohmann::json());
        } catch (const std::exception& e) {
            log::Error("{}: {}/config: bad {} configuration: {}; component skipped", ctx.source, where, type,
                       e.what());
            continue;
        }
        Component* c = object.AttachComponent(entry->create(), entry->callbacks);
        if (config)
            entry->apply(*c, config.get());
    }
}

GameObject* BuildNode(const nlohmann::json& node, const BuildContext& ctx, Transform* parent,
                      const std::string& pointer) {
    const std::string where = pointer.empty() ? "/" : pointer;
    if (!node.is_object()) {
        log::Error("{}: {} must be an object; skipped", ctx.source, where);
        return nullptr;
    }
    std::string name = "GameObject";
    bool active = true;
    int layer = 0;
    std::string tag = "Untagged";
    try {
        CheckMembers(node, {"name", "active", "layer", "tag", "transform", "components", "children"});
        if (node.contains("name"))
            name = node["name"].get<std::string>();
        if (node.contains("active"))
            active = node["active"].get<bool>();
        if (node.contains("layer")) {
            const nlohmann::json& l = node["layer"];
            if (l.is_string()) {
                layer = Layers::NameToLayer(l.get<std::string>());
                if (layer < 0)
                    throw std::runtime_error("no layer is named '" + l.get<std::string>() + "'");
            } else {
                layer = l.get<int>();
            }
        }
        if (node.contains("tag"))
            tag = node["tag"].get<std::string>();
    } catch (const std::exception& e) {
        log::Error("{}: {}: {}; object skipped", ctx.source, where, e.what());
        return nullptr;
    }

    GameObject* object = ctx.scene.CreateGameObject(name, parent);
    // Built switched off, so no component wakes before the whole tree is configured.
    object->SetActive(false);
    if (layer >= 0 && layer <= 31) {
        object->SetLayer(layer);
    } else {
        log::Error("{}: {}/layer {} is outside 0..31; layer 0 used", ctx.source, where, layer);
    }
    object->SetTag(tag);
    try {
        ApplyTransform(node.contains("transform") ? node["transform"] : nlohmann::json(),
                       object->transform());
    } catch (const std::exception& e) {
        log::Error("{}: {}/transform: {}; transform left at its defaults", ctx.source, where, e.what());
    }

    AddComponents(node.contains("components") ? node["components"] : nlohmann::json(), *object, ctx, pointer);
    if (object->GetComponent<RectTransform>() == nullptr)
        object->AddComponent<RectTransform>();

    if (node.contains("children")) {
        const nlohmann::json& children = node["children"];
        if (children.is_array()) {
            for (std::size_t i = 0; i < children.size(); ++i) {
                BuildNode(children[i], ctx, &object->transform(), pointer + "/children/" + std::to_string(i));
            }
        } else {
            log::Error("{}: {}/children must be an array; children skipped", ctx.source, where);
        }
    }
    object->SetActive(active);
    return object;
}

}  // namespace

GameObject* UiTemplateLoader::Build(const nlohmann::json& tree, Scene& scene, Transform* parent,
                                    const std::string& source) {
    const BuildContext ctx{scene, source};
    return BuildNode(tree, ctx, parent, "");
}

GameObject* UiTemplateLoader::LoadFile(const std::filesystem::path& file, Scene& scene, Transform* parent) {
    std::ifstream in(file);
    if (!in) {
        log::Error("{}: cannot open the interface template", file.string());
        return nullptr;
    }
    nlohmann::json tree = nlohmann::json::parse(in, nullptr, false);
    if (tree.is_discarded()) {
        log::Error("{}: the interface template is not valid JSON", file.string());
        return nullptr;
    }
    return Build(tree, scene, parent, file.string());
}

}  // namespace engine
