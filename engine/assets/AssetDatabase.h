#pragma once
// Content on disk: the build list, scene files, templates and authored data assets, all JSON
// under one assets folder. Scenes and templates become object trees through the component
// registry; errors name the file and the field, and a bad object is logged and skipped.
//
// Object node format (scene objects and templates alike):
//   { "name": "Soldier", "active": true, "layer": "Player" | 8, "tag": "Player",
//     "transform": { "position": [0,0,0], "rotation": [0,90,0] (Euler degrees), "scale": [1,1,1] },
//     "components": [ { "type": "Health", "config": { ... } } ],
//     "children": [ ... ] }
// or an instance of a template with overrides:
//   { "template": "templates/zombie.json", "name": "Z1", "transform": {...},
//     "overrides": { "Health": { "maxHealth": 300 } } }
// A scene file is { "objects": [ node, ... ] }; build.json is { "scenes": [ {"name", "path"} ] }.
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <nlohmann/json.hpp>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/assets/ComponentRegistry.h"
#include "engine/assets/SceneRef.h"
#include "engine/core/Engine.h"

namespace engine {

// A content fault: names the file and, where known, the field.
class LoadError : public std::runtime_error {
public:
    LoadError(std::string file, std::string field, const std::string& what);
    const std::string& file() const { return m_file; }
    const std::string& field() const { return m_field; }

private:
    std::string m_file;
    std::string m_field;
};

// A parsed object tree, ready to be instantiated many times.
class Template {
public:
    struct ComponentNode {
        const ComponentRegistry::Entry* entry = nullptr;
        std::shared_ptr<const void> config;
        nlohmann::json source;  // for error messages
    };
    struct Node {
        std::string name;
        bool active = true;
        int layer = 0;
        std::string tag = "Untagged";
        glm::vec3 position{0.0f};
        glm::quat rotation{1.0f, 0.0f, 0.0f, 0.0f};
        glm::vec3 scale{1.0f};
        std::vector<ComponentNode> components;
        std::vector<Node> children;
        std::string pointer;  // JSON pointer of the node inside its file
        std::string file;     // the file that wrote the node (a template's children keep theirs)
    };

    const std::string& file() const { return m_file; }
    const Node& root() const { return m_root; }
    std::size_t ObjectCount() const;

private:
    friend class AssetDatabase;
    std::string m_file;
    Node m_root;
};

class AssetDatabase final : public Subsystem {
public:
    explicit AssetDatabase(std::filesystem::path root);

    const std::filesystem::path& Root() const { return m_root; }
    std::filesystem::path Resolve(const std::string& relative) const;
    bool Exists(const std::string& relative) const;

    // Reads a JSON file under the root; throws LoadError naming the file when it is missing or
    // malformed.
    nlohmann::json ReadJson(const std::string& relative) const;

    // build.json -> build list (throws LoadError).
    std::vector<SceneEntry> LoadBuildList(const std::string& relative = "build.json") const;
    // Installs the build list and this database as the scene builder of the scene manager.
    void InstallInto(SceneManager& scenes, const std::string& buildList = "build.json");

    // Cached; throws LoadError.
    std::shared_ptr<const Template> LoadTemplate(const std::string& relative);
    // Parses an in-memory node (tests, tools); `file` is used in messages.
    std::shared_ptr<const Template> ParseTemplate(const nlohmann::json& node, const std::string& file);

    // Authored data assets: read once through from_json and checked by the type's Validate, if
    // it has one (ConfigErrors.h); cached by path; throws LoadError.
    template <class T>
    std::shared_ptr<const T> LoadData(const std::string& relative) {
        std::lock_guard lock(m_mutex);
        auto it = m_data.find(relative);
        if (it != m_data.end())
            return std::static_pointer_cast<const T>(it->second);
        nlohmann::json j = ReadJson(relative);
        std::shared_ptr<T> value;
        try {
            value = std::make_shared<T>(j.get<T>());
            ValidateConfig(*value);
        } catch (const ConfigInvalid& e) {
            throw LoadError(relative, e.field(), e.detail());
        } catch (const std::exception& e) {
            // nlohmann's type errors and a reader's own checks alike.
            throw LoadError(relative, "", e.what());
        }
        m_data[relative] = value;
        return value;
    }

    // Builds a scene file into `scene` (the scene manager's builder). File faults fail the load;
    // a bad object is logged and skipped.
    bool BuildScene(Scene& scene, const SceneEntry& entry, std::string& error);

    // Instantiates a template as a new active tree, in the parent's scene or the active scene.
    GameObject* Instantiate(const Template& tmpl, Transform* parent = nullptr);
    // The same into a given scene (under `parent`, which must belong to it, when given).
    GameObject* Instantiate(const Template& tmpl, Scene& scene, Transform* parent = nullptr);
    GameObject* Instantiate(const Template& tmpl, const glm::vec3& position, const glm::quat& rotation,
                            Transform* parent = nullptr);

    // The database of the current engine (null when none is installed).
    static AssetDatabase* Current();

private:
    Template::Node ParseNode(const nlohmann::json& j, const std::string& file, const std::string& pointer);
    GameObject* BuildNode(const Template::Node& node, Scene& scene, Transform* parent,
                          std::vector<std::pair<GameObject*, const Template::ComponentNode*>>* configs);
    void ApplyAndResolve(GameObject* root, const std::string& file,
                         std::vector<std::pair<GameObject*, const Template::ComponentNode*>>& configs,
                         const RefResolver& resolver);
    GameObject* InstantiateAt(const Template& tmpl, Scene* scene, Transform* parent,
                              const glm::vec3* position, const glm::quat* rotation);

    std::filesystem::path m_root;
    mutable std::mutex m_mutex;
    std::map<std::string, std::shared_ptr<const Template>> m_templates;
    std::map<std::string, std::shared_ptr<const void>> m_data;
};

// Instantiates a template through the current engine's asset database.
GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent = nullptr);

}  // namespace engine
