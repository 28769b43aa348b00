/*
 * Keeps a scene's objects in joining order, together with two kinds of component lists: tick
 * lists, one for each frame callback, and type lists that are filled on first query. Adopt gives
 * an object its place and registers its components; Release undoes both, so a move between scenes
 * is a Release followed by an Adopt. Tick lists are walked by index while callbacks run, so
 * Release leaves null holes and sets m_listsDirty, and CompactLists closes them later. m_tickSlots
 * must match each listed component's position, because SetTicking and Release look it up there
 * without searching.
 */
#include "engine/core/Scene.h"

#include <algorithm>

#include "engine/core/ComponentIndex.h"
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
    // Must precede Adopt, so the object already counts as under construction when it is registered
    // and parented. Unlike CreateGameObject, the active state is not refreshed here.
    raw->BeginBuild();
    Adopt(std::move(object));
    if (parent != nullptr)
        raw->transform().SetParent(parent, false);
    return raw;
}

namespace {
// Same order as TickLists() and m_tickSlots, since one index k serves all three; swapping two
// entries would file components under the wrong callback.
constexpr std::uint16_t kTickKinds[3] = {kCallsUpdate, kCallsLateUpdate, kCallsFixedUpdate};
}

void Scene::Register(Component* component) {
    const std::array<TickList*, 3> lists = TickLists();
    for (std::size_t k = 0; k < 3; ++k) {
        if ((component->Callbacks() & kTickKinds[k]) == 0)
            continue;
        // The slot is the list's size before the push: joining a list of four gives slot 4. Slots
        // of callbacks the component lacks are left alone.
        component->m_tickSlots[k] = static_cast<std::uint32_t>(lists[k]->components.size());
        lists[k]->components.push_back(component);
        lists[k]->ticking.push_back(component->m_activeAndEnabled ? 1 : 0);
    }
    AddToTypeLists(component);
}

// A strict order, as upper_bound requires. Component 5 of object 3 comes before component 0 of
// object 4, because the object decides first.
bool Scene::WalksBefore(const Component* a, const Component* b) {
    const std::uint64_t oa = a->gameObject().m_sceneOrder, ob = b->gameObject().m_sceneOrder;
    return oa != ob ? oa < ob : a->m_order < b->m_order;
}

void Scene::AddToTypeLists(Component* component) {
    for (std::size_t slot = 0; slot < m_typeLists.size(); ++slot) {
        IndexedList& list = m_typeLists[slot];
        // A list not built yet can be skipped, because TypeList gathers it from m_objects when
        // first asked.
        if (!list.built || !ComponentIndex::MatchAt(slot)(component))
            continue;
        auto& v = list.components;
        // Mostly a new object's components, which go last; a component added to an older object
        // takes its place among the others.
        if (v.empty() || WalksBefore(v.back(), component)) {
            v.push_back(component);
        } else {
            v.insert(std::upper_bound(v.begin(), v.end(), component, WalksBefore), component);
        }
    }
}

void Scene::RemoveFromTypeLists(const GameObject* object) {
    for (IndexedList& list : m_typeLists) {
        std::erase_if(list.components, [&](const Component* c) { return &c->gameObject() == object; });
    }
}

// The result refers to the live list, so registering, releasing or indexing another type can
// change or move it.
const std::vector<Component*>& Scene::TypeList(int slot) {
    const auto index = static_cast<std::size_t>(slot);
    if (m_typeLists.size() < ComponentIndex::Count())
        m_typeLists.resize(ComponentIndex::Count());
    IndexedList& list = m_typeLists[index];
    if (!list.built) {
        // No compaction here: a query may come from inside a walk over the tick lists.
        const ComponentIndex::Match match = ComponentIndex::MatchAt(index);
        for (const auto& o : m_objects) {
            for (const auto& c : o->m_components) {
                if (!c->m_destroyed && match(c.get()))
                    list.components.push_back(c.get());
            }
        }
        list.built = true;
    }
    return list.components;
}

// Only flips flags and never moves entries, so slots stay valid when a component is switched
// during a walk. Holds filters out lists the component is not in.
void Scene::SetTicking(Component* component, bool ticking) {
    const std::array<TickList*, 3> lists = TickLists();
    for (std::size_t k = 0; k < 3; ++k) {
        const std::uint32_t slot = component->m_tickSlots[k];
        if (lists[k]->Holds(slot, component))
            lists[k]->ticking[slot] = ticking ? 1 : 0;
    }
}

void Scene::Adopt(std::unique_ptr<GameObject> object) {
    GameObject* raw = object.get();
    raw->m_scene = this;
    // Set before Register, which sorts by it. A moved object gets a fresh number and so goes last.
    raw->m_sceneOrder = m_nextObjectOrder++;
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
    const std::array<TickList*, 3> lists = TickLists();
    for (const auto& c : owned->m_components) {
        for (std::size_t k = 0; k < 3; ++k) {
            std::uint32_t& slot = c->m_tickSlots[k];
            if (lists[k]->Holds(slot, c.get())) {
                lists[k]->components[slot] = nullptr;
                lists[k]->ticking[slot] = 0;
            }
            // Forget the old position, so it cannot be mistaken for one in the next scene's lists.
            slot = Component::kNotTicking;
        }
    }
    RemoveFromTypeLists(owned.get());
    m_listsDirty = true;
    owned->m_scene = nullptr;
    return owned;
}

// Reads m_destroyed through the listed pointers, so it must run before destroyed components are
// freed.
void Scene::CompactLists() {
    if (!m_listsDirty)
        return;
    const std::array<TickList*, 3> lists = TickLists();
    for (std::size_t k = 0; k < 3; ++k) {
        TickList& list = *lists[k];
        std::size_t kept = 0;
        for (std::size_t i = 0; i < list.components.size(); ++i) {
            Component* c = list.components[i];
            if (c == nullptr)
                continue;
            if (c->m_destroyed) {
                c->m_tickSlots[k] = Component::kNotTicking;
                continue;
            }
            // Slides survivors down in order and rewrites their slots. With A, null, B, destroyed
            // C and D, the kept slots are A 0, B 1, D 2, and the list shrinks to three.
            c->m_tickSlots[k] = static_cast<std::uint32_t>(kept);
            list.components[kept] = c;
            list.ticking[kept] = list.ticking[i];
            ++kept;
        }
        list.components.resize(kept);
        list.ticking.resize(kept);
    }
    for (IndexedList& list : m_typeLists)
        std::erase_if(list.components, [](const Component* c) { return c->m_destroyed; });
    m_listsDirty = false;
}

}  // namespace engine
