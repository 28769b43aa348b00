#pragma once
// The application's version and identifier (package name), read from assets/data/app.json:
//   { "version": "1.0.0", "identifier": "com.example.zombiedefense" }
#include <filesystem>
#include <nlohmann/json.hpp>
#include <string>

namespace engine {

struct AppInfo {
    std::string version = "0.0.0";
    std::string identifier = "unknown";
    NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(AppInfo, version, identifier)

    // Reads the file; a missing or bad file is logged and the defaults are kept.
    static AppInfo Load(const std::filesystem::path& file);
};

}  // namespace engine
