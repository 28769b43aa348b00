#pragma once
// Enumerations shared by interface components, written in data by their names ("MiddleCenter").
// An unknown name is a load error rather than a silent default, so a typo shows up.
#include <glm/glm.hpp>
#include <nlohmann/json.hpp>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

namespace engine {

// Where content sits inside a rectangle: text alignment and layout-group child alignment.
enum class TextAnchor {
    UpperLeft,
    UpperCenter,
    UpperRight,
    MiddleLeft,
    MiddleCenter,
    MiddleRight,
    LowerLeft,
    LowerCenter,
    LowerRight
};
// 0, 0.5 or 1 along x (left to right) and y (top to bottom) for an anchor.
glm::vec2 AlignmentFactors(TextAnchor anchor);

// How an image's fill amount hides part of it.
enum class FillMethod { None, Horizontal, Vertical, Radial360 };

namespace detail {
template <class E, std::size_t N>
void EnumFromJson(const nlohmann::json& j, E& e, const std::pair<E, std::string_view> (&names)[N],
                  const char* what) {
    const std::string name = j.get<std::string>();
    for (const auto& [value, text] : names) {
        if (text == name) {
            e = value;
            return;
        }
    }
    throw std::runtime_error("unknown " + std::string(what) + " '" + name + "'");
}
template <class E, std::size_t N>
void EnumToJson(nlohmann::json& j, E e, const std::pair<E, std::string_view> (&names)[N]) {
    for (const auto& [value, text] : names) {
        if (value == e) {
            j = std::string(text);
            return;
        }
    }
    j = nullptr;
}
inline constexpr std::pair<TextAnchor, std::string_view> kTextAnchorNames[] = {
    {TextAnchor::UpperLeft, "UpperLeft"},       {TextAnchor::UpperCenter, "UpperCenter"},
    {TextAnchor::UpperRight, "UpperRight"},     {TextAnchor::MiddleLeft, "MiddleLeft"},
    {TextAnchor::MiddleCenter, "MiddleCenter"}, {TextAnchor::MiddleRight, "MiddleRight"},
    {TextAnchor::LowerLeft, "LowerLeft"},       {TextAnchor::LowerCenter, "LowerCenter"},
    {TextAnchor::LowerRight, "LowerRight"}};
inline constexpr std::pair<FillMethod, std::string_view> kFillMethodNames[] = {
    {FillMethod::None, "None"},
    {FillMethod::Horizontal, "Horizontal"},
    {FillMethod::Vertical, "Vertical"},
    {FillMethod::Radial360, "Radial360"}};
}  // namespace detail

inline void from_json(const nlohmann::json& j, TextAnchor& e) {
    detail::EnumFromJson(j, e, detail::kTextAnchorNames, "alignment");
}
inline void to_json(nlohmann::json& j, TextAnchor e) {
    detail::EnumToJson(j, e, detail::kTextAnchorNames);
}
inline void from_json(const nlohmann::json& j, FillMethod& e) {
    detail::EnumFromJson(j, e, detail::kFillMethodNames, "fill method");
}
inline void to_json(nlohmann::json& j, FillMethod e) {
    detail::EnumToJson(j, e, detail::kFillMethodNames);
}

inline glm::vec2 AlignmentFactors(TextAnchor anchor) {
    const int index = static_cast<int>(anchor);
    return {static_cast<float>(index % 3) * 0.5f, static_cast<float>(index / 3) * 0.5f};
}

}  // namespace engine
