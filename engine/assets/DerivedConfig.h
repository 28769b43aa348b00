#pragma once
// Configurations built in layers. A configuration that extends another names only its own fields;
// the base's fields are read and written by the base's own reader, from the same JSON object, so
// a field shared by a family of components is declared in one place.
//
//   struct WalkerConfig { float speed = 2; NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(WalkerConfig, speed)
//   }; struct RunnerConfig : WalkerConfig {
//       float sprint = 5;
//       ENGINE_DEFINE_DERIVED_CONFIG(RunnerConfig, WalkerConfig, sprint)
//   };
//
// reads {"speed": 3, "sprint": 6}. Absent members keep their defaults, as with
// NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT. A layer with no fields of its own needs no macro:
// the base's reader is found for it.
#include <nlohmann/json.hpp>

#define ENGINE_DEFINE_DERIVED_CONFIG(Type, Base, ...)                                           \
    friend void to_json(nlohmann::json& nlohmann_json_j, const Type& nlohmann_json_t) {         \
        nlohmann_json_j = static_cast<const Base&>(nlohmann_json_t);                            \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_TO, __VA_ARGS__))                \
    }                                                                                           \
    friend void from_json(const nlohmann::json& nlohmann_json_j, Type& nlohmann_json_t) {       \
        nlohmann_json_j.get_to(static_cast<Base&>(nlohmann_json_t));                            \
        const Type nlohmann_json_default_obj{};                                                 \
        NLOHMANN_JSON_EXPAND(NLOHMANN_JSON_PASTE(NLOHMANN_JSON_FROM_WITH_DEFAULT, __VA_ARGS__)) \
    }
