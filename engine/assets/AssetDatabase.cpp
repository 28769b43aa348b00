/*
 * Turns JSON under one root folder into live object trees. Text is parsed by ParseNode into
 * Template nodes, BuildNode creates bare objects from those nodes, ApplyAndResolve fills in
 * component configs and links references, and CompleteBuild comes last. The order matters, because
 * a reference can be resolved once its target exists and objects should be complete before they
 * wake. Parsed template files are shared through a cache guarded by m_mutex, which also holds the
 * markers that detect templates including themselves. Parsing reports faults as LoadError; the
 * scene builder and the instantiating calls catch them, log them and go on without the bad object.
 */
#include "engine/assets/AssetDatabase.h"

#include <fstream>
#include <set>
#include <sstream>

#include "engine/assets/SceneRef.h"
#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/math/Math.h"

namespace engine {

namespace {

// An empty field is left out together with its separator: "a.json", "/layer", "bad" gives "a.json:
// /layer: bad", while an empty field gives "a.json: bad".
std::string JoinMessage(const std::string& file, const std::string& field, const std::string& what) {
    std::string out = file;
    if (!field.empty())
        out += ": " + field;
    return out + ": " + what;
}

// Where a reference with this path is written in a component's configuration (for messages).
std::string FieldHolding(const nlohmann::json& config, const std::string& value, const std::string& prefix) {
    if (config.is_string() && config.get<std::string>() == value)
        return prefix;
    if (config.is_object()) {
        // Depth first, and the first match wins. With value "Boss", the config {"aim": {"target":
        // "Boss"}} yields "/aim/target"; array elements add their index in the same way.
        for (const auto& [k, v] : config.items()) {
            std::string found = FieldHolding(v, value, prefix + "/" + k);
            if (!found.empty())
                return found;
        }
    } else if (config.is_array()) {
        for (std::size_t i = 0; i < config.size(); ++i) {
            std::string found = FieldHolding(config[i], value, prefix + "/" + std::to_string(i));
            if (!found.empty())
                return found;
        }
    }
    // Empty stands for no match, which is what the recursive calls above test for; ApplyAndResolve
    // then leaves the field out of its message.
    return {};
}

// The full set of keys ParseNode accepts on an object; a new node field has to be added here too,
// or files using it are rejected. "comment" is accepted but its value is not read.
const std::set<std::string>& NodeKeys() {
    static const std::set<std::string> keys{"name",       "active",   "layer",    "tag",       "transform",
                                            "components", "children", "template", "overrides", "comment"};
    return keys;
}

struct BuiltComponent {
    Component* component;
    const Template::ComponentNode* node;
    GameObject* context;  // root of the template instance (or scene object) it belongs to
    std::string objectPointer;
};

// Paths resolve inside the instance first ("Vision", "Body/Gun", "." for the root itself, or
// starting with the root's own name), then from the scene's root objects ("Soldier/Vision").
class TreeResolver final : public RefResolver {
public:
    // Either pointer may be null, which skips that half of the search. Both are borrowed, so the
    // resolver must not outlive the object or the scene.
    TreeResolver(GameObject* context, Scene* scene) : m_context(context), m_scene(scene) {}
    GameObject* FindObject(const std::string& path) const override {
        if (m_context != nullptr) {
            if (path == "." || path == m_context->Name())
                return m_context;
            if (Transform* t = m_context->transform().Find(path))
                return &t->gameObject();
            // Handles a path that begins with the root's own name: under a root called "Zombie",
            // "Zombie/Body/Gun" is looked up again as "Body/Gun".
            std::string prefix = m_context->Name() + "/";
            if (path.rfind(prefix, 0) == 0) {
                if (Transform* t = m_context->transform().Find(path.substr(prefix.size())))
                    return &t->gameObject();
            }
        }
        if (m_scene != nullptr) {
            auto slash = path.find('/');
            // Without a slash, find gives npos and substr returns the whole path, so "Soldier" is
            // compared as a root name by itself.
            std::string first = path.substr(0, slash);
            for (GameObject* root : m_scene->GetRootGameObjects()) {
                if (root->Name() != first)
                    continue;
                if (slash == std::string::npos)
                    return root;
                // A miss here does not end the loop: when several roots share the name, the next
                // one is tried for the rest of the path.
                if (Transform* t = root->transform().Find(path.substr(slash + 1)))
                    return &t->gameObject();
            }
        }
        return nullptr;
    }

private:
    GameObject* m_context;
    Scene* m_scene;
};

void CollectCount(const Template::Node& node, std::size_t& count) {
    ++count;
    for (const auto& c : node.children)
        CollectCount(c, count);
}

// Lists configs parent first, then children. The sites carry raw config pointers, so the template
// that owns the nodes must stay alive while they are in use.
void CollectSites(const Template::Node& node, std::vector<ComponentRegistry::ConfigSite>& out) {
    for (std::size_t i = 0; i < node.components.size(); ++i) {
        const auto& c = node.components[i];
        out.push_back({c.entry, c.config.get(), node.file,
                       node.pointer + "/components/" + std::to_string(i) + "/config"});
    }
    for (const auto& child : node.children)
        CollectSites(child, out);
}

}  // namespace

// The base class is initialised before the members, so JoinMessage reads both strings before they
// are moved from.
LoadError::LoadError(std::string file, std::string field, const std::string& what)
    : std::runtime_error(JoinMessage(file, field, what)),
      m_file(std::move(file)),
      m_field(std::move(field)) {}

std::size_t Template::ObjectCount() const {
    std::size_t count = 0;
    CollectCount(m_root, count);
    return count;
}

AssetDatabase::AssetDatabase(std::filesystem::path root) : m_root(std::move(root)) {}

AssetDatabase* AssetDatabase::Current() {
    // HasCurrent is asked first, so with no engine running the answer is null and Engine::Current
    // is not called.
    return Engine::HasCurrent() ? Engine::Current().GetSubsystem<AssetDatabase>() : nullptr;
}

std::filesystem::path AssetDatabase::Resolve(const std::string& relative) const {
    return m_root / relative;
}

bool AssetDatabase::Exists(const std::string& relative) const {
    std::error_code ec;
    // The error_code overload reports a missing or unreadable path as false where the plain one
    // could throw. A directory also gives false.
    return std::filesystem::is_regular_file(Resolve(relative), ec);
}

// Takes no lock, and must stay that way: LoadData calls it while holding m_mutex, which is not
// recursive.
nlohmann::json AssetDatabase::ReadJson(const std::string& relative) const {
    const auto full = Resolve(relative);
    std::ifstream in(full, std::ios::binary);
    if (!in)
        throw LoadError(relative, "", "cannot open file " + full.string());
    std::stringstream buffer;
    buffer << in.rdbuf();
    try {
        return nlohmann::json::parse(buffer.str());
    } catch (const nlohmann::json::exception& e) {
        // Syntax errors and numbers too large for a double ("1e999") alike.
        throw LoadError(relative, "", std::string("malformed JSON: ") + e.what());
    }
}

std::vector<SceneEntry> AssetDatabase::LoadBuildList(const std::string& relative) const {
    nlohmann::json j = ReadJson(relative);
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        throw LoadError(relative, "/scenes", "expected an array of scenes");
    }
    std::vector<SceneEntry> entries;
    for (std::size_t i = 0; i < j["scenes"].size(); ++i) {
        const auto& s = j["scenes"][i];
        const std::string field = "/scenes/" + std::to_string(i);
        // One bad entry fails the whole list, unlike a bad object in a scene, which is skipped.
        if (!s.is_object() || !s.contains("path") || !s["path"].is_string()) {
            throw LoadError(relative, field + "/path", "expected the scene file's path");
        }
        SceneEntry e;
        e.path = s["path"].get<std::string>();
        // The name falls back to the file name without folder or extension: "scenes/arena.json"
        // becomes "arena".
        e.name = s.value("name", std::filesystem::path(e.path).stem().string());
        entries.push_back(std::move(e));
    }
    return entries;
}

void AssetDatabase::InstallInto(SceneManager& scenes, const std::string& buildList) {
    // The list is loaded before anything is installed, so a LoadError leaves the scene manager as
    // it was. The builder below captures this, so the database must live as long as the manager
    // may call it.
    scenes.SetBuildList(LoadBuildList(buildList));
    scenes.SetSceneBuilder([this](Scene& scene, const SceneEntry& entry, std::string& error) {
        return BuildScene(scene, entry, error);
    });
}

std::shared_ptr<const Template> AssetDatabase::LoadTemplate(const std::string& relative) {
    {
        // The lock covers the cache lookup and the marker, then is released before parsing.
        // ParseNode calls back into LoadTemplate for nested templates, and holding a non-recursive
        // mutex across that would deadlock.
        std::lock_guard lock(m_mutex);
        auto it = m_templates.find(relative);
        if (it != m_templates.end()) {
            // A null entry is the marker set below. If a.json uses b.json and b.json uses a.json,
            // the second request for a.json finds its marker and throws here instead of recursing
            // without end.
            if (!it->second)
                throw LoadError(relative, "", "template includes itself");
            return it->second;
        }
        m_templates[relative] = nullptr;  // marks "being loaded" to catch cycles
    }
    try {
        nlohmann::json j = ReadJson(relative);
        auto t = std::make_shared<Template>();
        t->m_file = relative;
        t->m_root = ParseNode(j, relative, "");
        std::lock_guard lock(m_mutex);
        m_templates[relative] = t;
        return t;
    } catch (...) {
        std::lock_guard lock(m_mutex);
        // Removes the marker, so a later call reads the file again rather than reporting a false
        // cycle. In a real cycle the outer calls clear their own markers as the exception passes
        // through them.
        m_templates.erase(relative);
        throw;
    }
}

std::shared_ptr<const Template> AssetDatabase::ParseTemplate(const nlohmann::json& node,
                                                             const std::string& file) {
    // The result is not cached under the file name, so two calls give two separate templates.
    // Templates named inside the node still go through the LoadTemplate cache.
    auto t = std::make_shared<Template>();
    t->m_file = file;
    t->m_root = ParseNode(node, file, "");
    return t;
}

Template::Node AssetDatabase::ParseNode(const nlohmann::json& j, const std::string& file,
                                        const std::string& pointer) {
    if (!j.is_object())
        throw LoadError(file, pointer.empty() ? "/" : pointer, "an object must be a JSON object");
    // Unknown keys are errors, so a typo such as "childern" is reported with its pointer instead
    // of silently dropping content.
    for (const auto& [key, value] : j.items()) {
        if (!NodeKeys().count(key))
            throw LoadError(file, pointer + "/" + key, "unknown field '" + key + "'");
    }
    const Template::ComponentNode* unused = nullptr;
    (void)unused;
    Template::Node node;
    try {
        if (j.contains("template")) {
            std::string path = j.at("template").get<std::string>();
            std::shared_ptr<const Template> base;
            try {
                base = LoadTemplate(path);
            } catch (const LoadError& e) {
                // Wrapping puts the including file in front, so nested failures read as a chain:
                // "scene.json: /objects/0/template: templates/z.json: cannot open file ...".
                throw LoadError(file, pointer + "/template", e.what());
            }
            // Copies the whole tree, so the changes below stay in this node and the cached
            // template keeps its values. Parsed configs are shared by pointer until an override
            // replaces one.
            node = base->root();
            if (j.contains("overrides")) {
                const auto& overrides = j.at("overrides");
                if (!overrides.is_object())
                    throw LoadError(file, pointer + "/overrides", "expected an object");
                // Overrides reach the components of the template's root object, not those of its
                // children.
                for (const auto& [type, patch] : overrides.items()) {
                    bool found = false;
                    // There is no early exit: if the root has two components of the named type,
                    // both get the patch.
                    for (auto& c : node.components) {
                        if (c.entry->typeName != type)
                            continue;
                        found = true;
                        nlohmann::json merged = c.source.is_null() ? nlohmann::json::object() : c.source;
                        // A JSON merge patch: {"maxHealth": 100, "regen": 2} patched with
                        // {"maxHealth": 300} keeps regen at 2. A null in the patch removes the
                        // key, and an array is replaced whole, not merged by element.
                        merged.merge_patch(patch);
                        try {
                            c.config = c.entry->parse(merged);
                        } catch (const ConfigInvalid& e) {
                            throw LoadError(file, pointer + "/overrides/" + type + e.field(),
                                            type + ": " + e.detail());
                        } catch (const std::exception& e) {
                            throw LoadError(file, pointer + "/overrides/" + type, e.what());
                        }
                        // The merged source is kept so that a template built on this one patches
                        // the values in force here, and so FieldHolding can find a reference path
                        // that came from an override.
                        c.source = std::move(merged);
                    }
                    if (!found) {
                        throw LoadError(file, pointer + "/overrides/" + type,
                                        "template '" + path + "' has no component " + type);
                    }
                }
            }
        } else if (j.contains("overrides")) {
            throw LoadError(file, pointer + "/overrides", "overrides need a template");
        }
        if (j.contains("name"))
            node.name = j.at("name").get<std::string>();
        if (node.name.empty())
            node.name = "GameObject";
        // The default is the node's present value, so an instance that says nothing about "active"
        // keeps the template's setting; tag below works the same way.
        node.active = j.value("active", node.active);
        if (j.contains("layer")) {
            const auto& l = j.at("layer");
            // A layer is given by name or by number; either way it must land in 0 to
            // Layers::kCount - 1, or the node is rejected.
            int layer = l.is_string() ? Layers::NameToLayer(l.get<std::string>()) : l.get<int>();
            if (layer < 0 || layer >= Layers::kCount) {
                throw LoadError(file, pointer + "/layer", "no layer named " + l.dump());
            }
            node.layer = layer;
        }
        node.tag = j.value("tag", node.tag);
        if (j.contains("transform")) {
            const auto& t = j.at("transform");
            for (const auto& [key, value] : t.items()) {
                if (key != "position" && key != "rotation" && key != "scale") {
                    throw LoadError(file, pointer + "/transform/" + key, "unknown field '" + key + "'");
                }
            }
            // Position, rotation and scale are replaced one by one, so an instance that gives just
            // a position keeps the template's rotation and scale.
            if (t.contains("position"))
                node.position = t.at("position").get<glm::vec3>();
            if (t.contains("rotation"))
                node.rotation = math::Euler(t.at("rotation").get<glm::vec3>());
            if (t.contains("scale"))
                node.scale = t.at("scale").get<glm::vec3>();
        }
    } catch (const LoadError&) {
        // LoadError is itself a std::exception; without this clause the handler below would wrap
        // it again and bury its exact field under the node's pointer.
        throw;
    } catch (const std::exception& e) {
        throw LoadError(file, pointer, e.what());
    }
    // These are appended after any components copied from a template. Listing a type the template
    // already has adds a second one; changing the existing one is the job of "overrides".
    if (j.contains("components")) {
        const auto& list = j.at("components");
        if (!list.is_array())
            throw LoadError(file, pointer + "/components", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            const std::string field = pointer + "/components/" + std::to_string(i);
            const auto& c = list[i];
            if (!c.is_object() || !c.contains("type") || !c["type"].is_string()) {
                throw LoadError(file, field + "/type", "a component needs a type name");
            }
            const std::string type = c["type"].get<std::string>();
            const auto* entry = ComponentRegistry::Instance().Find(type);
            if (entry == nullptr)
                throw LoadError(file, field + "/type", "unknown component type '" + type + "'");
            Template::ComponentNode cn;
            cn.entry = entry;
            // A missing config is stored as null JSON and still passed to parse, so the type's own
            // reader decides what that means. The override code above turns such a null into an
            // empty object before patching.
            cn.source = c.contains("config") ? c["config"] : nlohmann::json();
            try {
                cn.config = entry->parse(cn.source);
            } catch (const ConfigInvalid& e) {
                throw LoadError(file, field + "/config" + e.field(), std::string(type) + ": " + e.detail());
            } catch (const std::exception& e) {
                throw LoadError(file, field + "/config", std::string(type) + ": " + e.what());
            }
            node.components.push_back(std::move(cn));
        }
    }
    if (j.contains("children")) {
        const auto& list = j.at("children");
        if (!list.is_array())
            throw LoadError(file, pointer + "/children", "expected an array");
        for (std::size_t i = 0; i < list.size(); ++i) {
            // Children are added after those inherited from a template. The pointer grows with
            // depth, for example "/objects/0/children/2", so a fault deep in the tree can be found
            // in the file.
            node.children.push_back(ParseNode(list[i], file, pointer + "/children/" + std::to_string(i)));
        }
    }
    // Set last because copying a template's root also brought its pointer and file; the instance's
    // own position replaces them.
    node.pointer = pointer;
    node.file = file;
    return node;
}

GameObject* AssetDatabase::BuildNode(
    const Template::Node& node, Scene& scene, Transform* parent,
    std::vector<std::pair<GameObject*, const Template::ComponentNode*>>* configs) {
    // The parent is created before its children, since they need its Transform. Components
    // attached here have not had their config applied; that waits for ApplyAndResolve.
    GameObject* go = scene.CreateBuildingObject(node.name, parent);
    go->SetLayer(node.layer);
    go->SetTag(node.tag);
    go->SetActive(node.active);
    go->transform().SetLocalPosition(node.position);
    go->transform().SetLocalRotation(node.rotation);
    go->transform().SetLocalScale(node.scale);
    for (const auto& cn : node.components) {
        go->AttachComponent(cn.entry->create(), cn.entry->callbacks);
        // Stores a pointer into the node, so the Template must outlive the list. An object's
        // components are pushed together, in attach order and before its children's, and
        // ApplyAndResolve counts on that.
        configs->push_back({go, &cn});
    }
    for (const auto& child : node.children)
        BuildNode(child, scene, &go->transform(), configs);
    return go;
}

void AssetDatabase::ApplyAndResolve(
    GameObject* root, const std::string& file,
    std::vector<std::pair<GameObject*, const Template::ComponentNode*>>& configs,
    const RefResolver& resolver) {
    // Components of an object were attached in config order after its Transform.
    GameObject* current = nullptr;
    std::size_t index = 0;
    for (auto& [go, cn] : configs) {
        // A new object restarts the count at 1, as slot 0 holds the Transform. An object with two
        // configured components therefore uses slots 1 and 2. This would break if anything else
        // were attached between BuildNode and this call.
        if (go != current) {
            current = go;
            index = 1;
        }
        Component* component = go->Components()[index++].get();
        SceneRefBase::Collector collector;
        // Collects the references touched while the config is applied, so they can be resolved
        // afterwards. The collector is a local, so the shared pointer must be cleared on both the
        // normal and the throwing path, or it would dangle.
        SceneRefBase::ActiveCollector() = &collector;
        try {
            cn->entry->apply(*component, cn->config.get());
        } catch (...) {
            SceneRefBase::ActiveCollector() = nullptr;
            throw;
        }
        SceneRefBase::ActiveCollector() = nullptr;
        for (SceneRefBase* ref : collector.refs) {
            if (ref->Resolve(resolver))
                continue;
            std::string field = FieldHolding(cn->source, ref->path, "");
            // For a type named "Turret" whose config holds {"target": "Boss"}, the field reads
            // "config of Turret/target". The second FindObject call decides the ending: "object"
            // if the path leads nowhere, "such component" if the object is there but lacks the
            // component.
            throw LoadError(file, field.empty() ? "" : "config of " + cn->entry->typeName + field,
                            "object '" + go->Name() + "': reference '" + ref->path + "' names no " +
                                (resolver.FindObject(ref->path) ? "such component" : "object"));
        }
    }
    (void)root;
}

GameObject* AssetDatabase::Instantiate(const Template& tmpl, Transform* parent) {
    return InstantiateAt(tmpl, nullptr, parent, nullptr, nullptr);
}

GameObject* AssetDatabase::Instantiate(const Template& tmpl, Scene& scene, Transform* parent) {
    return InstantiateAt(tmpl, &scene, parent, nullptr, nullptr);
}

GameObject* AssetDatabase::Instantiate(const Template& tmpl, const glm::vec3& position,
                                       const glm::quat& rotation, Transform* parent) {
    return InstantiateAt(tmpl, nullptr, parent, &position, &rotation);
}

GameObject* AssetDatabase::InstantiateAt(const Template& tmpl, Scene* scene, Transform* parent,
                                         const glm::vec3* position, const glm::quat* rotation) {
    SceneManager& scenes = Engine::Current().scenes();
    // The parent's scene wins even over a scene passed in, so a child cannot land in a different
    // scene from its parent. After that come the given scene, the active scene and finally a new
    // "Untitled" one.
    if (parent != nullptr)
        scene = parent->gameObject().scene();
    if (scene == nullptr)
        scene = scenes.GetActiveScene();
    if (scene == nullptr)
        scene = &scenes.CreateScene("Untitled");
    std::vector<std::pair<GameObject*, const Template::ComponentNode*>> configs;
    GameObject* root = BuildNode(tmpl.root(), *scene, parent, &configs);
    // The pose is set before Awake, so components see where they were placed.
    if (position)
        root->transform().SetPosition(*position);
    // Position and rotation are optional pointers; a null one leaves the pose BuildNode took from
    // the template.
    if (rotation)
        root->transform().SetRotation(*rotation);
    try {
        ApplyAndResolve(root, tmpl.file(), configs, TreeResolver(root, scene));
    } catch (const std::exception& e) {
        log::Error("Cannot instantiate {}", e.what());
        // The failure comes before CompleteBuild, so the half-configured tree is removed whole.
        // Callers get null and must check for it.
        scenes.DestroyImmediate(root);
        return nullptr;
    }
    root->CompleteBuild();
    return root;
}

bool AssetDatabase::BuildScene(Scene& scene, const SceneEntry& entry, std::string& error) {
    nlohmann::json j;
    try {
        j = ReadJson(entry.path);
    } catch (const LoadError& e) {
        error = e.what();
        return false;
    }
    if (!j.is_object() || !j.contains("objects") || !j["objects"].is_array()) {
        error = LoadError(entry.path, "/objects", "a scene needs an array of objects").what();
        return false;
    }
    // configs points at component nodes inside parsed, so the two must stay together. Moving a
    // Built into the vector is harmless to those pointers, because the Template stays where it is
    // on the heap.
    struct Built {
        GameObject* root;
        std::shared_ptr<Template> parsed;
        std::vector<std::pair<GameObject*, const Template::ComponentNode*>> configs;
    };
    std::vector<Built> built;
    const auto& objects = j["objects"];
    for (std::size_t i = 0; i < objects.size(); ++i) {
        const std::string pointer = "/objects/" + std::to_string(i);
        try {
            auto parsed = std::make_shared<Template>();
            parsed->m_file = entry.path;
            parsed->m_root = ParseNode(objects[i], entry.path, pointer);
            Built b{nullptr, parsed, {}};
            b.root = BuildNode(parsed->m_root, scene, nullptr, &b.configs);
            built.push_back(std::move(b));
        } catch (const std::exception& e) {
            // A bad object is skipped; the rest of the scene still loads.
            log::Error("Skipped object: {}", e.what());
        }
    }
    // Scene checks see the configs of all objects that were built, so they can judge combinations
    // no single component can. Their faults are logged, and do not remove an object or fail the
    // load.
    const auto& checks = ComponentRegistry::Instance().SceneChecks();
    if (!checks.empty()) {
        std::vector<ComponentRegistry::ConfigSite> sites;
        for (const auto& b : built)
            CollectSites(b.parsed->m_root, sites);
        std::vector<ComponentRegistry::SceneFault> faults;
        for (const auto& [name, check] : checks)
            check(sites, faults);
        for (const auto& f : faults)
            log::Error("{}", LoadError(f.file, f.field, f.message).what());
    }
    // References may point across objects, so they resolve once every object exists.
    std::vector<GameObject*> good;
    for (auto& b : built) {
        try {
            ApplyAndResolve(b.root, entry.path, b.configs, TreeResolver(b.root, &scene));
            good.push_back(b.root);
        } catch (const std::exception& e) {
            log::Error("Skipped object: {}", e.what());
            Engine::Current().scenes().DestroyImmediate(b.root);
        }
    }
    // Waits until the loop above has configured and resolved all the objects, so no object is
    // completed while another still lacks its config.
    for (GameObject* root : good)
        root->CompleteBuild();
    // True even if some or all objects were skipped; false is kept for a file that cannot be read
    // or has no objects array.
    return true;
}

GameObject* Instantiate(const TemplateRef& tmpl, const glm::vec3& position, const glm::quat& rotation,
                        Transform* parent) {
    // The local shared pointer keeps the template alive during the build, which holds raw pointers
    // into its nodes.
    auto t = tmpl.Get();
    AssetDatabase* db = AssetDatabase::Current();
    // An unset template and a missing database end the same way, with a logged error and null, so
    // callers must check the result.
    if (!t || db == nullptr) {
        log::Error("Cannot instantiate template '{}'", tmpl.path);
        return nullptr;
    }
    return db->Instantiate(*t, position, rotation, parent);
}

}  // namespace engine
