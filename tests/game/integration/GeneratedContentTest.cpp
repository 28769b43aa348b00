// The arenas, waves, zombie templates and the levels' zombie pools are written by a script. The
// script is run into a temporary folder and what it writes must be exactly what is committed, so
// that the content and the script that claims to make it never drift apart (a pool size or a wave
// budget edited by hand in the JSON is caught here).
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/TempDir.h"

namespace {

namespace fs = std::filesystem;

const fs::path kAssets = ZD_SOURCE_ASSETS_DIR;
const fs::path kGenerator = kAssets / ".." / "scripts" / "content" / "make_arenas_and_waves.py";

std::string ReadBytes(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream bytes;
    bytes << in.rdbuf();
    return bytes.str();
}

// Runs the generator into `out`; true when it exits 0.
bool Generate(const fs::path& out) {
    const std::string command = "python3 '" + kGenerator.string() + "' --out '" + out.string() + "'";
    return std::system(command.c_str()) == 0;
}

// Every file under `generated`, as a path relative to it.
std::vector<fs::path> FilesUnder(const fs::path& generated) {
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(generated))
        if (entry.is_regular_file())
            files.push_back(fs::relative(entry.path(), generated));
    std::sort(files.begin(), files.end());
    return files;
}

// The generated files that `committed` lacks or holds with other bytes, one a line.
std::string Differences(const fs::path& generated, const fs::path& committed) {
    std::string out;
    for (const fs::path& rel : FilesUnder(generated)) {
        const fs::path there = committed / rel;
        if (!fs::is_regular_file(there))
            out += rel.string() + ": not committed\n";
        else if (ReadBytes(generated / rel) != ReadBytes(there))
            out += rel.string() + ": differs\n";
    }
    return out;
}

TEST(GeneratedContentTest, TheGeneratorWritesExactlyTheCommittedContent) {
    testing_support::TempDir out;
    ASSERT_TRUE(Generate(out.path())) << "the generator failed: " << kGenerator;
    const std::vector<fs::path> files = FilesUnder(out.path());
    // Six zombie kinds and the last level's fast-healing giant; per level an arena, the waves and
    // the scene with its pools.
    ASSERT_EQ(files.size(), 7u + 3u * 10u);
    for (int level = 1; level <= 10; ++level) {
        char scene[32];
        std::snprintf(scene, sizeof scene, "scenes/level_%02d.json", level);
        EXPECT_TRUE(fs::is_regular_file(out.path() / scene)) << scene;
    }
    EXPECT_EQ(Differences(out.path(), kAssets), "")
        << "the committed content is not what the generator writes: change the numbers in "
           "scripts/content/make_arenas_and_waves.py and run it";
}

TEST(GeneratedContentTest, APoolSizeEditedByHandIsADifference) {
    testing_support::TempDir out, committed;
    ASSERT_TRUE(Generate(out.path()));
    // The committed files as they are, but for one zombie pool edited in a level scene.
    for (const fs::path& rel : FilesUnder(out.path())) {
        fs::create_directories((committed.path() / rel).parent_path());
        fs::copy_file(kAssets / rel, committed.path() / rel);
    }
    const fs::path scene = committed.path() / "scenes" / "level_03.json";
    std::string text = ReadBytes(scene);
    const std::string entry = "\"prefab\": \"templates/zombies/stupid_zombie.json\",\n";
    const std::size_t at = text.find(entry);
    ASSERT_NE(at, std::string::npos);
    const std::size_t size = text.find("\"poolSize\": ", at) + std::string("\"poolSize\": ").size();
    text.insert(size, "1");  // a hundred copies more
    std::ofstream(scene, std::ios::binary | std::ios::trunc) << text;

    EXPECT_EQ(Differences(out.path(), committed.path()), "scenes/level_03.json: differs\n");
}

}  // namespace
