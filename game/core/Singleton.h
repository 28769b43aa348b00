#pragma once
// Single-instance bases of the game's managers.
//   SceneSingleton<T>       a scene component that must exist once; found (or made from a template)
//                           on first use, extra copies destroy themselves.
//   SimpleSceneSingleton<T> the first active copy is the instance; later copies destroy themselves.
//   Singleton<T>            a plain object made on first use that lives for the whole run.
//   DontDestroyOnLoader     a marker that keeps its object alive across scene loads.
// When Instance() is empty: the instance reads as absent (null) while its object is inactive or
// the component disabled, and once it is destroyed; the bases never hand out a manager that is
// not running. A SimpleSceneSingleton that overrides OnEnable calls Claim() first, a
// SceneSingleton that overrides Awake calls ClaimOnAwake() first, and either stops when it gets
// false (the copy is a duplicate and is being destroyed).
// A screen (or any component with a base of its own) passes that base as the second argument:
//   class UiShop : public SimpleSceneSingleton<UiShop, UICanvasWith<UiShopConfig>> { ... };
// A class that uses SceneSingleton may declare
//   static constexpr game::SingletonAttribute kSingletonAttribute{"TemplateName", true};
// to be made from templates/<TemplateName>.json when none exists, and/or to survive scene loads.
#include <string_view>
#include <type_traits>

#include "engine/EngineSetup.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace game {

struct SingletonAttribute {
    std::string_view Name;
    bool IsDontDestroy = false;
};

template <class T, class = void>
struct HasSingletonAttribute : std::false_type {};
template <class T>
struct HasSingletonAttribute<T, std::void_t<decltype(T::kSingletonAttribute)>> : std::true_type {};

template <class T>
class SceneSingleton : public engine::Component {
public:
    static T* Instance() {
        if (!_instantiated || !_instance)
            Find();
        return Running(_instance.Get());
    }
    // The instance already found or awake, under the same rule, without searching the scenes when
    // there is none: for callers on every frame or every shot.
    static T* Current() { return Running(_instance.Get()); }
    static void SetInstance(T* value) {
        _instance = value;
        _instantiated = value != nullptr;
    }
    static bool Instantiated() { return _instantiated; }

    bool isDestroy = false;

    void Awake() override { ClaimOnAwake(); }
    void OnDestroy() override {
        if (_instance.Get() == static_cast<T*>(this))
            _instantiated = false;
    }

    virtual void OnAwake() {}
    virtual void Init() {}

protected:
    // False when this copy is a duplicate and destroys itself.
    bool ClaimOnAwake() {
        isDestroy = false;
        if (engine::Scenes().template FindObjectsOfType<T>().size() > 1) {
            isDestroy = true;
            engine::Destroy(&gameObject());
        } else if (Running(_instance.Get()) == nullptr) {
            // The only running copy: the first read need not search for it.
            SetInstance(static_cast<T*>(this));
        }
        OnAwake();
        return !isDestroy;
    }

private:
    static T* Running(T* t) { return t != nullptr && t->isActiveAndEnabled() ? t : nullptr; }
    static void Find() {
        auto all = engine::Scenes().template FindObjectsOfType<T>();
        if (!all.empty()) {
            _instance = all.front();
            for (std::size_t i = 1; i < all.size(); ++i)
                engine::Scenes().DestroyImmediate(&all[i]->gameObject());
            if constexpr (HasSingletonAttribute<T>::value) {
                if (T::kSingletonAttribute.IsDontDestroy) {
                    engine::Scenes().DontDestroyOnLoad(
                        &all.front()->gameObject().transform().root()->gameObject());
                }
            }
            _instantiated = true;
            return;
        }
        if constexpr (HasSingletonAttribute<T>::value) {
            if (T::kSingletonAttribute.Name.empty())
                return;
            const std::string path = "templates/" + std::string(T::kSingletonAttribute.Name) + ".json";
            engine::GameObject* made = nullptr;
            try {
                made = engine::Assets().Instantiate(*engine::Assets().LoadTemplate(path));
            } catch (const std::exception& e) {
                engine::log::Error("{}", e.what());
            }
            _instance = made ? made->GetComponent<T>() : nullptr;
            if (made)
                made->SetName(TypeName());
            if (made && T::kSingletonAttribute.IsDontDestroy)
                engine::Scenes().DontDestroyOnLoad(made);
            _instantiated = true;
        }
    }
    static std::string TypeName() {
        std::string_view full = __PRETTY_FUNCTION__;
        auto at = full.find("T = ");
        if (at == std::string_view::npos)
            return "Singleton";
        auto end = full.find_first_of(";]", at);
        std::string_view name = full.substr(at + 4, end - at - 4);
        auto colons = name.rfind("::");
        return std::string(colons == std::string_view::npos ? name : name.substr(colons + 2));
    }

    static inline engine::Ref<T> _instance;
    static inline bool _instantiated = false;
};

template <class T, class Base = engine::Component>
class SimpleSceneSingleton : public Base {
    static_assert(std::is_base_of_v<engine::Component, Base>);

public:
    static T* Instance() {
        T* t = instance.Get();
        return t != nullptr && t->isActiveAndEnabled() ? t : nullptr;
    }

    void OnEnable() override {
        if (Claim())
            Base::OnEnable();
    }

protected:
    // Makes this the instance; false when another one is running, and this copy destroys itself.
    bool Claim() {
        if (Instance() != nullptr && Instance() != this) {
            engine::Destroy(&this->gameObject());
            return false;
        }
        instance = static_cast<T*>(this);
        return true;
    }

    static inline engine::Ref<T> instance;
};

// T makes its constructor private and befriends Singleton<T>.
template <class T>
class Singleton {
public:
    static T& Instance() {
        static T* instance = new T();  // lives for the whole run, on purpose
        return *instance;
    }

protected:
    Singleton() = default;
};

class DontDestroyOnLoader : public engine::Component {
public:
    static DontDestroyOnLoader* Instance() { return s_instance.Get(); }
    void OnEnable() override;

private:
    static inline engine::Ref<DontDestroyOnLoader> s_instance;
};

}  // namespace game
