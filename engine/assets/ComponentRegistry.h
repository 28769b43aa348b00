#pragma once
// The table from a component's type name in data to its factory and its configuration reader.
//
// A configurable component names its configuration struct `Config`, read with
// NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT (absent members keep their defaults; unknown
// members are load errors, which catches typos). The component either derives from its Config
// (fields read directly by their names) or has a member `Config config;`.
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
        std::uint16_t callbacks = 0;
        std::function<std::unique_ptr<Component>()> create;
        // Reads a configuration once (throws nlohmann exceptions or std::runtime_error).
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
        e.callbacks = CallbacksOf<T>();
        e.create = [] { return std::make_unique<T>(); };
        if constexpr (HasConfig<T>::value) {
            using C = typename T::Config;
            e.parse = [](const nlohmann::json& j) -> std::shared_ptr<const void> {
                CheckKnownMembers(j, nlohmann::json(C{}));
                auto config = std::make_shared<C>();
                if (j.is_null())
                    return config;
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

    // Throws std::runtime_error naming the first member of `given` that `defaults` lacks.
    static void CheckKnownMembers(const nlohmann::json& given, const nlohmann::json& defaults);

private:
    std::map<std::string, Entry, std::less<>> m_entries;
};

}  // namespace engine
