#pragma once
// Faults of meaning in a configuration that has parsed: a budget that is not positive, a
// transition to a state that does not exist. A configuration that can be wrong this way declares
//
//   void Validate(engine::ConfigErrors& errors) const;
//
// and the loader calls it right after reading the configuration (a component's in a scene or a
// template, or an authored data asset). Each fault names its field as a JSON pointer inside the
// configuration ("/waves/2/waveValue"); any fault fails the load as an unknown field does, naming
// the file and the field, so a broken file is reported once, when it loads, and the component
// that uses it can take its data as checked.
#include <cstddef>
#include <stdexcept>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

namespace engine {

class ConfigErrors {
public:
    struct Fault {
        std::string field;  // JSON pointer inside the configuration
        std::string message;
    };

    void Add(std::string field, std::string message) {
        m_faults.push_back({std::move(field), std::move(message)});
    }
    bool empty() const { return m_faults.empty(); }
    const std::vector<Fault>& faults() const { return m_faults; }
    // Every fault as "field: message", joined by "; ".
    std::string Describe() const;

private:
    std::vector<Fault> m_faults;
};

// Thrown by a configuration reader when Validate found faults; field() is the first one's.
class ConfigInvalid : public std::runtime_error {
public:
    explicit ConfigInvalid(const ConfigErrors& errors);
    const std::string& field() const { return m_field; }
    // The faults for a message that already names field(): the first one's text, then every
    // other one with its field.
    const std::string& detail() const { return m_detail; }
    const ConfigErrors& errors() const { return m_errors; }

private:
    std::string m_field;
    std::string m_detail;
    ConfigErrors m_errors;
};

template <class C, class = void>
struct HasValidate : std::false_type {};
template <class C>
struct HasValidate<C, std::void_t<decltype(std::declval<const C&>().Validate(std::declval<ConfigErrors&>()))>>
    : std::true_type {};

// Runs C's Validate, if it has one; throws ConfigInvalid on any fault.
template <class C>
void ValidateConfig(const C& config) {
    if constexpr (HasValidate<C>::value) {
        ConfigErrors errors;
        config.Validate(errors);
        if (!errors.empty())
            throw ConfigInvalid(errors);
    }
}

// A JSON pointer to member `name` of element `index` of list `list` ("/waves/2/waveValue").
inline std::string ConfigField(std::string_view list, std::size_t index, std::string_view name = {}) {
    std::string out = "/" + std::string(list) + "/" + std::to_string(index);
    if (!name.empty())
        out += "/" + std::string(name);
    return out;
}

}  // namespace engine
