#pragma once
// Authored tables indexed by an enumeration are written as JSON objects keyed by the member's
// name ({"COMMON": 10, "RARE": 20}): readable for designers, and a misspelt key fails the load
// instead of landing on the wrong row.
#include <array>
#include <initializer_list>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>

namespace game {

// Reads j[field] into `out`; rows the file leaves out keep their value. Throws naming the field.
template <class E, std::size_t N, class T>
void ReadByName(const nlohmann::json& j, const char* field, std::array<T, N>& out, std::string (*nameOf)(E)) {
    const auto it = j.find(field);
    if (it == j.end())
        return;
    if (!it->is_object())
        throw std::runtime_error(std::string(field) + " is not an object");
    for (const auto& [key, value] : it->items()) {
        std::size_t index = N;
        for (std::size_t i = 0; i < N; ++i) {
            if (nameOf(static_cast<E>(i)) == key)
                index = i;
        }
        if (index == N)
            throw std::runtime_error(std::string(field) + "." + key + " names nothing this table knows");
        try {
            out[index] = value.template get<T>();
        } catch (const std::exception& e) {
            throw std::runtime_error(std::string(field) + "." + key + ": " + e.what());
        }
    }
}

template <class E, std::size_t N, class T>
void WriteByName(nlohmann::json& j, const char* field, const std::array<T, N>& in, std::string (*nameOf)(E)) {
    for (std::size_t i = 0; i < N; ++i)
        j[field][nameOf(static_cast<E>(i))] = in[i];
}

// Throws when `j` is not an object or holds a member not in `fields`.
inline void RejectUnknownFields(const nlohmann::json& j, std::initializer_list<const char*> fields,
                                const std::string& what) {
    if (!j.is_object())
        throw std::runtime_error(what + " is not an object");
    for (const auto& [key, value] : j.items()) {
        bool known = false;
        for (const char* f : fields)
            known = known || key == f;
        if (!known)
            throw std::runtime_error(key + " is not a field of the " + what);
    }
}

}  // namespace game
