#pragma once
// GameObject: a named thing in a scene with an active flag, a layer (0..31), a tag, a Transform
// and an ordered list of components. Owned by its scene; children are destroyed with it.
#include <memory>
#include <string>
#include <type_traits>
#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Object.h"
#include "engine/core/Transform.h"

namespace engine {

class Scene;

class GameObject final : public Object {
public:
    explicit GameObject(std::string name = "GameObject");
    ~GameObject() override;

    // ----- identity -----
    int layer() const { return m_layer; }
    void SetLayer(int layer);
    const std::string& tag() const { return m_tag; }
    void SetTag(std::string tag) { m_tag = std::move(tag); }
    bool CompareTag(std::string_view tag) const { return m_tag == tag; }
    Scene* scene() const { return m_scene; }

    Transform& transform() { return *m_transform; }
    const Transform& transform() const { return *m_transform; }

    // ----- activity -----
    bool activeSelf() const { return m_activeSelf; }
    bool activeInHierarchy() const { return m_activeInHierarchy; }
    // Turning an object off calls OnDisable on its enabled components and those of its children
    // and ends their routines; turning it on calls Awake (the first time) and OnEnable.
    void SetActive(bool active);

    // ----- components -----
    template <class T, class... Args>
    T* AddComponent(Args&&... args) {
        static_assert(std::is_base_of_v<Component, T>, "AddComponent needs a Component");
        auto component = std::make_unique<T>(std::forward<Args>(args)...);
        T* raw = component.get();
        AttachComponent(std::move(component), CallbacksOf<T>());
        return raw;
    }
    // Adds a component made elsewhere (the asset registry's factories).
    Component* AttachComponent(std::unique_ptr<Component> component, std::uint16_t callbacks);
    // Whether some component ever added here overrides the given physics callback(s): the physics
    // layer skips telling objects about contacts none of their components would hear.
    bool Hears(std::uint16_t callbacks) const { return (m_heard & callbacks) != 0; }

    template <class T>
    T* GetComponent() const {
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed)
                return t;
        }
        return nullptr;
    }
    template <class T>
    std::vector<T*> GetComponents() const {
        std::vector<T*> out;
        for (const auto& c : m_components) {
            if (auto* t = dynamic_cast<T*>(c.get()); t && !c->m_destroyed)
                out.push_back(t);
        }
        return out;
    }
    // Depth first, this object first; inactive objects only when asked.
    template <class T>
    T* GetComponentInChildren(bool includeInactive = false) const;
    template <class T>
    std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
    template <class T>
    T* GetComponentInParent() const;

    const std::vector<std::unique_ptr<Component>>& Components() const { return m_components; }

    // ----- building (scene and template loaders) -----
    // An object under construction takes no lifecycle calls; CompleteBuild on the root of the
    // finished tree runs Awake and OnEnable for the whole tree, once every reference is set.
    void BeginBuild() { m_building = true; }
    void CompleteBuild();
    bool IsBuilding() const { return m_building; }

private:
    friend class Component;
    friend class Transform;
    friend class Scene;
    friend class SceneManager;

    void RefreshActiveInHierarchy(bool suppressCallbacks = false);
    void RemoveDestroyedComponents();

    std::vector<std::unique_ptr<Component>> m_components;  // [0] is the Transform
    Transform* m_transform = nullptr;
    Scene* m_scene = nullptr;
    std::string m_tag = "Untagged";
    int m_layer = 0;
    std::uint16_t m_heard = kCallsNone;  // physics callbacks of its components, ever
    // Rises with each object its scene takes in (the order of the scene's object list).
    std::uint64_t m_sceneOrder = 0;
    std::uint32_t m_nextComponentOrder = 1;  // the Transform is 0
    bool m_activeSelf = true;
    bool m_activeInHierarchy = false;
    // While a scene or template is being built, lifecycle calls wait until it is complete.
    bool m_building = false;
};

template <class T>
T* Component::GetComponent() const {
    return m_gameObject->GetComponent<T>();
}

template <class T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
    if (!includeInactive && !m_activeInHierarchy)
        return nullptr;
    if (T* t = GetComponent<T>())
        return t;
    for (Transform* child : m_transform->children()) {
        if (T* t = child->gameObject().GetComponentInChildren<T>(includeInactive))
            return t;
    }
    return nullptr;
}

template <class T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
    std::vector<T*> out;
    if (!includeInactive && !m_activeInHierarchy)
        return out;
    for (T* t : GetComponents<T>())
        out.push_back(t);
    for (Transform* child : m_transform->children()) {
        for (T* t : child->gameObject().GetComponentsInChildren<T>(includeInactive))
            out.push_back(t);
    }
    return out;
}

template <class T>
T* GameObject::GetComponentInParent() const {
    for (const Transform* t = m_transform; t != nullptr; t = t->parent()) {
        if (T* found = t->gameObject().GetComponent<T>())
            return found;
    }
    return nullptr;
}

}  // namespace engine
