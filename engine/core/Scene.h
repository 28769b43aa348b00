#pragma once
// A loaded scene: the objects it owns in creation order and the per-frame lists of the
// components that tick. Update order is scene load order, then creation order of the components.
#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"

namespace engine {

class SceneManager;

class Scene {
public:
    Scene(SceneManager& manager, std::string name, int buildIndex, int handle);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    const std::string& name() const { return m_name; }
    // Position in the build list, or -1 for scenes made at run time.
    int buildIndex() const { return m_buildIndex; }
    int handle() const { return m_handle; }
    bool isLoaded() const { return m_loaded; }

    std::vector<GameObject*> GetRootGameObjects() const;
    std::size_t ObjectCount() const { return m_objects.size(); }
    const std::vector<std::unique_ptr<GameObject>>& Objects() const { return m_objects; }

    // Creates an active, empty object in this scene (optionally under a parent).
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Creates an object under construction (see GameObject::BeginBuild), for loaders.
    GameObject* CreateBuildingObject(std::string name, Transform* parent = nullptr);

private:
    friend class SceneManager;
    friend class GameObject;
    friend class Component;
    friend class Transform;

    void Register(Component* component);
    // The scene's components of an indexed type (ComponentIndex slot), built on first use.
    const std::vector<Component*>& TypeList(int slot);
    // Marks a listed component as ticking or not (it became active and enabled, or stopped).
    void SetTicking(Component* component, bool ticking);
    void Adopt(std::unique_ptr<GameObject> object);
    std::unique_ptr<GameObject> Release(GameObject* object);
    void CompactLists();
    void AddToTypeLists(Component* component);
    // A component's place in a walk over its scene: its object's place, then its own on the object.
    static bool WalksBefore(const Component* a, const Component* b);
    void RemoveFromTypeLists(const GameObject* object);

    SceneManager& m_manager;
    std::string m_name;
    int m_buildIndex;
    int m_handle;
    bool m_loaded = true;
    bool m_listsDirty = false;
    std::vector<std::unique_ptr<GameObject>> m_objects;
    std::uint64_t m_nextObjectOrder = 1;
    // Per indexed type, once asked for: its components in scene order (enabled or not).
    struct IndexedList {
        bool built = false;
        std::vector<Component*> components;
    };
    std::vector<IndexedList> m_typeLists;
    // One tick list: the scene's components that override the callback, in the order they joined
    // the scene, and beside each whether it ticks now (active and enabled). A walk reads the flags
    // and touches only the components that tick, so a scene full of pooled copies costs its frame
    // next to nothing, and the order stays that of the scene.
    struct TickList {
        std::vector<Component*> components;
        std::vector<std::uint8_t> ticking;
        // Whether `component` is the one at `slot` (its recorded place in this list).
        bool Holds(std::uint32_t slot, const Component* component) const {
            return slot < components.size() && components[slot] == component;
        }
    };
    TickList m_update;
    TickList m_lateUpdate;
    TickList m_fixedUpdate;
    // The three lists in the order of a component's tick slots.
    std::array<TickList*, 3> TickLists() { return {&m_update, &m_lateUpdate, &m_fixedUpdate}; }
};

}  // namespace engine
