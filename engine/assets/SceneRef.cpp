/*
 * Connects references written in data to the loader and to JSON. While a collector is installed,
 * copying a reference adds its address to that collector's list, which lets the loader call
 * Resolve once the object tree exists. Template references skip that step: their path is checked
 * when read, if a database is running, and the template is loaded and cached by the first Get that
 * succeeds.
 */
#include "engine/assets/SceneRef.h"

#include "engine/assets/AssetDatabase.h"
#include "engine/core/Log.h"

namespace engine {

SceneRefBase::~SceneRefBase() = default;

// Returned by reference so a loader can install its collector and later put the earlier value
// back. Null means copies go unrecorded, and each thread has its own slot.
SceneRefBase::Collector*& SceneRefBase::ActiveCollector() {
    thread_local Collector* collector = nullptr;
    return collector;
}

void SceneRefBase::Collect() {
    // The list holds raw pointers, so a recorded reference must stay alive at the same address
    // until it is resolved.
    if (Collector* c = ActiveCollector())
        c->refs.push_back(this);
}

std::shared_ptr<const Template> TemplateRef::Get() const {
    if (m_cache || path.empty())
        return m_cache;
    AssetDatabase* db = AssetDatabase::Current();
    if (db == nullptr) {
        log::Error("Template '{}' requested with no asset database running", path);
        return nullptr;
    }
    // A failed load is logged and leaves the cache null, so the next Get tries again.
    try {
        m_cache = db->LoadTemplate(path);
    } catch (const std::exception& e) {
        log::Error("{}", e.what());
    }
    return m_cache;
}

void from_json(const nlohmann::json& j, TemplateRef& r) {
    // Null and "" both mean no reference; a number or an object makes get throw.
    r.path = j.is_null() ? std::string() : j.get<std::string>();
    if (r.path.empty())
        return;
    // A template that is not there is a load error of the file that names it.
    if (AssetDatabase* db = AssetDatabase::Current(); db && !db->Exists(r.path)) {
        throw std::runtime_error("template '" + r.path + "' does not exist");
    }
}

void to_json(nlohmann::json& j, const TemplateRef& r) {
    j = r.path;
}

}  // namespace engine

namespace glm {
namespace {
template <int N, class V>
void ReadVec(const nlohmann::json& j, V& v) {
    if (!j.is_array() || j.size() != N) {
        throw std::runtime_error("expected an array of " + std::to_string(N) + " numbers");
    }
    for (int i = 0; i < N; ++i)
        v[i] = j.at(static_cast<std::size_t>(i)).get<float>();
}
template <int N, class V>
void WriteVec(nlohmann::json& j, const V& v) {
    j = nlohmann::json::array();
    for (int i = 0; i < N; ++i)
        j.push_back(v[i]);
}
}  // namespace
void from_json(const nlohmann::json& j, vec2& v) {
    ReadVec<2>(j, v);
}
void from_json(const nlohmann::json& j, vec3& v) {
    ReadVec<3>(j, v);
}
void from_json(const nlohmann::json& j, vec4& v) {
    ReadVec<4>(j, v);
}
void to_json(nlohmann::json& j, const vec2& v) {
    WriteVec<2>(j, v);
}
void to_json(nlohmann::json& j, const vec3& v) {
    WriteVec<3>(j, v);
}
void to_json(nlohmann::json& j, const vec4& v) {
    WriteVec<4>(j, v);
}
}  // namespace glm
