#pragma once
// References written in data as paths and resolved after the scene or template is built:
//   "target": "Soldier/Vision"        -> SceneRef<GameObject>, SceneRef<Transform>, SceneRef<Collider>...
//   "bullet": "templates/bullet.json"  -> TemplateRef (a template asset, loaded on first use)
// A path that names nothing is a load error naming the file and the field.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"

namespace engine {

class Template;
class AssetDatabase;

// Looks object paths up inside the tree being built.
class RefResolver {
public:
    virtual ~RefResolver() = default;
    virtual GameObject* FindObject(const std::string& path) const = 0;
};

class SceneRefBase {
public:
    SceneRefBase() = default;
    explicit SceneRefBase(std::string p) : path(std::move(p)) {}
    SceneRefBase(const SceneRefBase& other) : path(other.path) { Collect(); }
    SceneRefBase& operator=(const SceneRefBase& other) {
        path = other.path;
        Collect();
        return *this;
    }
    virtual ~SceneRefBase();

    // The path as written in the data ("" = no reference).
    std::string path;

    // Returns false when the path names no object (or the object lacks the component).
    virtual bool Resolve(const RefResolver& resolver) = 0;

    // While a loader applies configuration, every copied reference reports itself here so the
    // loader can resolve it once the whole tree exists.
    struct Collector {
        std::vector<SceneRefBase*> refs;
    };
    static Collector*& ActiveCollector();

private:
    void Collect();
};

template <class T>
class SceneRef final : public SceneRefBase {
public:
    using SceneRefBase::SceneRefBase;

    T* Get() const { return m_ref.Get(); }
    T* operator->() const { return m_ref.Get(); }
    explicit operator bool() const { return m_ref.Get() != nullptr; }
    const Ref<T>& ref() const { return m_ref; }
    void Set(T* value) { m_ref = value; }

    bool Resolve(const RefResolver& resolver) override {
        m_ref.Reset();
        if (path.empty())
            return true;
        GameObject* object = resolver.FindObject(path);
        if (object == nullptr)
            return false;
        if constexpr (std::is_same_v<T, GameObject>) {
            m_ref = object;
        } else if constexpr (std::is_same_v<T, Transform>) {
            m_ref = &object->transform();
        } else {
            m_ref = object->GetComponent<T>();
        }
        return m_ref.IsSet();
    }

private:
    Ref<T> m_ref;
};

template <class T>
void from_json(const nlohmann::json& j, SceneRef<T>& r) {
    r.path = j.is_null() ? std::string() : j.get<std::string>();
}
template <class T>
void to_json(nlohmann::json& j, const SceneRef<T>& r) {
    j = r.path;
}

// A template asset named by its path under the assets folder.
class TemplateRef {
public:
    TemplateRef() = default;
    explicit TemplateRef(std::string p) : path(std::move(p)) {}
    std::string path;
    // The loaded template, or null (logged) when the path is empty or unusable.
    std::shared_ptr<const Template> Get() const;
    explicit operator bool() const { return !path.empty(); }
    bool operator==(const TemplateRef& other) const { return path == other.path; }

private:
    mutable std::shared_ptr<const Template> m_cache;
};

void from_json(const nlohmann::json& j, TemplateRef& r);
void to_json(nlohmann::json& j, const TemplateRef& r);

}  // namespace engine

// glm vectors in data are arrays: [x, y, z].
namespace glm {
void from_json(const nlohmann::json& j, vec2& v);
void from_json(const nlohmann::json& j, vec3& v);
void from_json(const nlohmann::json& j, vec4& v);
void to_json(nlohmann::json& j, const vec2& v);
void to_json(nlohmann::json& j, const vec3& v);
void to_json(nlohmann::json& j, const vec4& v);
}  // namespace glm
