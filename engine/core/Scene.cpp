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

namespace {
constexpr std::uint16_t kTickKinds[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
}

void Scene::Register(Component* component) {
    // A component arriving with its object from another scene may be ticking already; a new one
    // joins the lists when it is first enabled.
    if (component->m_activeAndEnabled)
        SetTicking(component, true);
}

void Scene::SetTicking(Component* component, bool ticking) {
    std::vector<Component*>* lists[3] = {&m_update, &m_lateUpdate, &m_fixedUpdate};
    for (std::size_t k = 0; k < 3; ++k) {
        if ((component->Callbacks() & kTickKinds[k]) == 0)
            continue;
        std::vector<Component*>& list = *lists[k];
        std::uint32_t& slot = component->m_tickSlots[k];
        const bool listed = slot < list.size() && list[slot] == component;
        if (ticking && !listed) {
            slot = static_cast<std::uint32_t>(list.size());
            list.push_back(component);
        } else if (!ticking) {
            // Leave a hole: a walk may be in progress; holes are compacted afterwards.
            if (listed) {
                list[slot] = nullptr;
                m_listsDirty = true;
            }
            slot = Component::kNotTicking;
        }
    }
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
    for (const auto& c : owned->m_components)
        SetTicking(c.get(), false);
    m_listsDirty = true;
    owned->m_scene = nullptr;
    return owned;
}

void Scene::CompactLists() {
    if (!m_listsDirty)
        return;
    std::vector<Component*>* lists[3] = {&m_update, &m_lateUpdate, &m_fixedUpdate};
    for (std::size_t k = 0; k < 3; ++k) {
        std::vector<Component*>& list = *lists[k];
        std::size_t kept = 0;
        for (Component* c : list) {
            if (c == nullptr)
                continue;
            if (c->m_destroyed) {
                c->m_tickSlots[k] = Component::kNotTicking;
                continue;
            }
            c->m_tickSlots[k] = static_cast<std::uint32_t>(kept);
            list[kept++] = c;
        }
        list.resize(kept);
    }
    m_listsDirty = false;
}

}  // namespace engine
