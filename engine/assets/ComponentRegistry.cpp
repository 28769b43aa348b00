/*
 * Holds the process-wide table that Register fills and Find searches by type name, and the member
 * check the registered parsers run before they read JSON.
 */
#include "engine/assets/ComponentRegistry.h"

#include <stdexcept>

namespace engine {

ComponentRegistry& ComponentRegistry::Instance() {
    static ComponentRegistry registry;
    return registry;
}

const ComponentRegistry::Entry* ComponentRegistry::Find(std::string_view typeName) const {
    auto it = m_entries.find(typeName);
    // Map nodes do not move, so this pointer stays valid while other types are registered;
    // registering the same name again overwrites the entry behind it.
    return it == m_entries.end() ? nullptr : &it->second;
}

std::vector<std::string> ComponentRegistry::TypeNames() const {
    std::vector<std::string> names;
    names.reserve(m_entries.size());
    for (const auto& [name, entry] : m_entries)
        names.push_back(name);
    return names;
}

void ComponentRegistry::CheckKnownMembers(const nlohmann::json& given, const nlohmann::json& defaults) {
    // Null passes even when `defaults` has members, and a parser with a Config then goes on with
    // default values.
    if (given.is_null())
        return;
    if (!given.is_object())
        throw std::runtime_error("configuration must be an object");
    for (const auto& [key, value] : given.items()) {
        if (!defaults.is_object() || !defaults.contains(key)) {
            throw std::runtime_error("unknown configuration member '" + key + "'");
        }
    }
}

}  // namespace engine
