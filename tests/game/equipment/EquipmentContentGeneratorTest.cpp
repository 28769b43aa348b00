/*
 * Runs the equipment generator into a temporary directory and compares each table it writes with
 * the one in the source assets. It needs python3 on the path and the scripts folder beside the
 * assets folder.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "support/TempDir.h"

namespace {

std::string ReadFile(const std::filesystem::path& path) {
    // Binary mode keeps line endings as they are, so the comparison is byte for byte.
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The equipment tables are written by scripts/content/make_equipment.py; a hand edit of the JSON
// (or a script change not run) shows here as a difference.
TEST(EquipmentContentGeneratorTest, TheCommittedTablesAreWhatTheGeneratorWrites) {
    const std::filesystem::path assets(ZD_SOURCE_ASSETS_DIR);
    const std::filesystem::path script = assets.parent_path() / "scripts/content/make_equipment.py";
    ASSERT_TRUE(std::filesystem::exists(script)) << script;
    testing_support::TempDir out;
    const std::string command = "python3 '" + script.string() + "' --out '" + out.path().string() + "'";
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    for (const char* relative :
         {"data/equipment/item_templates.json", "data/equipment/stats.json",
          "data/equipment/rarity_effect.json", "data/equipment/resources.json", "data/player_stats.json"}) {
        SCOPED_TRACE(relative);
        const std::string made = ReadFile(out.path() / relative);
        // A missing file reads as empty, and two empty strings would compare equal.
        ASSERT_FALSE(made.empty());
        // A plain boolean check keeps both whole tables out of the failure message.
        EXPECT_TRUE(made == ReadFile(assets / relative)) << "run scripts/content/make_equipment.py";
    }
}

}  // namespace
