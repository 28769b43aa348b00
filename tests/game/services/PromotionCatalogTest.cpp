/*
 * Checks how a promotion catalogue is read from JSON and how its entries become store links and
 * cache file paths. A text goes through ReadAppPromotion, which gives either no value or a
 * catalogue, and the entries then feed StoreLink, ImageCachePath and VideoCachePath. Cache files
 * are written and read back inside a temporary folder, including attempts to leave that folder by
 * name and by symbolic link. The last test mutates small JSON texts with a seeded generator and
 * checks the entry rules on whatever the reader accepts.
 */
#include "game/services/PromotionCatalog.h"

#include <gtest/gtest.h>

#include <fstream>
#include <random>

#include "engine/core/Log.h"
#include "engine/platform/UrlOpener.h"
#include "game/services/PromotionCache.h"
#include "support/TempDir.h"

namespace {

using game::CreativeType;
using game::PromotionConfig;
namespace promo = game::promo;
namespace fs = std::filesystem;

// The second entry omits Description, Icon, Bonus and Platform; the third also lacks Version, Id,
// Name and Creative, so absent keys must not refuse an entry. The Type values run 0, 2, 1, so a
// reader that took the type from the position would fail. The fuzz test uses this text as a seed
// too.
const char* kCatalogue = R"({
  "PackageName": "com.example.promoted", "Name": "More", "Description": "", "Icon": "", "Bonus": "",
  "Platform": 0, "Url": "https://store.example",
  "App": [
    {"Version": 3, "Id": 12, "PackageName": "com.a.one", "Name": "One", "Description": "First",
     "Icon": "", "Bonus": "", "Platform": 0, "Url": "https://store.example/one",
     "Creative": "https://cdn.example/one.png", "Type": 0},
    {"Version": 1, "Id": 2, "PackageName": "com.b.two", "Name": "Two", "Url": "market://details?id=com.b.two",
     "Creative": "https://cdn.example/two.mp4", "Type": 2},
    {"PackageName": "com.c.three", "Url": "http://store.example/three", "Type": 1}
  ]
})";

TEST(PromotionCatalogTest, ReadsEveryFieldByItsName) {
    const auto catalogue = promo::ReadAppPromotion(kCatalogue);
    ASSERT_TRUE(catalogue.has_value());
    EXPECT_EQ(catalogue->PackageName, "com.example.promoted");
    ASSERT_EQ(catalogue->App.size(), 3u);
    const PromotionConfig& one = catalogue->App[0];
    EXPECT_EQ(one.Version, 3);
    EXPECT_EQ(one.Id, 12);
    EXPECT_EQ(one.PackageName, "com.a.one");
    EXPECT_EQ(one.Name, "One");
    EXPECT_EQ(one.Description, "First");
    EXPECT_EQ(one.OpenURL(), "https://store.example/one");
    EXPECT_EQ(one.Creative, "https://cdn.example/one.png");
    EXPECT_EQ(one.Type, CreativeType::Image);
    EXPECT_EQ(catalogue->App[1].Type, CreativeType::Video);
    EXPECT_EQ(catalogue->App[2].Type, CreativeType::Gif);
    // The entry's Url already holds a '?', so the added parameters must be joined with '&'. The
    // link carries the calling package in c, the panel's name in af_adset and the creative type's
    // name in af_ad; Type 2 gives "Video".
    EXPECT_EQ(
        promo::StoreLink(catalogue->App[1], "com.example.zombiedefense",
                         game::TypeMoreGamePanel::EndGame_SceneLevel),
        "market://details?id=com.b.two&c=com.example.zombiedefense&af_adset=EndGame_SceneLevel&af_ad=Video");
}

TEST(PromotionCatalogTest, PackageNamesMustBeSafeFileNames) {
    // Letters, digits, '.', '_' and '-' pass, up to 128 characters. "." and ".." consist of
    // permitted characters but name folders, so they are refused on their own, while ".x" passes.
    // The last case gives the length 3 explicitly: without it the string would end at the NUL and
    // become the acceptable name "a".
    const std::pair<std::string, bool> cases[] = {
        {"com.example.game", true},
        {"A-Z_a-z.0-9", true},
        {std::string(128, 'a'), true},
        {".x", true},
        {"", false},
        {".", false},
        {"..", false},
        {"../x", false},
        {"a/b", false},
        {"a\\b", false},
        {"a b", false},
        {std::string(129, 'a'), false},
        {"caf\xc3\xa9", false},
        {std::string("a\0b", 3), false},
    };
    for (const auto& [name, safe] : cases)
        EXPECT_EQ(promo::IsSafePackageName(name), safe) << name;
}

TEST(PromotionCatalogTest, CacheFilesStayInTheirFolderAndAreWrittenWhole) {
    testing_support::TempDir data;
    PromotionConfig entry;
    entry.PackageName = "com.a.one";
    entry.Id = 12;
    const auto image = promo::ImageCachePath(data.path(), entry);
    ASSERT_TRUE(image.has_value());
    // The image name is the package name with the Id appended directly, "com.a.one" and 12 giving
    // "com.a.one12"; the video name leaves the Id out and adds ".mp4".
    EXPECT_EQ(*image, data.path() / "AppPromotion" / "Image" / "com.a.one12");
    EXPECT_EQ(*promo::VideoCachePath(data.path(), entry),
              data.path() / "AppPromotion" / "Video" / "com.a.one.mp4");
    EXPECT_FALSE(promo::ImageCachePath({}, entry).has_value());  // no persistent folder: no cache

    engine::LogCapture log;
    entry.PackageName = "../../outside";
    EXPECT_FALSE(promo::ImageCachePath(data.path(), entry).has_value());
    // As text this path begins with the Image folder, but ".." leads back out to data/x, so
    // comparing prefixes alone would wrongly accept it.
    EXPECT_FALSE(promo::IsInsideFolder(data.path() / "Image", data.path() / "Image" / ".." / "x"));

    std::string error;
    // The second content is shorter than the first, so an overwrite that kept old bytes would read
    // back as 4, 5, 3.
    const std::vector<std::uint8_t> first{1, 2, 3}, second{4, 5};
    ASSERT_TRUE(promo::WriteCacheFile(*image, first, error)) << error;
    ASSERT_TRUE(promo::WriteCacheFile(*image, second, error)) << error;
    EXPECT_EQ(*promo::ReadCacheFile(*image, error), second);
    // One directory entry after two writes means that no helper file stays behind next to the
    // cache file.
    EXPECT_EQ(std::distance(fs::directory_iterator(image->parent_path()), fs::directory_iterator()), 1);

    // A planted link in place of a cache file is not followed.
    const fs::path secret = data.path() / "secret";
    // The temporary stream closes at the end of the statement, so the file is complete before the
    // link points to it.
    std::ofstream(secret) << "not for the panel";
    // create_symlink fails when the name already exists, so the real cache file has to go first.
    fs::remove(*image);
    fs::create_symlink(secret, *image);
    EXPECT_FALSE(promo::ReadCacheFile(*image, error).has_value());
    // The link's own name lies in the image folder but its target does not, so the check has to
    // resolve links.
    EXPECT_FALSE(promo::IsInsideFolder(image->parent_path(), *image));
}

// Seeded mutations of a small corpus for a fixed number of rounds: the reader either refuses the
// text or returns a catalogue whose every entry is safe to use.
TEST(PromotionCatalogFuzzTest, SeededMutationsEndInARefusalOrASafeCatalogue) {
    // One full catalogue, one empty list, one entry with Version at the 32-bit signed maximum,
    // where one more digit overflows, and one entry whose fields are each unacceptable.
    const std::string corpus[] = {
        kCatalogue,
        R"({"App": []})",
        R"({"App": [{"PackageName": "a", "Url": "https://s.example/a", "Type": 0, "Version": 2147483647}]})",
        R"({"App": [{"PackageName": "../a", "Url": "javascript:x", "Creative": "file:///etc", "Type": 9}]})",
    };
    // Beside JSON punctuation these hold numbers too large for a double or a 64-bit integer, path
    // and file strings, an escaped NUL and a run of nested arrays.
    const std::string tokens[] = {"[",       "]",
                                  "{",       "}",
                                  "\"",      ",",
                                  ":",       "null",
                                  "true",    "-1",
                                  "1e999",   "99999999999999999999",
                                  "\"../\"", "\"file:///\"",
                                  "\\u0000", "[[[[[[[[[["};
    engine::LogCapture log;  // the refusals are expected; keep them out of the output
    std::mt19937_64 rng(20251225);
    int accepted = 0;
    int refused = 0;
    for (int round = 0; round < 4000; ++round) {
        std::string text = corpus[rng() % std::size(corpus)];
        const int edits = 1 + static_cast<int>(rng() % 6);
        // Stops once an edit has emptied the text, because the modulo by text.size() below would
        // divide by zero.
        for (int e = 0; e < edits && !text.empty(); ++e) {
            const std::size_t at = rng() % text.size();
            switch (rng() % 6) {
                case 0:
                    text[at] = static_cast<char>(rng() % 256);
                    break;
                case 1:
                    text.erase(at, 1 + rng() % 16);
                    break;
                case 2:
                    text.insert(at, tokens[rng() % std::size(tokens)]);
                    break;
                case 3:
                    // substr makes a copy before the insert and stops at the end of the text, so a
                    // length of up to 63 needs no check.
                    text.insert(at, text.substr(at, rng() % 64));
                    break;
                case 4:
                    text.resize(at);
                    break;
                case 5:
                    text.insert(at, std::string(rng() % 4, static_cast<char>(rng() % 128)));
                    break;
            }
        }
        const auto catalogue = promo::ReadAppPromotion(text);
        if (!catalogue) {
            ++refused;
            continue;
        }
        ++accepted;
        ASSERT_LE(catalogue->App.size(), promo::kMaxApps);
        for (const PromotionConfig& entry : catalogue->App) {
            std::string reason;
            ASSERT_TRUE(promo::IsSafePackageName(entry.PackageName)) << text;
            ASSERT_TRUE(engine::UrlOpener::IsAllowed(entry.Url, reason)) << text;
            // An absent Creative is acceptable; otherwise it must begin with "http", which covers
            // https as well. rfind with position 0 tests only the start of the string.
            ASSERT_TRUE(entry.Creative.empty() || entry.Creative.rfind("http", 0) == 0) << text;
            // An enum can hold a number that has no enumerator, such as the 9 in the last seed, so
            // the range is checked on the integer.
            const int type = static_cast<int>(entry.Type);
            ASSERT_TRUE(type >= 0 && type <= 2) << text;
        }
    }
    // Both outcomes occur, so the rounds reach past the JSON parser into the entry checks.
    EXPECT_GT(accepted, 100);
    EXPECT_GT(refused, 100);
}

}  // namespace
