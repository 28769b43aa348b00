#pragma once
// Layer names and the layer-collision matrix, from data (assets/data/layers.json):
//   { "layers": { "Default": 0, "Player": 8, ... },
//     "ignoreCollisions": [ ["Enemy", "Enemy"], ["Pickup", "Enemy"], ... ] }
// Layers not named stay empty; every pair not listed meets.
#include <array>
#include <cstdint>
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>
#include <utility>
#include <vector>

namespace engine {

class PhysicsWorld;

struct LayerSettings {
    std::array<std::string, 32> names{};
    std::vector<std::pair<int, int>> ignoredPairs;
};

// Throws std::runtime_error with a message naming the bad entry.
LayerSettings ParseLayerSettings(const nlohmann::json& data);
// Sets the names in engine::Layers and the matrix of `world`. On bad data logs an error naming
// `source`, changes nothing and returns false.
bool LoadLayerSettings(const nlohmann::json& data, PhysicsWorld& world, const std::string& source = "layers");
bool LoadLayerSettingsFile(const std::filesystem::path& path, PhysicsWorld& world);

}  // namespace engine
