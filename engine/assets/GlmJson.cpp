// glm vectors in data are plain arrays of numbers: [x, y], [x, y, z], [x, y, z, w].
#include <stdexcept>
#include <string>

#include "engine/assets/SceneRef.h"

namespace glm {

namespace {
template <int N, class V>
void ReadArray(const nlohmann::json& j, V& v) {
    // The length must match exactly: [1, 2] read as a vec3 throws before `v` is touched, and
    // dump() puts the offending JSON in the message.
    if (!j.is_array() || j.size() != static_cast<std::size_t>(N)) {
        throw std::runtime_error("expected an array of " + std::to_string(N) + " numbers, got " + j.dump());
    }
    // get<float>() throws on a string element, so [1, "a", 3] fails after v[0] has already been
    // written.
    for (int i = 0; i < N; ++i)
        v[i] = j.at(static_cast<std::size_t>(i)).get<float>();
}
template <int N, class V>
void WriteArray(nlohmann::json& j, const V& v) {
    // Starting from an empty array drops whatever `j` held, so the result has exactly N elements.
    j = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
        j.push_back(v[i]);
}
}  // namespace

void from_json(const nlohmann::json& j, vec2& v) {
    ReadArray<2>(j, v);
}
void from_json(const nlohmann::json& j, vec3& v) {
    ReadArray<3>(j, v);
}
void from_json(const nlohmann::json& j, vec4& v) {
    ReadArray<4>(j, v);
}
void to_json(nlohmann::json& j, const vec2& v) {
    WriteArray<2>(j, v);
}
void to_json(nlohmann::json& j, const vec3& v) {
    WriteArray<3>(j, v);
}
void to_json(nlohmann::json& j, const vec4& v) {
    WriteArray<4>(j, v);
}

}  // namespace glm
