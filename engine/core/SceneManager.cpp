/*
 * Owns the loaded scenes, plus a separate one for objects that outlive them, and drives loading,
 * destruction and component callbacks. Load and unload requests wait in a queue until
 * ProgressLoads handles them on a later frame. Destroy likewise only marks and queues;
 * ProcessDestroys does the work, while DestroyImmediate does it on the spot. RunStart must run
 * before a new component can tick, because RunList passes over components that have not started. A
 * standard exception from Start, OnDestroy or a tick callback is logged against its component and
 * the pass goes on.
 */
#include "engine/core/SceneManager.h"

#include <cxxabi.h>

#include <algorithm>
#include <typeinfo>

#include "engine/core/Log.h"
#include "engine/core/Routine.h"
#include "engine/core/Time.h"

namespace engine {

namespace {
std::string TypeName(const Component& c) {
    int status = 0;
    const char* mangled = typeid(c).name();
    char* demangled = abi::__cxa_demangle(mangled, nullptr, nullptr, &status);
    std::string name = status == 0 && demangled ? demangled : mangled;
    // __cxa_demangle allocates its result with malloc, so it is released with free once copied. On
    // failure it returns null, the mangled name is used, and free does nothing.
    std::free(demangled);
    return name;
}
}  // namespace

// Pass a null e for a thrown value that is not a std::exception; the log then says "unknown
// exception".
void ReportCallbackException(const Component& component, const char* what, const std::exception* e) {
    log::Error("Exception in {}.{} of '{}': {}", TypeName(component), what, component.gameObject().Name(),
               e ? e->what() : "unknown exception");
}

// ----- AsyncOperation -----

void AsyncOperation::OnCompleted(std::function<void(AsyncOperation&)> callback) {
    // A finished operation calls back at once, inside this call. That covers a rejected load,
    // which is already finished when the caller receives it.
    if (m_done) {
        callback(*this);
    } else {
        m_callbacks.push_back(std::move(callback));
    }
}

// Callers set the error or the scene first, since callbacks read them from here. m_done is set and
// the list moved out before the loop, so a callback that registers another has it run directly
// instead of growing the list being walked.
void AsyncOperation::Finish() {
    m_done = true;
    m_progress = 1.0f;
    auto callbacks = std::move(m_callbacks);
    for (auto& cb : callbacks) {
        try {
            cb(*this);
        } catch (const std::exception& e) {
            log::Error("Exception in scene-load callback: {}", e.what());
        }
    }
}

// ----- SceneManager -----

SceneManager::SceneManager(Time& time, RoutineScheduler& routines) : m_time(time), m_routines(routines) {
    // Kept outside m_scenes, so Single loads do not unload it and the scene lookups do not return
    // it.
    m_surviveScene = std::make_unique<Scene>(*this, "DontDestroyOnLoad", -1, m_nextHandle++);
}

SceneManager::~SceneManager() {
    while (!m_scenes.empty())
        UnloadNow(m_scenes.back().get());
    // GetRootGameObjects returns a copy, so DestroyNow can erase from the scene's object list
    // while this loop runs.
    for (GameObject* root : m_surviveScene->GetRootGameObjects())
        DestroyNow(root);
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount())
        return nullptr;
    return m_scenes[static_cast<std::size_t>(index)].get();
}

Scene* SceneManager::GetSceneByBuildIndex(int buildIndex) const {
    for (const auto& s : m_scenes) {
        if (s->buildIndex() == buildIndex)
            return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : m_scenes) {
        if (s->name() == name)
            return s.get();
    }
    return nullptr;
}

Scene* SceneManager::GetActiveScene() const {
    return m_activeScene;
}

void SceneManager::SetActiveScene(Scene* scene) {
    // Null and the surviving scene are ignored, leaving the current choice in place.
    if (scene != nullptr && scene != m_surviveScene.get())
        m_activeScene = scene;
}

Scene& SceneManager::CreateScene(std::string name) {
    m_scenes.push_back(std::make_unique<Scene>(*this, std::move(name), -1, m_nextHandle++));
    Scene& scene = *m_scenes.back();
    if (m_activeScene == nullptr)
        m_activeScene = &scene;
    return scene;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    auto op = std::make_shared<AsyncOperation>();
    // A bad index still yields an operation, already finished and marked failed, so callers need
    // no null check.
    if (buildIndex < 0 || buildIndex >= sceneCountInBuildSettings()) {
        op->m_failed = true;
        op->m_error = "Scene with build index " + std::to_string(buildIndex) +
                      " couldn't be loaded: it is not in the build list (" +
                      std::to_string(sceneCountInBuildSettings()) + " scenes)";
        log::ErrorText(op->m_error);
        op->Finish();
        return op;
    }
    m_pendingLoads.push_back({buildIndex, mode, op, m_time.frameCount(), false, -1});
    return op;
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    auto op = std::make_shared<AsyncOperation>();
    if (scene == nullptr || scene == m_surviveScene.get()) {
        op->m_failed = true;
        op->m_error = "Cannot unload that scene";
        op->Finish();
        return op;
    }
    // The scene is remembered by handle, not by pointer. If something else unloads it before the
    // request falls due, the handle is simply not found and the operation fails.
    m_pendingLoads.push_back(
        {scene->buildIndex(), LoadSceneMode::Additive, op, m_time.frameCount(), true, scene->handle()});
    return op;
}

void SceneManager::ProgressLoads() {
    if (m_pendingLoads.empty())
        return;
    // Requests made this frame complete on a later one.
    std::vector<PendingLoad> due;
    // A request made in frame 10 stays in later while the count is 10 and becomes due at 11. Both
    // halves keep the order of the requests.
    std::vector<PendingLoad> later;
    for (auto& p : m_pendingLoads) {
        (p.requestFrame < m_time.frameCount() ? due : later).push_back(std::move(p));
    }
    // The queue is replaced before any callback runs, so requests made by callbacks join the new
    // queue and not the batch being walked.
    m_pendingLoads = std::move(later);
    for (auto& p : due) {
        if (p.unload) {
            auto it = std::find_if(m_scenes.begin(), m_scenes.end(),
                                   [&](const auto& s) { return s->handle() == p.sceneHandle; });
            if (it != m_scenes.end()) {
                UnloadNow(it->get());
            } else {
                p.operation->m_failed = true;
                p.operation->m_error = "Scene was already unloaded";
            }
            p.operation->Finish();
            continue;
        }
        const SceneEntry& entry = m_buildList[static_cast<std::size_t>(p.buildIndex)];
        // Old scenes go before the new one is created. If the builder then fails, they do not come
        // back and no scene is left active.
        if (p.mode == LoadSceneMode::Single) {
            while (!m_scenes.empty())
                UnloadNow(m_scenes.back().get());
        }
        m_scenes.push_back(std::make_unique<Scene>(*this, entry.name, p.buildIndex, m_nextHandle++));
        Scene* scene = m_scenes.back().get();
        std::string error;
        bool ok = false;
        if (!m_builder) {
            error = "no scene builder is installed";
        } else {
            try {
                // A builder that throws leaves ok false, so it takes the same failure path as one
                // that returns false.
                ok = m_builder(*scene, entry, error);
            } catch (const std::exception& e) {
                error = e.what();
            }
        }
        p.operation->m_progress = 0.9f;
        if (!ok) {
            log::Error("Scene '{}' ({}) failed to load: {}", entry.name, entry.path, error);
            // Destroys whatever the builder had already made. sceneUnloaded fires for this scene
            // although sceneLoaded never did.
            UnloadNow(scene);
            p.operation->m_failed = true;
            p.operation->m_error = error;
            p.operation->Finish();
            continue;
        }
        // An additive load leaves an existing active scene alone. This is settled before Finish,
        // so the operation's callbacks, which run ahead of sceneLoaded, already see the new active
        // scene.
        if (p.mode == LoadSceneMode::Single || m_activeScene == nullptr)
            m_activeScene = scene;
        p.operation->m_scene = scene;
        p.operation->Finish();
        try {
            sceneLoaded.Emit(*scene, p.mode);
        } catch (const std::exception& e) {
            log::Error("Exception in sceneLoaded handler: {}", e.what());
        }
    }
}

void SceneManager::UnloadNow(Scene* scene) {
    // Copied because the scene is freed before sceneUnloaded is emitted with its name.
    std::string name = scene->name();
    // Destroy roots one by one: OnDestroy may touch other objects of the scene.
    for (;;) {
        // Fetched anew each round, so roots that an OnDestroy removed are not visited again and
        // roots it created are destroyed too.
        auto roots = scene->GetRootGameObjects();
        if (roots.empty())
            break;
        DestroyNow(roots.front());
    }
    auto it = std::find_if(m_scenes.begin(), m_scenes.end(), [&](const auto& s) { return s.get() == scene; });
    if (it != m_scenes.end()) {
        (*it)->m_loaded = false;
        m_scenes.erase(it);
    }
    // The scene has been freed by now and its pointer serves only for the comparison. The first
    // scene still in the list takes over, or none.
    if (m_activeScene == scene)
        m_activeScene = m_scenes.empty() ? nullptr : m_scenes.front().get();
    try {
        sceneUnloaded.Emit(name);
    } catch (const std::exception& e) {
        log::Error("Exception in sceneUnloaded handler: {}", e.what());
    }
}

GameObject* SceneManager::CreateGameObject(std::string name, Transform* parent) {
    Scene* scene = parent ? parent->gameObject().scene() : m_activeScene;
    // With no active scene, CreateScene also makes the new one active, so later parentless objects
    // land in it as well.
    if (scene == nullptr)
        scene = &CreateScene("Untitled");
    return scene->CreateGameObject(std::move(name), parent);
}

void SceneManager::DontDestroyOnLoad(GameObject* object) {
    if (object == nullptr || object->scene() == nullptr)
        return;
    if (object->transform().parent() != nullptr) {
        log::Warning("DontDestroyOnLoad only works for root objects; '{}' has a parent", object->Name());
        return;
    }
    if (object->scene() == m_surviveScene.get())
        return;
    // Release hands over only the object itself; Adopt then fetches its children from the old
    // scene, level by level.
    m_surviveScene->Adopt(object->scene()->Release(object));
}

void SceneManager::Destroy(Object* object, float delay) {
    if (object == nullptr)
        return;
    if (dynamic_cast<Transform*>(object) != nullptr) {
        log::Warning("Destroying the transform component is not allowed; destroy the game object instead");
        return;
    }
    // A delayed object is not marked yet, so it stays in normal use and an earlier Destroy can
    // still claim it.
    if (delay > 0) {
        m_delayedDestroy.push_back({object->Id(), m_time.time() + delay});
        return;
    }
    if (object->IsDestroying())
        return;
    // The mark keeps a second Destroy from queueing the object again. The id is queued instead of
    // a pointer, so an object freed in the meantime resolves to null.
    object->MarkDestroying();
    m_pendingDestroy.push_back(object->Id());
}

void SceneManager::DestroyImmediate(GameObject* object) {
    if (object != nullptr)
        DestroyNow(object);
}

// Lists a parent before its children, which is the order in which DestroyNow runs their callbacks.
void SceneManager::CollectTree(GameObject* object, std::vector<GameObject*>& out) {
    out.push_back(object);
    for (Transform* child : object->transform().children())
        CollectTree(&child->gameObject(), out);
}

// Destroys the object and everything below it in stages, each finished for the whole tree before
// the next begins. The entire tree is marked first, so callbacks can already tell which objects
// are on their way out.
void SceneManager::DestroyNow(GameObject* object) {
    std::vector<GameObject*> tree;
    CollectTree(object, tree);
    for (GameObject* o : tree)
        o->MarkDestroying();
    // OnDisable for everything that was running, then OnDestroy for everything that woke up.
    for (GameObject* o : tree) {
        // Goes by index and rereads the size, since a callback may add components and reallocate
        // the vector.
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            m_routines.StopAll(c);
            c->SetActiveAndEnabled(false);
        }
        o->m_activeInHierarchy = false;
    }
    for (GameObject* o : tree) {
        for (std::size_t i = 0; i < o->m_components.size(); ++i) {
            Component* c = o->m_components[i].get();
            // A component that never woke gets no OnDestroy.
            if (!c->m_awoken || c->m_destroyed)
                continue;
            try {
                c->OnDestroy();
            } catch (const std::exception& e) {
                ReportCallbackException(*c, "OnDestroy", &e);
            }
        }
    }
    for (GameObject* o : tree) {
        for (auto& c : o->m_components) {
            c->m_destroyed = true;
            // Stopped a second time to catch routines started by the callbacks above.
            m_routines.StopAll(c.get());
        }
        if (o->m_scene)
            o->m_scene->m_listsDirty = true;
    }
    // m_pendingStart holds raw pointers, so they must be dropped before the objects are freed.
    m_pendingStart.erase(std::remove_if(m_pendingStart.begin(), m_pendingStart.end(),
                                        [](Component* c) { return c->m_destroyed; }),
                         m_pendingStart.end());
    Scene* scene = object->m_scene;
    object->transform().DetachFromParent();
    if (scene) {
        // Has to come before the freeing below, because it reads m_destroyed through the listed
        // pointers.
        scene->CompactLists();
        // Sorted by address for the binary search; the parent-first order is no longer needed.
        std::sort(tree.begin(), tree.end());
        auto& objects = scene->m_objects;
        // Move the dying objects out first, then free them, so no destructor sees a half-erased list.
        std::vector<std::unique_ptr<GameObject>> dying;
        for (auto& o : objects) {
            if (std::binary_search(tree.begin(), tree.end(), o.get()))
                dying.push_back(std::move(o));
        }
        // Moved-out entries are null. If B and D of A, B, C, D are dying, the list reads A, null,
        // C, null and closes up to A, C.
        objects.erase(std::remove(objects.begin(), objects.end(), nullptr), objects.end());
        dying.clear();
    }
}

void SceneManager::ProcessDestroys() {
    const double now = m_time.time();
    if (!m_delayedDestroy.empty()) {
        for (auto it = m_delayedDestroy.begin(); it != m_delayedDestroy.end();) {
            // The small margin absorbs rounding in the summed times: for a deadline of 2.0, a
            // clock of 1.9999999999 counts as due.
            if (now + 1e-9 >= it->at) {
                // Skips objects that are already gone and those marked by another request, which
                // would otherwise be queued twice.
                if (Object* o = Object::Resolve(it->id); o && !o->IsDestroying()) {
                    o->MarkDestroying();
                    m_pendingDestroy.push_back(o->Id());
                }
                it = m_delayedDestroy.erase(it);
            } else {
                ++it;
            }
        }
    }
    // OnDestroy may ask for more destruction; a few rounds settle it.
    for (int round = 0; round < 8 && !m_pendingDestroy.empty(); ++round) {
        // Requests made by OnDestroy go into the emptied queue and are handled in the next round.
        // After eight rounds the rest waits for the next call.
        auto pending = std::move(m_pendingDestroy);
        m_pendingDestroy.clear();
        for (ObjectId id : pending) {
            Object* o = Object::Resolve(id);
            // An earlier entry may have taken this one along, such as a parent destroyed before
            // its child.
            if (o == nullptr)
                continue;
            if (auto* go = dynamic_cast<GameObject*>(o)) {
                DestroyNow(go);
            } else if (auto* c = dynamic_cast<Component*>(o)) {
                if (c->m_destroyed)
                    continue;
                m_routines.StopAll(c);
                c->SetActiveAndEnabled(false);
                if (c->m_awoken) {
                    try {
                        c->OnDestroy();
                    } catch (const std::exception& e) {
                        ReportCallbackException(*c, "OnDestroy", &e);
                    }
                }
                c->m_destroyed = true;
                GameObject& owner = c->gameObject();
                if (owner.m_scene) {
                    owner.m_scene->m_listsDirty = true;
                    owner.m_scene->CompactLists();
                }
                m_pendingStart.erase(std::remove(m_pendingStart.begin(), m_pendingStart.end(), c),
                                     m_pendingStart.end());
                // Comes last, once the scene's lists and m_pendingStart no longer point to the
                // component.
                owner.RemoveDestroyedComponents();
            }
        }
    }
}

// A plain name matches an active object at any depth. A path such as "A/B/C" splits into "A",
// which must be an active root, and "B/C", looked up below it. If that lookup fails, the search
// goes on to the next root of the same name. Loaded scenes come first and the surviving scene
// last.
GameObject* SceneManager::Find(std::string_view nameOrPath) const {
    auto slash = nameOrPath.find('/');
    std::string_view first = nameOrPath.substr(0, slash);
    std::string_view rest =
        slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
    auto search = [&](const Scene& scene) -> GameObject* {
        for (const auto& o : scene.Objects()) {
            if (!o->activeInHierarchy())
                continue;
            if (slash == std::string_view::npos) {
                if (o->Name() == nameOrPath)
                    return o.get();
            } else if (o->transform().parent() == nullptr && o->Name() == first) {
                Transform* t = o->transform().Find(rest);
                if (t && t->gameObject().activeInHierarchy())
                    return &t->gameObject();
            }
        }
        return nullptr;
    };
    for (const auto& s : m_scenes) {
        if (GameObject* g = search(*s))
            return g;
    }
    return search(*m_surviveScene);
}

// The visitor returns true to end the whole search, not just the current scene. Objects being
// destroyed are passed over even when inactive ones are included.
void SceneManager::ForEachComponent(bool includeInactive,
                                    const std::function<bool(Component*)>& visit) const {
    auto walk = [&](const Scene& scene) {
        for (const auto& o : scene.Objects()) {
            if (!includeInactive && !o->activeInHierarchy())
                continue;
            if (o->IsDestroying())
                continue;
            for (const auto& c : o->Components()) {
                if (c->m_destroyed)
                    continue;
                if (!includeInactive && !c->enabled())
                    continue;
                if (visit(c.get()))
                    return true;
            }
        }
        return false;
    };
    for (const auto& s : m_scenes) {
        if (walk(*s))
            return;
    }
    walk(*m_surviveScene);
}

void SceneManager::ForEachIndexed(int slot, bool includeInactive,
                                  const std::function<bool(Component*)>& visit) const {
    // The same filter as the walk over every component, on the scene's list of the type.
    auto walk = [&](Scene& scene) {
        // The type list also holds disabled components and may hold destroyed ones until the next
        // compaction, so each entry is tested here.
        for (Component* c : scene.TypeList(slot)) {
            const GameObject& o = c->gameObject();
            if (c->m_destroyed || o.IsDestroying())
                continue;
            if (!includeInactive && (!o.activeInHierarchy() || !c->enabled()))
                continue;
            if (visit(c))
                return true;
        }
        return false;
    };
    for (const auto& s : m_scenes) {
        if (walk(*s))
            return;
    }
    walk(*m_surviveScene);
}

void SceneManager::ForEachScene(const std::function<void(Scene&)>& visit) {
    visit(*m_surviveScene);
    // An index loop, because a callback may create a scene and reallocate m_scenes. A scene
    // appended this way is visited in the same pass.
    for (std::size_t i = 0; i < m_scenes.size(); ++i)
        visit(*m_scenes[i]);
}

void SceneManager::QueueStart(Component* component) {
    m_pendingStart.push_back(component);
}

void SceneManager::RunStart() {
    std::vector<Component*> waiting;
    // Index loop: components enabled during Start are started in this same pass.
    for (std::size_t i = 0; i < m_pendingStart.size(); ++i) {
        Component* c = m_pendingStart[i];
        if (c->m_destroyed || c->m_started)
            continue;
        // Not running yet, so it keeps its turn for a later pass. From active A, disabled B and
        // already started C, A starts, B stays queued and C is dropped.
        if (!c->m_activeAndEnabled) {
            waiting.push_back(c);
            continue;
        }
        // Set before the call, so a Start that throws is not tried again and a duplicate entry is
        // skipped.
        c->m_started = true;
        c->m_pendingStart = false;
        try {
            c->Start();
        } catch (const std::exception& e) {
            ReportCallbackException(*c, "Start", &e);
        } catch (...) {
            ReportCallbackException(*c, "Start", nullptr);
        }
    }
    m_pendingStart = std::move(waiting);
}

void SceneManager::RunList(Scene::TickList Scene::*list, void (Component::*method)(), const char* what) {
    auto run = [&](Scene& scene) {
        Scene::TickList& ticks = scene.*list;
        // The size is reread because callbacks can add components during the walk. Those are
        // reached too, but tick only if their Start has run.
        for (std::size_t i = 0; i < ticks.components.size(); ++i) {
            if (ticks.ticking[i] == 0)
                continue;
            Component* c = ticks.components[i];
            // Null marks a component released during a walk. m_started holds back one that is
            // enabled but still waiting for RunStart.
            if (c == nullptr || !c->m_activeAndEnabled || !c->m_started)
                continue;
            try {
                (c->*method)();
            } catch (const std::exception& e) {
                ReportCallbackException(*c, what, &e);
            } catch (...) {
                ReportCallbackException(*c, what, nullptr);
            }
        }
        // Left until the walk is over, because closing a gap shifts later entries: removing slot 2
        // while i is 2 would move slot 3 into its place and the loop would miss it.
        scene.CompactLists();
    };
    ForEachScene(run);
}

// The list and the method must belong together, since a list holds only components that declare
// that callback.
void SceneManager::RunFixedUpdate() {
    RunList(&Scene::m_fixedUpdate, &Component::FixedUpdate, "FixedUpdate");
}
void SceneManager::RunUpdate() {
    RunList(&Scene::m_update, &Component::Update, "Update");
}
void SceneManager::RunLateUpdate() {
    RunList(&Scene::m_lateUpdate, &Component::LateUpdate, "LateUpdate");
}

}  // namespace engine
