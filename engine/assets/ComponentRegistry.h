#pragma once
// The table from a component's type name in data to its factory and its configuration reader.
//
// A configurable component names its configuration struct `Config`, read with
// NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT (absent members keep their defaults; unknown
// members are load errors, which catches typos). The component either derives from its Config
// (fields read directly by their names) or has a member `Config config;`. A Config may declare
// `void Validate(engine::ConfigErrors&) const` for the checks of meaning (ConfigErrors.h); its
// faults fail the read with ConfigInvalid, which names the field.
//
//   struct MoverConfig { float speed = 2; NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(MoverConfig, speed) };
//   class Mover : public engine::Component, public MoverConfig { public: using Config = MoverConfig; ... };
//   engine::ComponentRegistry::Instance().Register<Mover>("Mover");
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "engine/assets/ConfigErrors.h"
#include "engine/core/Component.h"

namespace engine {

template <class T, class = void>
struct HasConfig : std::false_type {};
template <class T>
struct HasConfig<T, std::void_t<typename T::Config>> : std::true_type {};

class ComponentRegistry {
public:
    struct Entry {
        std::string typeName;
        std::type_index type = typeid(void);
        std::uint16_t callbacks = 0;
        std::function<std::unique_ptr<Component>()> create;
        // Reads and validates a configuration once (throws nlohmann exceptions, ConfigInvalid or
        // std::runtime_error).
        std::function<std::shared_ptr<const void>(const nlohmann::json&)> parse;
        // Copies a parsed configuration into a component (references report to the collector).
        std::function<void(Component&, const void*)> apply;
    };

    static ComponentRegistry& Instance();

    template <class T>
    void Register(std::string typeName) {
        static_assert(std::is_base_of_v<Component, T>);
        Entry e;
        e.typeName = typeName;
        e.type = typeid(T);
        e.callbacks = CallbacksOf<T>();
        e.create = [] { return std::make_unique<T>(); };
        if constexpr (HasConfig<T>::value) {
            using C = typename T::Config;
            e.parse = [](const nlohmann::json& j) -> std::shared_ptr<const void> {
                CheckKnownMembers(j, nlohmann::json(C{}));
                auto config = std::make_shared<C>();
                if (j.is_null()) {
                    ValidateConfig(*config);
                    return config;
                }
                try {
                    *config = j.get<C>();
                } catch (const nlohmann::json::exception& e) {
                    // Find the member at fault by reading each one alone.
                    for (const auto& [key, value] : j.items()) {
                        try {
                            (void)nlohmann::json{{key, value}}.get<C>();
                        } catch (const nlohmann::json::exception&) {
                            throw std::runtime_error("field '" + key + "': " + e.what());
                        }
                    }
                    throw;
                }
                ValidateConfig(*config);
                return config;
            };
            e.apply = [](Component& c, const void* config) {
                T& t = static_cast<T&>(c);
                const C& cfg = *static_cast<const C*>(config);
                if constexpr (std::is_base_of_v<C, T>) {
                    static_cast<C&>(t) = cfg;
                } else {
                    t.config = cfg;
                }
            };
        } else {
            e.parse = [](const nlohmann::json& j) -> std::shared_ptr<const void> {
                CheckKnownMembers(j, nlohmann::json::object());
                return nullptr;
            };
            e.apply = [](Component&, const void*) {};
        }
        m_entries[std::move(typeName)] = std::move(e);
    }

    const Entry* Find(std::string_view typeName) const;
    std::vector<std::string> TypeNames() const;

    // One component's configuration in a scene being loaded, and where it was written.
    struct ConfigSite {
        const Entry* entry = nullptr;
        const void* config = nullptr;  // the parsed Config; null for a component without one
        std::string file;
        std::string field;  // JSON pointer of the configuration inside `file`
        // The configuration when the component is a T, else null.
        template <class T>
        const typename T::Config* ConfigOf() const {
            return entry != nullptr && entry->type == std::type_index(typeid(T))
                       ? static_cast<const typename T::Config*>(config)
                       : nullptr;
        }
    };
    struct SceneFault {
        std::string file;
        std::string field;
        std::string message;
    };
    // A rule that spans the components of a scene (every template a level spawns has a pool),
    // run once the scene's files have parsed. Its faults are logged as load errors naming the
    // file and the field; the scene still loads, so the game goes on.
    using SceneCheck = std::function<void(const std::vector<ConfigSite>&, std::vector<SceneFault>&)>;
    // Adds a check, or replaces the one of the same name.
    void AddSceneCheck(const std::string& name, SceneCheck check) { m_sceneChecks[name] = std::move(check); }
    void RemoveSceneCheck(std::string_view name) {
        if (auto it = m_sceneChecks.find(name); it != m_sceneChecks.end())
            m_sceneChecks.erase(it);
    }
    const std::map<std::string, SceneCheck, std::less<>>& SceneChecks() const { return m_sceneChecks; }

    // Throws std::runtime_error naming the first member of `given` that `defaults` lacks.
    static void CheckKnownMembers(const nlohmann::json& given, const nlohmann::json& defaults);

private:
    std::map<std::string, Entry, std::less<>> m_entries;
    std::map<std::string, SceneCheck, std::less<>> m_sceneChecks;
};

}  // namespace engine
