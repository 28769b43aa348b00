/*
 * Keeps one process-wide table of layer names and turns names into indices and bit masks. Names()
 * builds the table on first use with only layer 0 named, and the other methods reach it through
 * that call. A name has to be set before a lookup can find it.
 */
#include "engine/core/Layers.h"

namespace engine {

std::array<std::string, Layers::kCount>& Layers::Names() {
    static std::array<std::string, kCount> names = [] {
        std::array<std::string, kCount> n{};
        n[0] = "Default";
        return n;
    }();
    return names;
}

void Layers::SetName(int layer, std::string name) {
    if (layer >= 0 && layer < kCount)
        Names()[static_cast<std::size_t>(layer)] = std::move(name);
}

int Layers::NameToLayer(std::string_view name) {
    // Unnamed layers hold empty strings, so an empty query would otherwise match the first of
    // them.
    if (name.empty())
        return -1;
    const auto& names = Names();
    for (int i = 0; i < kCount; ++i) {
        // With duplicate names the lowest index wins.
        if (names[static_cast<std::size_t>(i)] == name)
            return i;
    }
    return -1;
}

const std::string& Layers::LayerToName(int layer) {
    static const std::string empty;
    if (layer < 0 || layer >= kCount)
        return empty;
    return Names()[static_cast<std::size_t>(layer)];
}

std::uint32_t Layers::GetMask(std::initializer_list<std::string_view> names) {
    std::uint32_t mask = 0;
    for (auto n : names) {
        int l = NameToLayer(n);
        // Unknown names add no bit here, whereas a LayerMask list throws on them.
        if (l >= 0)
            mask |= 1u << l;
    }
    return mask;
}

void Layers::ResetToDefaults() {
    auto& names = Names();
    names.fill({});
    names[0] = "Default";
}

}  // namespace engine
