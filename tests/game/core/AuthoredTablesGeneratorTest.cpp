/*
 * Runs each content script into an empty temporary directory and compares what it wrote, byte for
 * byte, with the tables in the source assets. A script that is absent or fails stops the test,
 * while a differing table is reported and the remaining ones are still checked.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

#include "support/TempDir.h"

namespace {

// Binary mode keeps line endings as stored, so they count in the comparison. A file that can't be
// opened yields an empty string, not an error.
std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The equipment and shop tables are written by scripts under scripts/content; a hand edit of the
// JSON (or a script change not run) shows here as a difference.
struct Generator {
    const char* script;
    std::vector<const char*> files;
};

TEST(AuthoredTablesGeneratorTest, TheCommittedTablesAreWhatTheirGeneratorsWrite) {
    const std::filesystem::path assets(ZD_SOURCE_ASSETS_DIR);
    const Generator generators[] = {
        {"make_equipment.py",
         {"data/equipment/item_templates.json", "data/equipment/stats.json",
          "data/equipment/rarity_effect.json", "data/equipment/resources.json", "data/player_stats.json"}},
        {"make_shop.py", {"data/shop.json"}},
    };
    for (const Generator& g : generators) {
        SCOPED_TRACE(g.script);
        const std::filesystem::path script = assets.parent_path() / "scripts/content" / g.script;
        ASSERT_TRUE(std::filesystem::exists(script)) << script;
        // Declared inside the loop, so no script can pass on output left by the one before.
        testing_support::TempDir out;
        const std::string command = "python3 '" + script.string() + "' --out '" + out.path().string() + "'";
        ASSERT_EQ(std::system(command.c_str()), 0) << command;
        for (const char* relative : g.files) {
            SCOPED_TRACE(relative);
            const std::string made = ReadFile(out.path() / relative);
            // Without this, a table absent on both sides would compare equal, as two empty
            // strings.
            ASSERT_FALSE(made.empty());
            EXPECT_TRUE(made == ReadFile(assets / relative)) << "run scripts/content/" << g.script;
        }
    }
}

}  // namespace
