#pragma once
// Scenes by build index, loaded asynchronously (single or additive) and completed over later
// frames; objects that survive loads; find by type and name; deferred destruction; and the
// per-frame walks over the components of every loaded scene.
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/ComponentIndex.h"
#include "engine/core/Scene.h"
#include "engine/core/Signal.h"

namespace engine {

class RoutineScheduler;
class Time;

enum class LoadSceneMode { Single, Additive };

struct SceneEntry {
    std::string name;
    std::string path;  // relative to the assets folder
};

// A scene load or unload in flight; poll isDone once per frame.
class AsyncOperation {
public:
    bool isDone() const { return m_done; }
    float progress() const { return m_progress; }
    bool failed() const { return m_failed; }
    const std::string& error() const { return m_error; }
    // The scene that was loaded (null until done, or when it failed).
    Scene* scene() const { return m_scene; }
    // Runs once when done (at once if it already is).
    void OnCompleted(std::function<void(AsyncOperation&)> callback);

private:
    friend class SceneManager;
    void Finish();
    bool m_done = false;
    bool m_failed = false;
    float m_progress = 0;
    std::string m_error;
    Scene* m_scene = nullptr;
    std::vector<std::function<void(AsyncOperation&)>> m_callbacks;
};

class SceneManager {
public:
    // Fills a new scene from its entry; returns false (with an error) when the file is unusable.
    using SceneBuilder = std::function<bool(Scene&, const SceneEntry&, std::string& error)>;

    SceneManager(Time& time, RoutineScheduler& routines);
    ~SceneManager();
    SceneManager(const SceneManager&) = delete;
    SceneManager& operator=(const SceneManager&) = delete;

    // ----- configuration -----
    void SetBuildList(std::vector<SceneEntry> entries) { m_buildList = std::move(entries); }
    const std::vector<SceneEntry>& BuildList() const { return m_buildList; }
    int sceneCountInBuildSettings() const { return static_cast<int>(m_buildList.size()); }
    void SetSceneBuilder(SceneBuilder builder) { m_builder = std::move(builder); }

    // ----- loaded scenes (the survive-load scene is not counted) -----
    int sceneCount() const { return static_cast<int>(m_scenes.size()); }
    Scene* GetSceneAt(int index) const;
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetSceneByName(std::string_view name) const;
    Scene* GetActiveScene() const;
    void SetActiveScene(Scene* scene);
    // An empty scene made at run time (tests, tools).
    Scene& CreateScene(std::string name);
    Scene& DontDestroyOnLoadScene() { return *m_surviveScene; }

    // ----- loading -----
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);
    bool IsLoading() const { return !m_pendingLoads.empty(); }
    Signal<Scene&, LoadSceneMode> sceneLoaded;
    Signal<const std::string&> sceneUnloaded;

    // ----- objects -----
    GameObject* CreateGameObject(std::string name, Transform* parent = nullptr);
    // Moves a root object (and its children) into the scene that survives loads.
    void DontDestroyOnLoad(GameObject* object);
    // Destruction happens at the end of the frame (after `delay` seconds of game time if given).
    void Destroy(Object* object, float delay = 0);
    // Destroys now; only for the engine's own teardown paths and tests.
    void DestroyImmediate(GameObject* object);

    // Active objects only; "A/B" is a path from a root object.
    GameObject* Find(std::string_view nameOrPath) const;
    // Components of a type: enabled ones on active objects unless includeInactive, in scene load
    // order (the survive-load scene last), then object order, then component order on the object.
    // A type added to the ComponentIndex is read from the scenes' lists of it; any other type costs
    // a walk over every component.
    template <class T>
    T* FindObjectOfType(bool includeInactive = false) const {
        T* found = nullptr;
        if (const int slot = ComponentIndex::SlotOf<T>(); slot >= 0) {
            ForEachIndexed(slot, includeInactive, [&](Component* c) {
                found = static_cast<T*>(c);
                return true;
            });
            return found;
        }
        ForEachComponent(includeInactive, [&](Component* c) {
            found = dynamic_cast<T*>(c);
            return found != nullptr;
        });
        return found;
    }
    template <class T>
    std::vector<T*> FindObjectsOfType(bool includeInactive = false) const {
        std::vector<T*> out;
        if (const int slot = ComponentIndex::SlotOf<T>(); slot >= 0) {
            ForEachIndexed(slot, includeInactive, [&](Component* c) {
                out.push_back(static_cast<T*>(c));
                return false;
            });
            return out;
        }
        ForEachComponent(includeInactive, [&](Component* c) {
            if (auto* t = dynamic_cast<T*>(c))
                out.push_back(t);
            return false;
        });
        return out;
    }

    // ----- frame phases, driven by Engine::Frame -----
    void RunFixedUpdate();
    void RunStart();
    void RunUpdate();
    void RunLateUpdate();
    void ProcessDestroys();
    void ProgressLoads();

    // Called by components as their state changes.
    void QueueStart(Component* component);
    RoutineScheduler& Routines() { return m_routines; }

private:
    struct PendingLoad {
        int buildIndex;
        LoadSceneMode mode;
        std::shared_ptr<AsyncOperation> operation;
        std::uint64_t requestFrame;
        bool unload = false;
        int sceneHandle = -1;
    };
    struct DelayedDestroy {
        ObjectId id;
        double at;
    };

    void ForEachComponent(bool includeInactive, const std::function<bool(Component*)>& visit) const;
    void ForEachIndexed(int slot, bool includeInactive, const std::function<bool(Component*)>& visit) const;
    void ForEachScene(const std::function<void(Scene&)>& visit);
    void UnloadNow(Scene* scene);
    void DestroyNow(GameObject* object);
    void CollectTree(GameObject* object, std::vector<GameObject*>& out);
    void RunList(Scene::TickList Scene::*list, void (Component::*method)(), const char* what);

    Time& m_time;
    RoutineScheduler& m_routines;
    std::vector<SceneEntry> m_buildList;
    SceneBuilder m_builder;
    std::unique_ptr<Scene> m_surviveScene;
    std::vector<std::unique_ptr<Scene>> m_scenes;
    Scene* m_activeScene = nullptr;
    int m_nextHandle = 1;
    std::vector<PendingLoad> m_pendingLoads;
    std::vector<Component*> m_pendingStart;
    std::vector<ObjectId> m_pendingDestroy;
    std::vector<DelayedDestroy> m_delayedDestroy;
};

// Logs an exception escaping a callback with the object's name; the frame goes on.
void ReportCallbackException(const Component& component, const char* what, const std::exception* e);

}  // namespace engine
