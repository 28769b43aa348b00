/*
 * Keeps an object's components and its active state in the hierarchy in step. An object is active
 * when its own flag is set, its parent is active, it is in a scene and it is no longer being
 * built. A change of that result wakes and enables the components, or stops their routines and
 * disables them, and then moves on to the children. Components marked as destroyed stay in the
 * list until RemoveDestroyedComponents takes them out.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject::GameObject(std::string name) : Object(std::move(name)) {
    auto transform = std::make_unique<Transform>();
    m_transform = transform.get();
    m_transform->m_gameObject = this;
    // The transform is a component too, so its own transform() has to lead back to itself.
    m_transform->m_transform = m_transform;
    m_transform->SetName(Name());
    m_components.push_back(std::move(transform));
}

GameObject::~GameObject() = default;

void GameObject::SetLayer(int layer) {
    if (layer < 0 || layer > 31) {
        log::Warning("Layer {} of '{}' is outside 0..31; kept {}", layer, Name(), m_layer);
        return;
    }
    m_layer = layer;
}

Component* GameObject::AttachComponent(std::unique_ptr<Component> component, std::uint16_t callbacks) {
    Component* raw = component.get();
    raw->m_gameObject = this;
    raw->m_transform = m_transform;
    raw->m_callbacks = callbacks;
    raw->m_order = m_nextComponentOrder++;
    m_heard |= callbacks;
    if (raw->Name().empty())
        raw->SetName(Name());
    m_components.push_back(std::move(component));
    if (m_scene != nullptr)
        m_scene->Register(raw);
    if (m_activeInHierarchy) {
        raw->CallAwake();
        // Awake may have deactivated the object, disabled the component or destroyed it, so all
        // three are checked again before OnEnable.
        if (m_activeInHierarchy && raw->m_enabled && !raw->m_destroyed)
            raw->SetActiveAndEnabled(true);
    }
    return raw;
}

void GameObject::SetActive(bool active) {
    if (m_activeSelf == active)
        return;
    m_activeSelf = active;
    RefreshActiveInHierarchy();
}

void GameObject::CompleteBuild() {
    // Clear the whole tree first, then let activation walk down from here.
    std::vector<GameObject*> stack{this};
    while (!stack.empty()) {
        GameObject* o = stack.back();
        stack.pop_back();
        // A child whose flag was still set when the activation walk reached it would count as
        // inactive and be left so.
        o->m_building = false;
        for (Transform* child : o->m_transform->children())
            stack.push_back(&child->gameObject());
    }
    RefreshActiveInHierarchy();
}

void GameObject::RefreshActiveInHierarchy(bool suppressCallbacks) {
    const Transform* parent = m_transform->parent();
    const bool parentActive = parent == nullptr || parent->gameObject().m_activeInHierarchy;
    const bool now = m_activeSelf && parentActive && !m_building && m_scene != nullptr;
    // Children depend on this object only through this flag, so when it stays the same the walk
    // can end here.
    if (now == m_activeInHierarchy)
        return;
    m_activeInHierarchy = now;
    if (now) {
        // Index loops: Awake and OnEnable may add components or children.
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            if (c->m_destroyed)
                continue;
            c->CallAwake();
            if (!m_activeInHierarchy)
                return;  // Awake turned the object off again
            if (c->m_enabled)
                c->SetActiveAndEnabled(true);
            if (!m_activeInHierarchy)
                return;
        }
    } else {
        for (std::size_t i = 0; i < m_components.size(); ++i) {
            Component* c = m_components[i].get();
            // Routines end even when callbacks are suppressed; in that case OnDisable is not
            // called and the component's own active state is left as it was.
            c->StopAllRoutines();
            if (!suppressCallbacks)
                c->SetActiveAndEnabled(false);
        }
    }
    // Runs after this object's own components, so parents are enabled, and also disabled, before
    // their children.
    for (std::size_t i = 0; i < m_transform->children().size(); ++i) {
        m_transform->children()[i]->gameObject().RefreshActiveInHierarchy(suppressCallbacks);
    }
}

}  // namespace engine

namespace engine {

void GameObject::RemoveDestroyedComponents() {
    std::vector<std::unique_ptr<Component>> dying;
    for (auto& c : m_components) {
        // The transform is never taken out alone, since m_transform and every component's shortcut
        // point to it.
        if (c->m_destroyed && c.get() != m_transform)
            dying.push_back(std::move(c));
    }
    // Moving the pointers out left nulls behind, which are erased here. The components themselves
    // are destroyed when `dying` goes out of scope, by which time the list no longer holds them.
    m_components.erase(std::remove(m_components.begin(), m_components.end(), nullptr), m_components.end());
}

}  // namespace engine
