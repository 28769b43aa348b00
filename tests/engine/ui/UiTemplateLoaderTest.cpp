// gcc 12 with JSON_DIAGNOSTICS warns falsely (-Warray-bounds) inside nlohmann's string values;
// the warning is placed in the library header, so it is silenced before the includes.
#pragma GCC diagnostic ignored "-Warray-bounds"

#include "engine/ui/UiTemplateLoader.h"

#include <gtest/gtest.h>

#include <fstream>

#include "engine/assets/ComponentRegistry.h"
#include "engine/audio/AudioRegistration.h"
#include "engine/audio/AudioSource.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/input/InputRegistration.h"
#include "engine/input/VirtualJoystick.h"
#include "engine/platform/PlatformRegistration.h"
#include "engine/platform/VideoPlayer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"

namespace {

using engine::Button;
using engine::GameObject;
using engine::UiTemplateLoader;

// Every test path below is relative to the root, so BtnPlay is "Panel/BtnPlay" and the name
// "Lobby" is left out. The three buttons differ in one respect each: BtnPlay can be pressed,
// BtnLocked is not interactable, and BtnHidden is switched off. Panel has anchors from 0 to 1 and
// no extra size, which makes it as large as the canvas, so offsets inside it count from the canvas
// centre.
const char* kLobby = R"({
  "name": "Lobby",
  "components": [ { "type": "Canvas", "config": { "sortOrder": 3 } } ],
  "children": [
    { "name": "Panel",
      "components": [ { "type": "RectTransform", "config": { "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                             "sizeDelta": [0, 0] } } ],
      "children": [
        { "name": "BtnPlay", "components": [
            { "type": "RectTransform", "config": { "anchoredPosition": [0, -300], "sizeDelta": [400, 160] } },
            { "type": "Image", "config": { "sprite": "btn_green", "color": [0, 1, 0, 1] } },
            { "type": "Button" } ],
          "children": [ { "name": "Label", "components": [ { "type": "Text", "config": {
              "text": "开始", "fontSize": 64, "alignment": "MiddleCenter" } } ] } ] },
        { "name": "BtnLocked", "components": [ { "type": "Image" }, { "type": "Button", "config": { "interactable": false } } ] },
        { "name": "BtnHidden", "active": false, "components": [ { "type": "Image" }, { "type": "Button" } ] }
      ] }
  ] })";

// gtest constructs a new fixture for each test, so engine and scene start fresh every time. The
// component registry is reached through a static Instance() instead and does not belong to the
// fixture.
class UiTemplateLoaderTest : public ::testing::Test {
protected:
    // Type names in a template are looked up in the registry, and an unregistered one is skipped
    // with an error, so registration has to come before any Load.
    void SetUp() override { engine::RegisterUiComponents(); }
    // The text is parsed here, and malformed JSON throws before Build is reached. "lobby.json" is
    // just a label: no such file is opened, but the loader's error messages begin with it, and the
    // tests below match on that.
    GameObject* Load(const char* text) {
        return UiTemplateLoader::Build(nlohmann::json::parse(text), scene, nullptr, "lobby.json");
    }
    engine::Engine engine;
    // Initialised from engine, so it must stay declared after it: members are constructed in
    // declaration order.
    engine::Scene& scene = engine.scenes().CreateScene("t");
};

// Checks one value from each kind of node in kLobby, then the screen rectangle that results from
// Panel and BtnPlay together.
TEST_F(UiTemplateLoaderTest, BuildsTheTreeWithItsConfiguration) {
    GameObject* root = Load(kLobby);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(root->GetComponent<engine::Canvas>()->sortOrder, 3);
    auto* play = root->transform().Find("Panel/BtnPlay");
    ASSERT_NE(play, nullptr);
    const auto* image = play->gameObject().GetComponent<engine::Image>();
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->sprite, "btn_green");
    // Find walks three levels by name here; Label is a child of the button, not of Panel.
    const auto* label =
        root->transform().Find("Panel/BtnPlay/Label")->gameObject().GetComponent<engine::Text>();
    EXPECT_EQ(label->text, "开始");
    EXPECT_EQ(label->alignment, engine::TextAnchor::MiddleCenter);
    // A node without a RectTransform still gets one.
    EXPECT_NE(label->gameObject().GetComponent<engine::RectTransform>(), nullptr);
    // Panel stretches over the canvas; the button sits 300 units below its centre.
    const engine::Rect r = play->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    // The canvas centre is at x = 540, and half of the 400 wide button lies to its left, which
    // gives 340.
    EXPECT_FLOAT_EQ(r.min.x, 540 - 200);
    // Y grows upwards: from the centre at 960 the offset of -300 leads to 660, and half the height
    // of 160 below that is 580.
    EXPECT_FLOAT_EQ(r.min.y, 960 - 300 - 80);
    EXPECT_FLOAT_EQ(r.size.x, 400);
    // A node with "active": false is still built and Find still returns it; it is merely switched
    // off.
    EXPECT_FALSE(root->transform().Find("Panel/BtnHidden")->gameObject().activeSelf());
}

// Each button gets its own counter, so a press that reached the wrong listener would show up as
// well as one that reached none.
TEST_F(UiTemplateLoaderTest, PressButtonRunsListenersOnlyWhenActiveAndInteractable) {
    GameObject* root = Load(kLobby);
    ASSERT_NE(root, nullptr);
    int play = 0, locked = 0, hidden = 0;
    // The address of the counter serves as the listener key, which keeps the three registrations
    // distinct. counter is itself a reference, so the stored lambda refers to the test's own int
    // and remains valid after listen has returned.
    auto listen = [&](const char* path, int& counter) {
        root->transform().Find(path)->gameObject().GetComponent<Button>()->onClick.Add(
            engine::ListenerKey::Of(&counter), [&counter] { ++counter; });
    };
    listen("Panel/BtnPlay", play);
    listen("Panel/BtnLocked", locked);
    listen("Panel/BtnHidden", hidden);

    EXPECT_TRUE(engine::PressButton(*root, "Panel/BtnPlay"));
    EXPECT_FALSE(engine::PressButton(*root, "Panel/BtnLocked"));
    EXPECT_FALSE(engine::PressButton(*root, "Panel/BtnHidden"));
    EXPECT_EQ(play, 1);
    EXPECT_EQ(locked, 0);
    EXPECT_EQ(hidden, 0);

    // The same button that has just worked is switched off, which shows that the active state is
    // examined at each press and not once when the tree is built. The counter then has to stay at
    // 1.
    root->transform().Find("Panel/BtnPlay")->gameObject().SetActive(false);
    EXPECT_FALSE(engine::PressButton(*root, "Panel/BtnPlay"));
    EXPECT_EQ(play, 1);
}

// The two failures are worded differently: a missing object is reported as the root's name plus
// the path searched, while an existing object without a Button is reported by its joined path,
// 'Lobby/Panel'.
TEST_F(UiTemplateLoaderTest, PressButtonOnAMissingPathOrNonButtonLogsAnError) {
    GameObject* root = Load(kLobby);
    ASSERT_NE(root, nullptr);
    engine::LogCapture capture;
    EXPECT_FALSE(engine::PressButton(*root, "Panel/BtnNope"));
    EXPECT_TRUE(capture.ContainsSubstring("'Lobby' has no object at 'Panel/BtnNope'"));
    EXPECT_FALSE(engine::PressButton(*root, "Panel"));
    EXPECT_TRUE(capture.ContainsSubstring("'Lobby/Panel' has no Button"));
}

// Gives one broken entry per child and expects the loader to drop the smallest part it can: a
// component for a bad type or configuration, a whole child for a non-object or an unknown layer
// name.
TEST_F(UiTemplateLoaderTest, BadComponentsAreSkippedWithAnErrorNamingSourceAndPath) {
    // Has to exist before Load, because the errors are logged while the tree is being built.
    engine::LogCapture capture;
    // The numbers in the messages are positions in the JSON array, not in the finished tree. The
    // bare 42 takes index 3, so D is /children/4 and E is /children/5 although fewer objects get
    // built.
    GameObject* root = Load(R"({ "name": "S", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "A", "components": [ { "type": "Imagee" }, { "type": "Button" } ] },
        { "name": "B", "components": [ { "type": "Image", "config": { "colour": [1, 1, 1, 1] } } ] },
        { "name": "C", "components": [ { "type": "Text", "config": { "alignment": "Middle" } } ] },
        42,
        { "name": "D", "layer": 5 },
        { "name": "E", "layer": "NoSuchLayer" } ] })");
    ASSERT_NE(root, nullptr);
    EXPECT_TRUE(
        capture.ContainsSubstring("lobby.json: /children/0/components/0: unknown component type 'Imagee'"));
    EXPECT_TRUE(
        capture.ContainsSubstring("lobby.json: /children/1/components/0/config: bad Image configuration"));
    // An unknown key is enough to reject the configuration, so a misspelt "color" is reported by
    // name and not silently ignored.
    EXPECT_TRUE(capture.ContainsSubstring("'colour'"));
    EXPECT_TRUE(capture.ContainsSubstring("unknown alignment 'Middle'"));
    EXPECT_TRUE(capture.ContainsSubstring("lobby.json: /children/3 must be an object"));
    // The rest of the tree is still there.
    EXPECT_NE(root->transform().Find("A")->gameObject().GetComponent<Button>(), nullptr);
    // The object B survives, but without its Image: a component whose configuration fails is not
    // left behind with default values.
    EXPECT_EQ(root->transform().Find("B")->gameObject().GetComponent<engine::Image>(), nullptr);
    ASSERT_NE(root->transform().Find("D"), nullptr);
    // A numeric layer is taken as the layer index itself; a string is looked up by name, and that
    // lookup is what fails for E.
    EXPECT_EQ(root->transform().Find("D")->gameObject().layer(), 5);
    EXPECT_TRUE(capture.ContainsSubstring(
        "lobby.json: /children/5: no layer is named 'NoSuchLayer'; object skipped"));
    // Six entries minus the 42 and E leaves A, B, C and D.
    EXPECT_EQ(root->transform().childCount(), 4);
}

// Only two sides of the padding are given, so the nested object may be partial just like the
// configuration around it.
TEST_F(UiTemplateLoaderTest, LayoutGroupConfigurationIsReadFromTheTemplate) {
    GameObject* root = Load(R"({ "name": "Shop", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "List", "components": [
            { "type": "RectTransform", "config": { "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0],
                                                   "sizeDelta": [600, 1000] } },
            { "type": "VerticalLayoutGroup", "config": { "padding": { "top": 10, "left": 20 }, "spacing": 4 } } ],
          "children": [
            { "name": "Row0", "components": [ { "type": "RectTransform", "config": { "sizeDelta": [300, 100] } } ] },
            { "name": "Row1", "components": [ { "type": "RectTransform", "config": { "sizeDelta": [300, 100] } } ] } ] }
        ] })");
    ASSERT_NE(root, nullptr);
    // The rows are placed by the layout group and not by the template, so a frame runs before
    // their rectangles are read.
    engine.Frame(1.0 / 60);
    const auto rect = [&](const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<engine::RectTransform>()->ScreenRect();
    };
    // List sits at the canvas origin with its pivot in the lower left corner, so its top edge is
    // at y = 1000. Padding of 10 and a row height of 100 put the lower edge of Row0 at 890; the
    // left padding gives x = 20.
    EXPECT_EQ(rect("List/Row0").min, glm::vec2(20, 1000 - 10 - 100));
    // From 890, the spacing of 4 and another row of 100 lead down to 786.
    EXPECT_EQ(rect("List/Row1").min, glm::vec2(20, 1000 - 10 - 100 - 4 - 100));
}

// SetUp registers the UI set alone, so the input, audio and platform sets are added here before
// Load; otherwise the three types would be skipped as unknown.
TEST_F(UiTemplateLoaderTest, InputAudioAndVideoComponentsAreRegisteredWithTheirConfiguration) {
    engine::RegisterInputComponents();
    engine::RegisterAudioComponents();
    engine::RegisterPlatformComponents();
    GameObject* root = Load(R"({ "name": "Hud", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Stick", "components": [ { "type": "VirtualJoystick", "config": { "deadZone": 0.25, "floating": false } } ] },
        { "name": "Speaker", "components": [ { "type": "AudioSource", "config": { "clip": "alarm", "mixerGroup": "Sfx" } } ] },
        { "name": "Promo", "components": [ { "type": "VideoPlayer", "config": { "url": "https://cdn.example.com/p.mp4" } } ] }
        ] })");
    ASSERT_NE(root, nullptr);
    const auto* stick = root->transform().Find("Stick")->gameObject().GetComponent<engine::VirtualJoystick>();
    ASSERT_NE(stick, nullptr);
    EXPECT_FLOAT_EQ(stick->deadZone, 0.25f);
    EXPECT_FALSE(stick->floating);
    const auto* speaker = root->transform().Find("Speaker")->gameObject().GetComponent<engine::AudioSource>();
    ASSERT_NE(speaker, nullptr);
    EXPECT_EQ(speaker->clip, "alarm");
    EXPECT_EQ(speaker->mixerGroup, "Sfx");
    const auto* video = root->transform().Find("Promo")->gameObject().GetComponent<engine::VideoPlayer>();
    ASSERT_NE(video, nullptr);
    EXPECT_EQ(video->url, "https://cdn.example.com/p.mp4");
}

// Awake must see the configuration: the tree is switched on only once it is complete.
struct AwakeProbe : engine::Component {
    struct Config {
        int value = 0;
        // The WITH_DEFAULT form lets a key be absent from the JSON, in which case value keeps its
        // initial 0.
        NLOHMANN_DEFINE_TYPE_INTRUSIVE_WITH_DEFAULT(Config, value)
    };
    Config config;
    // Neither the default 0 nor the configured 7, so a failing test tells the cases apart: -1
    // means Awake never ran, 0 that it ran before the configuration was applied.
    int seenInAwake = -1;
    bool siblingSeen = false;
    void Awake() override {
        seenInAwake = config.value;
        // Goes through the parent, so the probe must sit on a child node and not on a template's
        // root.
        siblingSeen = gameObject().transform().parent()->Find("Later") != nullptr;
    }
};

// "Later" comes after "First" in the array. A loader that woke each node as soon as it was built
// would run the probe before its sibling existed, and siblingSeen would be false.
TEST_F(UiTemplateLoaderTest, AwakeRunsAfterTheWholeTreeIsConfigured) {
    engine::ComponentRegistry::Instance().Register<AwakeProbe>("AwakeProbe");
    GameObject* root = Load(R"({ "name": "R", "children": [
        { "name": "First", "components": [ { "type": "AwakeProbe", "config": { "value": 7 } } ] },
        { "name": "Later" } ] })");
    ASSERT_NE(root, nullptr);
    auto* probe = root->transform().Find("First")->gameObject().GetComponent<AwakeProbe>();
    EXPECT_EQ(probe->seenInAwake, 7);
    EXPECT_TRUE(probe->siblingSeen);
}

// Both failures return null and log a message; neither lets an exception out to the caller.
TEST_F(UiTemplateLoaderTest, LoadFileReportsMissingAndMalformedFiles) {
    engine::LogCapture capture;
    EXPECT_EQ(UiTemplateLoader::LoadFile("/nonexistent/screen.json", scene), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring("/nonexistent/screen.json: cannot open"));

    const auto path = std::filesystem::temp_directory_path() / "zd-ui-bad-template.json";
    // The stream is a temporary that is destroyed at the end of this statement, which flushes and
    // closes the file before LoadFile reads it. The text breaks off after the colon, so it opens
    // fine and fails in the parser.
    std::ofstream(path) << "{ \"name\": ";
    // EXPECT and not ASSERT, so that a failure still goes on to the removal of the temporary file
    // below.
    EXPECT_EQ(UiTemplateLoader::LoadFile(path, scene), nullptr);
    EXPECT_TRUE(capture.ContainsSubstring("is not valid JSON"));
    std::filesystem::remove(path);
}

}  // namespace
