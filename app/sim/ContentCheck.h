#pragma once
// The start-up check of the content: every scene of the build list and every template they reach
// (as an object's template, or as a template path in a component's configuration, at any depth)
// is read and parsed before the first frame, so a broken file stops the game at once with its
// name and field instead of a loading screen that never ends or a level that cannot be won.
#include <string>

namespace engine {
class AssetDatabase;
}

namespace sim {

// "" when the content is usable; else the first fault, as "<file>: <field>: <what>". Templates
// parsed here stay in the database's cache, so the check costs the game no second read.
std::string CheckContent(engine::AssetDatabase& assets, const std::string& buildList = "build.json");

}  // namespace sim
