/*
 * Runs the promotion panel against a local HTTP server and checks which slots show, what is
 * downloaded, what is cached on disk and what is logged. PromoServer supplies catalogue and
 * creatives, PromoGame builds an engine on a save folder, and the fixture owns the folders, a
 * server and the log capture. A typical test writes the settings, sets the catalogue, builds a
 * PromoGame, adds a panel and runs frames until the slots reach the wanted state. Several
 * PromoGame objects on one data folder act as restarts, so preferences and cached creatives of one
 * run feed the next.
 */
#include "game/services/MoreGamePanel.h"

#include <gtest/gtest.h>
#include <httplib.h>

#include <atomic>
#include <chrono>
#include <fstream>
#include <map>
#include <mutex>
#include <set>
#include <thread>

#include "engine/EngineSetup.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Platform.h"
#include "game/services/PromotionCache.h"
#include "game/services/PromotionCreatives.h"
#include "support/RunUntil.h"
#include "support/TempDir.h"

namespace {

using namespace std::chrono_literals;
using engine::LogLevel;
using game::AppInfoItem;
using game::MoreGamePanel;
using game::TypeMoreGamePanel;
namespace fs = std::filesystem;

// A 1x1 PNG: what a still-image creative looks like on the wire.
const std::string kPng(
    "\x89PNG\r\n\x1a\n\0\0\0\rIHDR\0\0\0\x01\0\0\0\x01\x08\x06\0\0\0\x1f\x15\xc4\x89"
    "\0\0\0\rIDATx\x9c"
    "c\xf8\xcf\xc0\xf0\x1f\0\x05\0\x01\xff\x89\x99=\x1d\0\0\0\0IEND\xae"
    "B`\x82",
    70);

// The catalogue endpoint and the creatives, on 127.0.0.1 for the length of one test.
class PromoServer {
public:
    PromoServer() {
        m_server.Get("/api/cross_promotion", [this](const httplib::Request& req, httplib::Response& res) {
            // The key joins the path and the two query values, for example
            // /api/cross_promotion?com.example.zombiedefense&0, which is the string the tests pass
            // to Hits. Counting comes before the stall branch, so a stalled request is counted as
            // well.
            Count(req.path + "?" + req.get_param_value("PackageName") + "&" +
                  req.get_param_value("Platform"));
            if (stall) {
                // One byte a second, for as long as the client waits.
                res.set_chunked_content_provider("application/json",
                                                 [this](std::size_t, httplib::DataSink& sink) {
                                                     // The second is slept in 20 steps of 50 ms so that
                                                     // m_stopping is noticed within about one step. With
                                                     // a single long sleep the destructor's join could
                                                     // wait for all of it.
                                                     for (int i = 0; i < 20 && !m_stopping; ++i)
                                                         std::this_thread::sleep_for(50ms);
                                                     return !m_stopping && sink.write("{", 1);
                                                 });
                return;
            }
            // Handlers run on server threads while the test thread may replace the body, so the
            // mutex covers the shared strings. Count locks the same mutex, which is not recursive,
            // so it has to return before this lock is taken.
            std::lock_guard lock(m_mutex);
            res.set_content(m_catalogue, "application/json");
        });
        m_server.Get(R"(/img/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            std::lock_guard lock(m_mutex);
            res.set_content(m_image, "image/png");
        });
        m_server.Get(R"(/video/(.*))", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            // The explicit length of 12 keeps the leading zero bytes, at which a plain C string
            // would end. The literal is split before the f because f is a hex digit and would
            // otherwise be read as part of the escape.
            res.set_content(std::string("\0\0\0\x18"
                                        "ftypmp42",
                                        12),
                            "video/mp4");
        });
        // 100 MB announced by nobody: sent in chunks until the client hangs up.
        m_server.Get("/huge.png", [this](const httplib::Request& req, httplib::Response& res) {
            Count(req.path);
            res.set_chunked_content_provider("image/png",
                                             [this](std::size_t offset, httplib::DataSink& sink) {
                                                 // The offset is the number of bytes already sent.
                                                 // After 400 chunks of 256 KiB it reaches 104857600
                                                 // and the body ends; shutdown ends it earlier
                                                 // through m_stopping.
                                                 if (offset >= 100u * 1024u * 1024u || m_stopping) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 std::string chunk(256 * 1024, 'x');
                                                 // The first chunk starts with the eight opening
                                                 // bytes of kPng, so the body looks like an image at
                                                 // its start and it is the size that has to stop it.
                                                 if (offset == 0)
                                                     chunk.replace(0, 8, kPng.substr(0, 8));
                                                 return sink.write(chunk.data(), chunk.size());
                                             });
        });
        // The port is bound before the thread starts, so Base() gives a usable address as soon as
        // the constructor returns, and a system-chosen port avoids clashes between test runs.
        m_port = m_server.bind_to_any_port("127.0.0.1");
        m_thread = std::thread([this] { m_server.listen_after_bind(); });
    }
    ~PromoServer() {
        // The flag goes up before stop and join because the chunked providers poll it; one that
        // kept producing data would hold up the join.
        m_stopping = true;
        m_server.stop();
        m_thread.join();
    }
    std::string Base() const { return "http://127.0.0.1:" + std::to_string(m_port); }
    void SetCatalogue(std::string text) {
        std::lock_guard lock(m_mutex);
        m_catalogue = std::move(text);
    }
    void SetImage(std::string bytes) {
        std::lock_guard lock(m_mutex);
        m_image = std::move(bytes);
    }
    int Hits(const std::string& key) const {
        std::lock_guard lock(m_mutex);
        // A key that was never counted reads as 0 and is not inserted, so tests can ask about
        // requests that must not have happened.
        const auto it = m_hits.find(key);
        return it == m_hits.end() ? 0 : it->second;
    }
    int TotalHits() const {
        std::lock_guard lock(m_mutex);
        int n = 0;
        for (const auto& [key, count] : m_hits)
            n += count;
        return n;
    }
    // Written by the test thread and read by a server thread, hence atomic. It affects the
    // catalogue endpoint only; images and videos are still answered normally.
    std::atomic<bool> stall{false};

private:
    void Count(const std::string& key) {
        std::lock_guard lock(m_mutex);
        ++m_hits[key];
    }
    httplib::Server m_server;
    mutable std::mutex m_mutex;
    std::string m_catalogue = "{}";
    std::string m_image = kPng;
    std::map<std::string, int> m_hits;
    std::atomic<bool> m_stopping{false};
    int m_port = 0;
    std::thread m_thread;
};

// Answers the installed-package question from a set, like a phone's package manager.
class PackagesHost final : public engine::HostBridge {
public:
    explicit PackagesHost(std::set<std::string> installed) : m_installed(std::move(installed)) {}
    void Call(const std::string&) override {}
    void Call(const std::string&, const std::string&) override {}
    // Logs the question and its argument joined by a space, as in "IsPackageInstalled com.a.one".
    // The answer depends on the argument alone, so the tests check the wording of the question
    // through the recorded list.
    bool Ask(const std::string& question, const std::string& argument) override {
        asked.push_back(question + " " + argument);
        return m_installed.count(argument) > 0;
    }
    std::vector<std::string> asked;

private:
    std::set<std::string> m_installed;
};

// One catalogue row whose defaults let a test name just the fields it varies: {"com.a.one", 0, 2}
// is an image of version 2 with id 7.
struct Entry {
    Entry(std::string p, int t = 0, int v = 1, int i = 7, std::string c = "", std::string u = "")
        : package(std::move(p)), type(t), version(v), id(i), creative(std::move(c)), url(std::move(u)) {}
    std::string package;
    int type;  // 0 Image, 1 Gif, 2 Video
    int version;
    int id;
    std::string creative;  // "" = /img/<package>.png
    std::string url;       // "" = https://store.example/app?id=<package>
};

// Turns the rows into the catalogue text the server sends. The JSON library keeps object keys
// sorted, so the same rows and base give the same bytes again, which lets tests compare the cached
// text with a second call.
std::string CatalogueOf(const std::vector<Entry>& entries, const std::string& base) {
    nlohmann::json app = nlohmann::json::array();
    for (const Entry& e : entries) {
        app.push_back({{"Version", e.version},
                       {"Id", e.id},
                       {"PackageName", e.package},
                       {"Name", "Name of " + e.package},
                       {"Description", "About " + e.package},
                       {"Icon", ""},
                       {"Bonus", ""},
                       {"Platform", 0},
                       {"Url", e.url.empty() ? "https://store.example/app?id=" + e.package : e.url},
                       {"Creative", e.creative.empty() ? base + "/img/" + e.package + ".png" : e.creative},
                       {"Type", e.type}});
    }
    return nlohmann::json{
        {"PackageName", "com.example.promoted"}, {"Name", "Promotions"}, {"Platform", 0}, {"App", app}}
        .dump();
}

// One run of the game: an engine on a save folder that outlives it, with the panel's settings
// in its own content folder.
class PromoGame {
public:
    PromoGame(const fs::path& dataDir, const fs::path& assetsDir, std::uint64_t seed,
              std::set<std::string> installed = {}) {
        // Called at both ends of a run so that catalogue data held by the panel class does not
        // pass from one PromoGame to the next; a restart is then left with the save folder and the
        // network.
        game::MoreGamePanel::ForgetData();
        // A fixed seed makes the slot order repeatable, and lets a test work out the same order
        // with its own engine::Random.
        eng.random().Seed(seed);
        eng.AddSubsystem<engine::StoreSubsystem>(dataDir / engine::kStoreFileName);
        eng.AddSubsystem<engine::AssetDatabase>(assetsDir);
        auto& platform = eng.AddSubsystem<engine::Platform>();
        auto h = std::make_unique<PackagesHost>(std::move(installed));
        // The pointer is taken before the move, since h is empty once SetHost has received the
        // object.
        host = h.get();
        platform.SetHost(std::move(h));
        // Replaces the real opener with a recorder. The address is expected as the second of two
        // arguments; any other argument count is stored as "?", which fails a comparison with an
        // address. Returning true reports the opening as successful.
        platform.SetUrlOpener(engine::UrlOpener([this](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.size() == 2 ? argv[1] : std::string("?"));
            return true;
        }));
        http = &eng.AddSubsystem<engine::HttpClient>();
        eng.scenes().CreateScene("Promo");
    }
    ~PromoGame() { game::MoreGamePanel::ForgetData(); }

    // A panel of `slots` slots, each with a name, a description and its own image and button.
    MoreGamePanel& AddPanel(int slots, TypeMoreGamePanel type = TypeMoreGamePanel::EndGame_SceneLevel,
                            float reshuffle = 0.0f) {
        engine::GameObject* root = eng.scenes().CreateGameObject("MoreGamePanel");
        // The root stays inactive while it is assembled, so the type, the timer and the whole slot
        // list are in place when SetActive(true) brings the panel to life.
        root->SetActive(false);
        auto* panel = root->AddComponent<MoreGamePanel>();
        panel->type = type;
        panel->timeToLoadPromo = reshuffle;
        for (int i = 0; i < slots; ++i) {
            engine::GameObject* slot =
                eng.scenes().CreateGameObject("Slot" + std::to_string(i), &root->transform());
            slot->AddComponent<engine::Image>();
            slot->AddComponent<engine::Button>();
            auto* item = slot->AddComponent<AppInfoItem>();
            item->AppInfoItemConfig::Name.Set(
                eng.scenes().CreateGameObject("Name", &slot->transform())->AddComponent<engine::Text>());
            item->Des.Set(
                eng.scenes().CreateGameObject("Des", &slot->transform())->AddComponent<engine::Text>());
            panel->listGames.emplace_back().Set(item);
        }
        root->SetActive(true);
        return *panel;
    }
    static AppInfoItem& Slot(MoreGamePanel& panel, int i) {
        return *panel.listGames[static_cast<std::size_t>(i)].Get();
    }

    // 60 Hz frames in real time (the transfers happen on the HTTP worker) until `done`, for up to 5 s.
    bool RunUntil(const std::function<bool()>& done) {
        // The sleep gives the HTTP worker real time to move data; without it the 300 frames could
        // be used up before a transfer over the loopback address finishes.
        return testing_support::RunUntil(eng, 300, [&] {
            std::this_thread::sleep_for(5ms);
            return done();
        });
    }
    // Lets the HTTP worker go idle: frames until nothing is pending.
    bool Settle() {
        return RunUntil([&] { return http->PendingCount() == 0; });
    }

    // The http and host pointers below are borrowed from subsystems that belong to this engine, so
    // they must not be used after the PromoGame is gone.
    engine::Engine eng;
    engine::HttpClient* http = nullptr;
    PackagesHost* host = nullptr;
    std::vector<std::string> opened;
};

class MoreGamePanelTest : public ::testing::Test {
protected:
    // Hosts named in no_proxy are reached directly, so a proxy set up on the machine does not
    // catch the requests to the local server. The final 1 overwrites a value that is already
    // there.
    MoreGamePanelTest() { setenv("no_proxy", "127.0.0.1", 1); }
    // Call this before the panel is activated. The stream is a temporary that closes at the end of
    // its statement, so the file is complete when the next PromoGame reads it, and a later call
    // replaces the earlier settings.
    void WriteSettings(const std::string& endpoint,
                       const std::string& package = "com.example.zombiedefense") {
        fs::create_directories(assets.path() / "data");
        std::ofstream(assets.path() / "data" / "promotion.json")
            << nlohmann::json{{"endpoint", endpoint}, {"packageName", package}}.dump();
    }
    // Lists the packages of active slots in slot order. An active slot without a config appears as
    // "?", so it shows up in a comparison instead of being read through an empty optional.
    std::vector<std::string> ActiveSlots(MoreGamePanel& panel) {
        std::vector<std::string> packages;
        for (auto& slot : panel.listGames) {
            if (slot->gameObject().activeSelf())
                packages.push_back(slot->config ? slot->config->PackageName : "?");
        }
        return packages;
    }
    // Requires exactly this many slots in the Playing state, so one slot too many is also a
    // failure. Playing is narrower than active: a slot whose creative was refused can be active
    // and still not count here.
    static bool AllShown(MoreGamePanel& panel, int count) {
        int playing = 0;
        for (auto& slot : panel.listGames)
            playing += slot->nowState == AppInfoItem::State::Playing ? 1 : 0;
        return playing == count;
    }
    // Every file under the save folder, relative to it.
    std::set<std::string> FilesUnder(const fs::path& folder) {
        std::set<std::string> files;
        // The iterator throws when the folder does not exist, so ask only about a folder that a
        // run has already created.
        for (const auto& e : fs::recursive_directory_iterator(folder)) {
            if (!e.is_directory())
                files.insert(fs::relative(e.path(), folder).string());
        }
        return files;
    }

    // These live in the fixture so that they outlast the PromoGame objects, which tests create as
    // locals one after another on the same folders.
    testing_support::TempDir data;
    testing_support::TempDir assets;
    PromoServer server;
    engine::LogCapture log;
};

// With com.b.two installed, two candidates are left for four slots, so slots 0 and 1 are filled
// and slots 2 and 3 must be inactive. The seed is the one thing that changes between runs.
TEST_F(MoreGamePanelTest, ThreeAppsOneInstalledFillTwoOfFourSlotsInSeededOrder) {
    WriteSettings(server.Base());
    server.SetCatalogue(CatalogueOf({{"com.a.one"}, {"com.b.two"}, {"com.c.three"}}, server.Base()));
    std::set<std::vector<std::string>> ordersSeen;
    for (const std::uint64_t seed : {1u, 2u, 3u, 4u, 5u, 6u}) {
        PromoGame game(data.path(), assets.path(), seed, {"com.b.two"});
        MoreGamePanel& panel = game.AddPanel(4);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 2); })) << "seed " << seed;

        // The order the seeded generator gives for the two that are not installed.
        engine::Random random(seed);
        std::vector<std::string> left{"com.a.one", "com.c.three"};
        std::vector<std::string> expected;
        // Repeats the draw without replacement. The upper bound of Range is exclusive: with two
        // names left the index is 0 or 1, and then 0 for the last one. An index of 1 first gives
        // com.c.three, com.a.one. The panel has to make the same Range calls in the same sequence,
        // or the expected order no longer matches.
        while (!left.empty()) {
            const int i = random.Range(0, static_cast<int>(left.size()));
            expected.push_back(left[static_cast<std::size_t>(i)]);
            left.erase(left.begin() + i);
        }
        EXPECT_EQ(ActiveSlots(panel), expected) << "seed " << seed;
        ordersSeen.insert(ActiveSlots(panel));
        EXPECT_FALSE(PromoGame::Slot(panel, 2).gameObject().activeSelf());
        EXPECT_FALSE(PromoGame::Slot(panel, 3).gameObject().activeSelf());
        EXPECT_EQ(PromoGame::Slot(panel, 0).AppInfoItemConfig::Name->text, "Name of " + expected[0]);
        EXPECT_EQ(PromoGame::Slot(panel, 0).Des->text, "About " + expected[0]);
        EXPECT_NE(game::PromotionCreatives::Find(PromoGame::Slot(panel, 0).CreativeSprite()), nullptr);
        // Each package asked about once, from the last entry to the first.
        EXPECT_EQ(game.host->asked,
                  (std::vector<std::string>{"IsPackageInstalled com.c.three", "IsPackageInstalled com.b.two",
                                            "IsPackageInstalled com.a.one"}));
        EXPECT_EQ(engine::Prefs().GetString("TavikPromoJsonCache"),
                  CatalogueOf({{"com.a.one"}, {"com.b.two"}, {"com.c.three"}}, server.Base()));
        game.Settle();
    }
    EXPECT_EQ(ordersSeen.size(), 2u) << "both orders appear across seeds";
    // Six seeds mean six runs with one catalogue request each, so a cached catalogue does not keep
    // a new run from asking the server again.
    EXPECT_EQ(server.Hits("/api/cross_promotion?com.example.zombiedefense&0"), 6);
    // The installed application's creative is never fetched; the others are cached under the
    // package name followed by the id.
    EXPECT_EQ(server.Hits("/img/com.b.two.png"), 0);
    EXPECT_TRUE(fs::exists(data.path() / "AppPromotion" / "Image" / "com.a.one7"));
    EXPECT_TRUE(fs::exists(data.path() / "AppPromotion" / "Image" / "com.c.three7"));
}

// Three runs share one save folder. The first downloads version 1 and stores it; the second meets
// the same version and reads the file, so the hit count stays at 1; the third meets version 2 and
// downloads again, which brings the count to 2.
TEST_F(MoreGamePanelTest, ACachedCreativeOfTheSameVersionIsReadFromTheFileAndARaisedVersionDownloadsAgain) {
    WriteSettings(server.Base());
    const fs::path file = data.path() / "AppPromotion" / "Image" / "com.a.one7";
    server.SetCatalogue(CatalogueOf({{"com.a.one", 0, 1}}, server.Base()));
    {
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(1);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); }));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "use file from url"));
        EXPECT_EQ(engine::Prefs().GetInt("TavikPromoVersion.com.a.one"), 1);
    }
    EXPECT_EQ(server.Hits("/img/com.a.one.png"), 1);
    // Cleared so that the "use file from url" line of the first run cannot be mistaken for a
    // download in the second.
    log.Clear();
    {
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(1);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); }));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "use file from cache"));
        EXPECT_FALSE(log.Contains(LogLevel::Info, "use file from url"));
    }
    EXPECT_EQ(server.Hits("/img/com.a.one.png"), 1);

    // The added text makes these bytes differ from version 1 while the PNG start stays the same,
    // so the comparisons below can tell the new download from the old file.
    const std::string newImage = kPng + "version 2";
    server.SetImage(newImage);
    server.SetCatalogue(CatalogueOf({{"com.a.one", 0, 2}}, server.Base()));
    log.Clear();
    {
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(1);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); }));
        // A slot in the Playing state says nothing about the stored version number, so that
        // preference gets a wait of its own before the checks.
        ASSERT_TRUE(
            game.RunUntil([&] { return engine::Prefs().GetInt("TavikPromoVersion.com.a.one") == 2; }));
        EXPECT_TRUE(log.Contains(LogLevel::Info, "use file from url"));
        const auto shown = game::PromotionCreatives::Find(PromoGame::Slot(panel, 0).CreativeSprite());
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(std::string(shown->begin(), shown->end()), newImage);
    }
    EXPECT_EQ(server.Hits("/img/com.a.one.png"), 2);
    std::ifstream in(file, std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), newImage);
    // Written whole through a temporary file, which does not remain.
    EXPECT_EQ(FilesUnder(data.path() / "AppPromotion"), (std::set<std::string>{"Image/com.a.one7"}));
}

TEST_F(MoreGamePanelTest, AGifEntryStaysHiddenAndFetchesNothing) {
    WriteSettings(server.Base());
    server.SetCatalogue(CatalogueOf({{"com.a.gif", 1}}, server.Base()));
    PromoGame game(data.path(), assets.path(), 1);
    MoreGamePanel& panel = game.AddPanel(2);
    // A config in the slot shows that the catalogue arrived and the entry was handed out. Without
    // this wait the checks below would also pass when nothing had happened yet; the ten further
    // frames give an unwanted download time to start.
    ASSERT_TRUE(game.RunUntil([&] { return PromoGame::Slot(panel, 0).config.has_value(); }));
    game.eng.RunFrames(10);
    AppInfoItem& slot = PromoGame::Slot(panel, 0);
    EXPECT_EQ(slot.nowState, AppInfoItem::State::None);
    EXPECT_FALSE(slot.AppInfoItemConfig::Name->gameObject().activeSelf());
    EXPECT_FALSE(slot.Des->gameObject().activeSelf());
    EXPECT_TRUE(slot.CreativeSprite().empty());
    EXPECT_EQ(server.Hits("/img/com.a.gif.png"), 0);
}

TEST_F(MoreGamePanelTest, TheStoreLinkCarriesTheTrackingParameters) {
    WriteSettings(server.Base());
    // The expected address is the entry's Url with three parameters added: c is the package name
    // from the settings, af_adset the name of the panel type and af_ad the name of the creative
    // type. They are joined with & because the Url already carries ?id=.
    struct Case {
        TypeMoreGamePanel panel;
        int type;
        std::string creative;
        std::string expected;
    } cases[] = {
        {TypeMoreGamePanel::EndGame_SceneLevel, 2, server.Base() + "/video/v.mp4",
         "https://store.example/"
         "app?id=com.a.one&c=com.example.zombiedefense&af_adset=EndGame_SceneLevel&af_ad=Video"},
        {TypeMoreGamePanel::Pause_SceneLevel, 0, "",
         "https://store.example/"
         "app?id=com.a.one&c=com.example.zombiedefense&af_adset=Pause_SceneLevel&af_ad=Image"},
    };
    for (const Case& c : cases) {
        Entry entry{"com.a.one", c.type};
        entry.creative = c.creative;
        server.SetCatalogue(CatalogueOf({entry}, server.Base()));
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(1, c.panel);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); }));
        EXPECT_TRUE(PromoGame::Slot(panel, 0).btnOpen->Click());
        EXPECT_EQ(game.opened, std::vector<std::string>{c.expected});
        // A video is cached as the package name plus .mp4, without the id that image files have at
        // the end.
        if (c.type == 2) {
            // The video was streamed, then fetched once more to fill its cache file.
            EXPECT_TRUE(game.RunUntil(
                [&] { return fs::exists(data.path() / "AppPromotion" / "Video" / "com.a.one.mp4"); }));
        }
        game.Settle();
    }
    EXPECT_TRUE(log.Contains(LogLevel::Info, "OnVideoReady"));
}

TEST_F(MoreGamePanelTest, NoNetworkAndNoCacheShowNoSlots) {
    WriteSettings(server.Base());
    server.SetCatalogue(CatalogueOf({{"com.a.one"}}, server.Base()));
    PromoGame game(data.path(), assets.path(), 1);
    // Has to come before AddPanel, because activating the panel is what sets off the catalogue
    // request. The zero hit count at the end shows that no connection was even tried.
    game.http->reachability().SetOverride(false);
    MoreGamePanel& panel = game.AddPanel(4);
    game.eng.RunFrames(30);
    EXPECT_TRUE(ActiveSlots(panel).empty());
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(MoreGamePanelTest, WithoutUsableSettingsThePanelAsksNothingAndShowsNoSlots) {
    // The server has a good catalogue ready, so settings that were wrongly accepted would show up
    // as a hit or a filled slot.
    server.SetCatalogue(CatalogueOf({{"com.a.one"}}, server.Base()));
    // Each pair spoils one setting and keeps the other usable: no endpoint, no package name, a
    // scheme that is not HTTP, a package name with path parts, and an endpoint that brings its own
    // query.
    const std::pair<std::string, std::string> cases[] = {
        {"", "com.example.zombiedefense"},
        {server.Base(), ""},
        {"file:///etc", "com.example.zombiedefense"},
        {server.Base(), "../../x"},
        {server.Base() + "/?x=1", "com.example.zombiedefense"},
    };
    for (const auto& [endpoint, package] : cases) {
        WriteSettings(endpoint, package);
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(2);
        game.eng.RunFrames(30);
        EXPECT_TRUE(ActiveSlots(panel).empty()) << endpoint << " " << package;
        EXPECT_FALSE(panel.IsRequesting());
    }
    // Nor without a settings file at all.
    fs::remove(assets.path() / "data" / "promotion.json");
    {
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(2);
        game.eng.RunFrames(30);
        EXPECT_TRUE(ActiveSlots(panel).empty());
    }
    EXPECT_EQ(server.TotalHits(), 0);
}

TEST_F(MoreGamePanelTest, WhenTheNetworkGoesDownTheCachedCatalogueFillsTheSlots) {
    std::string base;
    {
        // This server has its own port and is destroyed at the end of the block, so the later runs
        // find that port closed while the settings still name it. The game is declared after it
        // and therefore goes first.
        PromoServer first;
        base = first.Base();
        WriteSettings(base);
        first.SetCatalogue(CatalogueOf({{"com.a.one"}, {"com.c.three"}}, base));
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(4);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 2); }));
        // Lets pending transfers finish while the server still exists, so that both creatives are
        // on disk for the offline runs.
        game.Settle();
    }
    // The server is gone (connections refused), then the device reports no network at all.
    for (const bool reachable : {true, false}) {
        PromoGame game(data.path(), assets.path(), 1);
        game.http->reachability().SetOverride(reachable);
        MoreGamePanel& panel = game.AddPanel(4);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 2); })) << "reachable " << reachable;
        EXPECT_EQ(ActiveSlots(panel).size(), 2u);
        EXPECT_TRUE(log.Contains(LogLevel::Info, "use file from cache"));
    }
}

TEST_F(MoreGamePanelTest, TheReshuffleTimerDrawsTheSlotsAgainInRealTime) {
    WriteSettings(server.Base());
    server.SetCatalogue(CatalogueOf({{"com.a.one"}, {"com.b.two"}, {"com.c.three"}}, server.Base()));
    PromoGame game(data.path(), assets.path(), 3);
    game.eng.time().SetTimeScale(0.0f);  // real time, not game time, drives the timer
    MoreGamePanel& panel = game.AddPanel(3, TypeMoreGamePanel::EndGame_SceneLevel, 0.5f);
    ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 3); }));
    std::set<std::vector<std::string>> orders{ActiveSlots(panel)};
    for (int i = 0; i < 8; ++i) {
        // At 60 Hz, 31 frames last about 0.517 s, just past the 0.5 s interval, so each round
        // gives the timer time to fire.
        game.eng.RunFrames(31);
        orders.insert(ActiveSlots(panel));
    }
    // Three packages have six possible orders and a redraw may repeat one, so the test asks for at
    // least two different orders over the rounds. Seed 3 keeps the outcome repeatable.
    EXPECT_GT(orders.size(), 1u);
    EXPECT_EQ(server.Hits("/api/cross_promotion?com.example.zombiedefense&0"), 1);
    // Each creative downloaded once: later draws read the cache.
    game.Settle();
    EXPECT_EQ(server.Hits("/img/com.a.one.png"), 1);
}

TEST_F(MoreGamePanelTest, AHostileCatalogueWritesNothingOutsideTheCacheAndOpensNothingUnsafe) {
    WriteSettings(server.Base());
    const std::string b = server.Base();
    // Positions matter here, since the log names a refused row by its index: App[0] is ../escape,
    // App[3] the javascript link and App[5] the local creative. A row inserted before them would
    // shift those numbers.
    const std::vector<Entry> entries = {
        {"../escape"},
        {"com/evil"},
        {"..", 0},
        {"com.js", 0, 1, 7, "", "javascript:alert(1)"},
        {"com.file", 0, 1, 7, "", "file:///etc/passwd"},
        {"com.localfile", 0, 1, 7, "file:///etc/passwd"},
        {"com.huge", 0, 1, 7, b + "/huge.png"},
        {"com.good"},
    };
    server.SetCatalogue(CatalogueOf(entries, b));
    PromoGame game(data.path(), assets.path(), 1);
    MoreGamePanel& panel = game.AddPanel(8);
    // Waiting for the pending count as well gives the huge download time to hit its limit;
    // com.good alone could be playing long before that.
    ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1) && game.http->PendingCount() == 0; }));
    const std::vector<std::string> active = ActiveSlots(panel);
    const std::set<std::string> shown(active.begin(), active.end());
    // com.huge has a valid row and so keeps its slot, although its creative is refused and it
    // never counts as playing. Sets are compared because the drawn order does not matter here.
    EXPECT_EQ(shown, (std::set<std::string>{"com.huge", "com.good"}));
    EXPECT_TRUE(log.ContainsSubstring("is larger than the limit"));
    EXPECT_TRUE(log.ContainsSubstring("App[0] skipped: PackageName '../escape'"));
    EXPECT_TRUE(log.ContainsSubstring("App[3] skipped: Url 'javascript:alert(1)'"));
    EXPECT_TRUE(log.ContainsSubstring("App[5] skipped: Creative 'file:///etc/passwd'"));
    for (auto& slot : panel.listGames) {
        if (slot->gameObject().activeSelf())
            slot->btnOpen->Click();
    }
    // With a start position of 0, rfind can match only at the beginning, so this is a prefix test.
    for (const std::string& url : game.opened)
        EXPECT_EQ(url.rfind("https://store.example/", 0), 0u) << url;
    // Only the good creative reached the disk; the oversized one left nothing, not even a part.
    std::set<std::string> files = FilesUnder(data.path());
    // The preferences store shares the folder; names that begin with its file name are dropped so
    // that the rest of the list is what the promotion code wrote.
    std::erase_if(files, [](const std::string& f) { return f.rfind(engine::kStoreFileName, 0) == 0; });
    EXPECT_EQ(files, (std::set<std::string>{"AppPromotion/Image/com.good7"}));
    EXPECT_FALSE(fs::exists(data.path().parent_path() / "escape7"));
}

TEST_F(MoreGamePanelTest, ABrokenCatalogueAnswerKeepsTheCachedOne) {
    WriteSettings(server.Base());
    const std::string good = CatalogueOf({{"com.a.one"}}, server.Base());
    // These brackets are never closed, so the text is invalid JSON too. The case still expects the
    // nesting message, which means depth is judged before the syntax error is reported.
    const std::string deep(5000, '[');
    nlohmann::json many = nlohmann::json::parse(CatalogueOf({{"com.x"}}, server.Base()));
    // This makes 20001 entries, over the entry limit as well as the byte limit. The expected
    // message is the one about bytes, so size has to be checked before the entries are counted.
    for (int i = 0; i < 20000; ++i)
        many["App"].push_back(many["App"][0]);
    // One empty object here and 100 appended below make 101, the smallest count above the limit of
    // 100.
    std::string hundredAndOne = R"({"App": [{})";
    for (int i = 0; i < 100; ++i)
        hundredAndOne += ", {}";
    hundredAndOne += "]}";
    const std::pair<std::string, std::string> cases[] = {
        {"{not json", "not a JSON object"},
        {good.substr(0, good.size() / 2), "not a JSON object"},
        {R"({"App": {"PackageName": "com.a.one"}})", "App is not an array"},
        {R"({"App": "com.a.one"})", "App is not an array"},
        {R"({"Name": 5, "App": []})", "Name is not a string"},
        {"{\"App\": " + deep, "nested deeper than 8"},
        {hundredAndOne, "App has 101 entries, more than 100"},
        {many.dump(), "larger than the limit of 262144 bytes"},
        {"[1, 2, 3]", "not a JSON object"},
    };
    {
        // A good run first fills the cached catalogue and the creative, which the broken answers
        // must then leave untouched.
        server.SetCatalogue(good);
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(2);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); }));
        game.Settle();
    }
    for (const auto& [bad, why] : cases) {
        server.SetCatalogue(bad);
        // Several cases share the reason "not a JSON object", so an old line left in the log could
        // satisfy a later case.
        log.Clear();
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(2);
        ASSERT_TRUE(game.RunUntil([&] { return AllShown(panel, 1); })) << bad.substr(0, 60);
        EXPECT_EQ(ActiveSlots(panel), std::vector<std::string>{"com.a.one"});
        EXPECT_TRUE(log.ContainsSubstring(why)) << bad.substr(0, 60);
        // The runs share one save folder, so a broken answer stored here would also spoil the
        // start of the next case.
        EXPECT_EQ(engine::Prefs().GetString("TavikPromoJsonCache"), good);
        game.Settle();
    }
}

TEST_F(MoreGamePanelTest, AStalledServerNeverHoldsUpAFrame) {
    WriteSettings(server.Base());
    // Set before the panel exists, so that its first catalogue request already meets the stalled
    // answer.
    server.stall = true;
    double slowestMs = 0;
    {
        PromoGame game(data.path(), assets.path(), 1);
        MoreGamePanel& panel = game.AddPanel(4);
        const auto start = std::chrono::steady_clock::now();
        auto last = start;
        while (std::chrono::steady_clock::now() - start < 2s) {
            game.eng.Frame(1.0 / 60.0);
            const auto now = std::chrono::steady_clock::now();
            // Measures from the last reading to the end of Frame. Because last is read again after
            // the sleep, the 10 ms pause is not counted.
            slowestMs = std::max(slowestMs, std::chrono::duration<double, std::milli>(now - last).count());
            std::this_thread::sleep_for(10ms);
            last = std::chrono::steady_clock::now();
        }
        // Two seconds in, the first request must still be open: one hit means that it was not
        // given up and sent again.
        EXPECT_TRUE(panel.IsRequesting());
        EXPECT_TRUE(ActiveSlots(panel).empty());
        EXPECT_EQ(server.Hits("/api/cross_promotion?com.example.zombiedefense&0"), 1);
    }
    // A 60 Hz frame lasts about 16.7 ms, so a frame that waited for the server's first byte, a
    // second away, would be far over this limit.
    EXPECT_LT(slowestMs, 16.0);
    std::printf("slowest frame while the server stalls: %.3f ms\n", slowestMs);
}

}  // namespace
