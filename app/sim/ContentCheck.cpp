/*
 * Walks the scenes of a build list, parses each object and follows the template paths found
 * inside, so that broken content shows up as one message. The first problem ends the walk as a
 * LoadError, and each level it passes through adds its own file and field. CheckContent turns the
 * result into text, where an empty string means that no problem was found.
 */
#include "app/sim/ContentCheck.h"

#include <set>
#include <string_view>

#include "engine/assets/AssetDatabase.h"

namespace sim {

namespace {

using Json = nlohmann::json;

// Any string of this shape counts as a reference, whatever key it stands under.
bool IsTemplatePath(const Json& value) {
    if (!value.is_string())
        return false;
    const auto& text = value.get_ref<const std::string&>();
    return text.starts_with("templates/") && text.ends_with(".json");
}

// The text of a LoadError without its leading "<file>: <field>: ".
std::string Reason(const engine::LoadError& error) {
    // With file "a.json" and field "/x" the prefix is "a.json: /x: ". A text that does not start
    // with it is returned whole.
    std::string prefix = error.file();
    if (!error.field().empty())
        prefix += ": " + error.field();
    prefix += ": ";
    const std::string_view what = error.what();
    return std::string(what.starts_with(prefix) ? what.substr(prefix.size()) : what);
}

class Checker {
public:
    explicit Checker(engine::AssetDatabase& assets) : m_assets(assets) {}

    void Scene(const std::string& file) {
        const Json scene = m_assets.ReadJson(file);
        if (!scene.is_object() || !scene.contains("objects") || !scene["objects"].is_array())
            throw engine::LoadError(file, "/objects", "a scene needs an array of objects");
        const Json& objects = scene["objects"];
        for (std::size_t i = 0; i < objects.size(); ++i) {
            const std::string pointer = "/objects/" + std::to_string(i);
            try {
                m_assets.ParseTemplate(objects[i], file);
            } catch (const engine::LoadError& e) {
                // The object was parsed on its own: put its place in the scene in front of the field.
                if (e.file() == file)
                    throw engine::LoadError(file, pointer + e.field(), Reason(e));
                // The fault lies in another file, so its whole text, with that file's name,
                // becomes the reason.
                throw engine::LoadError(file, pointer, e.what());
            }
            References(objects[i], file, pointer);
        }
    }

private:
    void Template(const std::string& file) {
        // Marked as seen before it is loaded, so templates that refer to each other in a circle
        // end the recursion.
        if (!m_seen.insert(file).second)
            return;
        m_assets.LoadTemplate(file);
        References(m_assets.ReadJson(file), file, "");
    }

    // Every template path inside `node`, at any depth.
    void References(const Json& node, const std::string& file, const std::string& pointer) {
        if (IsTemplatePath(node)) {
            try {
                Template(node.get<std::string>());
            } catch (const engine::LoadError& e) {
                // Wrapping at each reference leaves a trail from the scene down to the broken
                // template.
                throw engine::LoadError(file, pointer.empty() ? "/" : pointer, e.what());
            }
            return;
        }
        if (node.is_object()) {
            for (const auto& [key, value] : node.items())
                References(value, file, pointer + "/" + key);
        } else if (node.is_array()) {
            for (std::size_t i = 0; i < node.size(); ++i)
                References(node[i], file, pointer + "/" + std::to_string(i));
        }
    }

    engine::AssetDatabase& m_assets;
    std::set<std::string> m_seen;
};

}  // namespace

std::string CheckContent(engine::AssetDatabase& assets, const std::string& buildList) {
    try {
        Checker checker(assets);
        for (const engine::SceneEntry& entry : assets.LoadBuildList(buildList))
            checker.Scene(entry.path);
    } catch (const engine::LoadError& e) {
        return e.what();
    } catch (const std::exception& e) {
        // Other exceptions carry no file name of their own, so the build list is named instead.
        return buildList + ": " + e.what();
    }
    return "";
}

}  // namespace sim
