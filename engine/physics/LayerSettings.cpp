/*
 * Turns JSON layer data into layer names and ignored collision pairs, then applies both. The file
 * loader reads and parses the text, then hands the value to the JSON loader, which has it checked
 * in full into a local `LayerSettings` before changing anything. Only after that are the names
 * written to `Layers`, which is reached statically and not through a world, and the pairs to the
 * given `PhysicsWorld`. Parse errors travel as exceptions up to the JSON loader, which logs them
 * and returns false.
 */
#include "engine/physics/LayerSettings.h"

#include <fstream>
#include <stdexcept>

#include "engine/core/Layers.h"
#include "engine/core/Log.h"
#include "engine/physics/PhysicsWorld.h"

namespace engine {

namespace {

int LayerByName(const LayerSettings& s, const nlohmann::json& name, const std::string& where) {
    if (!name.is_string())
        throw std::runtime_error(where + " must be a layer name");
    const auto text = name.get<std::string>();
    for (int i = 0; i < 32; ++i) {
        if (s.names[static_cast<std::size_t>(i)] == text)
            return i;
    }
    throw std::runtime_error(where + " names unknown layer '" + text + "'");
}

}  // namespace

LayerSettings ParseLayerSettings(const nlohmann::json& data) {
    LayerSettings s;
    if (!data.is_object())
        throw std::runtime_error("layer settings must be an object");
    auto layers = data.find("layers");
    if (layers == data.end() || !layers->is_object()) {
        throw std::runtime_error("'layers' must be an object of name -> index");
    }
    for (auto it = layers->begin(); it != layers->end(); ++it) {
        const std::string& name = it.key();
        const nlohmann::json& index = it.value();
        // The test is on the JSON type, so 8.0 is refused just as 8.5 is.
        if (!index.is_number_integer() || index.get<int>() < 0 || index.get<int>() > 31) {
            throw std::runtime_error("layer '" + name + "' needs an index 0..31");
        }
        // An empty string marks a free slot in `names`, so it can't serve as a name: the duplicate
        // check below would take its slot for unused.
        if (name.empty())
            throw std::runtime_error("a layer name is empty");
        auto& slot = s.names[static_cast<std::size_t>(index.get<int>())];
        if (!slot.empty()) {
            throw std::runtime_error("layers '" + slot + "' and '" + name + "' share index " +
                                     std::to_string(index.get<int>()));
        }
        slot = name;
    }
    // Read after `layers` wherever it stands in the data, since the pairs are looked up in the
    // finished `names`. With Enemy at 9, ["Enemy", "Enemy"] becomes (9, 9).
    if (auto found = data.find("ignoreCollisions"); found != data.end()) {
        const nlohmann::json& pairs = *found;
        if (!pairs.is_array())
            throw std::runtime_error("'ignoreCollisions' must be an array of [layer, layer]");
        for (std::size_t i = 0; i < pairs.size(); ++i) {
            const std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
            if (!pairs[i].is_array() || pairs[i].size() != 2)
                throw std::runtime_error(where + " must be [layer, layer]");
            s.ignoredPairs.emplace_back(LayerByName(s, pairs[i][0], where),
                                        LayerByName(s, pairs[i][1], where));
        }
    }
    // Refusing other members keeps a misspelt `ignoreCollisions` from passing as a file without
    // ignored pairs.
    for (auto it = data.begin(); it != data.end(); ++it) {
        if (it.key() != "layers" && it.key() != "ignoreCollisions") {
            throw std::runtime_error("unknown member '" + it.key() + "'");
        }
    }
    return s;
}

bool LoadLayerSettings(const nlohmann::json& data, PhysicsWorld& world, const std::string& source) {
    LayerSettings s;
    try {
        s = ParseLayerSettings(data);
    } catch (const std::exception& e) {
        log::Error("Layer settings '{}' not loaded: {}", source, e.what());
        return false;
    }
    // Both resets come before the new values, so that names and ignored pairs from an earlier load
    // don't linger.
    Layers::ResetToDefaults();
    for (int i = 0; i < 32; ++i) {
        if (!s.names[static_cast<std::size_t>(i)].empty())
            Layers::SetName(i, s.names[static_cast<std::size_t>(i)]);
    }
    world.ResetLayerCollisions();
    for (auto [a, b] : s.ignoredPairs)
        world.IgnoreLayerCollision(a, b, true);
    return true;
}

bool LoadLayerSettingsFile(const std::filesystem::path& path, PhysicsWorld& world) {
    std::ifstream in(path);
    if (!in) {
        log::Error("Layer settings '{}' not loaded: cannot open the file", path.string());
        return false;
    }
    // With exceptions turned off, bad syntax gives a discarded value, tested next.
    const nlohmann::json data = nlohmann::json::parse(in, nullptr, false);
    if (data.is_discarded()) {
        log::Error("Layer settings '{}' not loaded: the file is not valid JSON", path.string());
        return false;
    }
    return LoadLayerSettings(data, world, path.string());
}

}  // namespace engine
