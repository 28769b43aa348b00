#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/SceneManager.h"

namespace engine {

Scene::Scene(SceneManager& manager, std::string name, int buildIndex, int handle)
    : m_manager(manager), m_name(std::move(name)), m_buildIndex(buildIndex), m_handle(handle) {}

Scene::~Scene() = default;

std::vector<GameObject*> Scene::GetRootGameObjects() const {
    std::vector<GameObject*> roots;
    for (const auto& o : m_objects) {
        if (o->transform().parent() == nullptr)
            roots.push_back(o.get());
    }
    return roots;
}

GameObject* Scene::CreateGameObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    Adopt(std::move(object));
    if (parent != nullptr)
        raw->transform().SetParent(parent, false);
    raw->RefreshActiveInHierarchy();
    return raw;
}

GameObject* Scene::CreateBuildingObject(std::string name, Transform* parent) {
    auto object = std::make_unique<GameObject>(std::move(name));
    GameObject* raw = object.get();
    raw->BeginBuild();
    Adopt(std::move(object));
    if (parent != nullptr)
        raw->transform().SetParent(parent, false);
    return raw;
}

void Scene::Register(Component* component) {
    const auto flags = component->Callbacks();
    if (flags & kCallsUpdate)
        m_update.push_back(component);
    if (flags & kCallsLateUpdate)
        m_lateUpdate.push_back(component);
    if (flags & kCallsFixedUpdate)
        m_fixedUpdate.push_back(component);
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->m_scene = this;
    m_objects.push_back(std::move(object));
    for (const auto& c : raw->m_components)
        Register(c.get());
    // Children travel with their parent.
    for (Transform* child : raw->transform().children()) {
        GameObject& childObject = child->gameObject();
        if (childObject.m_scene != this && childObject.m_scene != nullptr) {
            Adopt(childObject.m_scene->Release(&childObject));
        }
    }
}

std::unique_ptr<GameObject> Scene::Release(GameObject* object) {
    auto it =
        std::find_if(m_objects.begin(), m_objects.end(), [&](const auto& o) { return o.get() == object; });
    if (it == m_objects.end())
        return nullptr;
    std::unique_ptr<GameObject> owned = std::move(*it);
    m_objects.erase(it);
    // Leave holes in the tick lists: a walk may be in progress; holes are compacted afterwards.
    for (auto* list : {&m_update, &m_lateUpdate, &m_fixedUpdate}) {
        for (auto& c : *list) {
            if (c != nullptr && &c->gameObject() == object)
                c = nullptr;
        }
    }
    m_listsDirty = true;
    owned->m_scene = nullptr;
    return owned;
}

void Scene::CompactLists() {
    if (!m_listsDirty)
        return;
    auto dead = [](Component* c) { return c == nullptr || c->m_destroyed; };
    for (auto* list : {&m_update, &m_lateUpdate, &m_fixedUpdate}) {
        list->erase(std::remove_if(list->begin(), list->end(), dead), list->end());
    }
    m_listsDirty = false;
}

}  // namespace engine
