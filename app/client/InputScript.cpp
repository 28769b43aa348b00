/*
 * Reads the whole script into memory, parses it as one JSON array and turns its entries into steps
 * in file order; one bad entry discards the steps read before it.
 */
#include "app/client/InputScript.h"

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>

namespace client {

std::vector<ScriptStep> LoadInputScript(const std::filesystem::path& file, std::string& error) {
    std::ifstream in(file);
    if (!in) {
        error = file.string() + ": cannot open the input script";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    std::vector<ScriptStep> steps;
    try {
        const auto j = nlohmann::json::parse(text.str());
        if (!j.is_array())
            throw std::runtime_error("expected an array of steps");
        for (const auto& s : j) {
            // Only the frame is required: at() throws when it is absent. The other entries are
            // optional and may stand together in one step.
            ScriptStep step;
            step.frame = s.at("frame").get<int>();
            if (s.contains("click"))
                step.click = glm::vec2(s["click"][0].get<float>(), s["click"][1].get<float>());
            if (s.contains("axes"))
                step.axes = glm::vec2(s["axes"][0].get<float>(), s["axes"][1].get<float>());
            if (s.contains("key"))
                step.key = s["key"].get<std::string>();
            steps.push_back(step);
        }
    } catch (const std::exception& e) {
        error = file.string() + ": " + e.what();
        return {};
    }
    // An empty array gives an empty list too, with error left as it was.
    return steps;
}

}  // namespace client
