/*
 * Checks loading a table of translated texts, choosing its language, filling in values, and labels
 * that fetch their text by id. Tests parse JSON into the table, and a language source, a callback
 * shared by the whole class, names the language wanted. Static calls and labels find the loaded
 * table without being handed it, so loading and setting the source come before any use.
 */
#include "engine/ui/TextTable.h"

#include <gtest/gtest.h>

#include "engine/core/Engine.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRegistration.h"
#include "engine/ui/UiTemplateLoader.h"

namespace {

using engine::TextTable;

// Three entries are whole. The others each break a rule: "half.done" lacks a language, "not.text"
// holds a number, and "not.object" isn't an object.
const char* kTable = R"({
  "languages": ["zh", "en"],
  "texts": {
    "lobby.play": { "zh": "开始", "en": "PLAY" },
    "turret.level": { "zh": "等级 {0}", "en": "LEVEL {0}" },
    "pause.title": { "zh": "暂停", "en": "PAUSED" },
    "half.done": { "zh": "一半" },
    "not.text": { "zh": 3, "en": "THREE" },
    "not.object": "PLAY"
  } })";

class TextTableTest : public ::testing::Test {
protected:
    void SetUp() override { engine::RegisterUiComponents(); }
    // The source is static and would outlast the test, and one test's callback refers to a local
    // variable of its body.
    void TearDown() override { TextTable::SetLanguageSource({}); }
    // Must stay above scene and table, which are references initialised from it in declaration
    // order.
    engine::Engine eng;
    engine::Scene& scene = eng.scenes().CreateScene("t");
    TextTable& table = eng.AddSubsystem<TextTable>();
};

TEST_F(TextTableTest, KeepsWholeEntriesAndSkipsOnesMissingALanguage) {
    EXPECT_EQ(table.Load(nlohmann::json::parse(kTable), "texts.json"), 3);
    // Ids come back in alphabetical order, not in the order of the JSON text.
    EXPECT_EQ(table.Ids(), (std::vector<std::string>{"lobby.play", "pause.title", "turret.level"}));
    EXPECT_EQ(table.Find("pause.title", "en"), "PAUSED");
    EXPECT_EQ(table.Find("pause.title", "zh"), "暂停");
    EXPECT_EQ(table.Find("half.done", "zh"), std::nullopt);
    EXPECT_EQ(table.Find("pause.title", "fr"), std::nullopt);
    EXPECT_EQ(table.Find("no.such"), std::nullopt);
}

TEST_F(TextTableTest, AFormattedTextTakesTheLanguageOrItsFallbackWithTheValueIn) {
    table.Load(nlohmann::json::parse(kTable), "texts.json");
    TextTable::SetLanguageSource([] { return std::string("en"); });
    EXPECT_EQ(TextTable::Format("turret.level", "等级 {0}", "3"), "LEVEL 3");
    EXPECT_EQ(TextTable::Format("no.such", "等级 {0}", "3"), "等级 3") << "an unknown id keeps the fallback";
    EXPECT_EQ(TextTable::Format("lobby.play", "x", "3"), "PLAY") << "a text without a place for the value";
}

TEST_F(TextTableTest, MalformedTablesAreRefusedWhole) {
    // In turn: not an object, no languages, an empty list of languages, a language that isn't a
    // string, and texts that aren't an object.
    for (const char* bad :
         {R"([])", R"({"texts": {}})", R"({"languages": [], "texts": {}})",
          R"({"languages": ["zh", 2], "texts": {}})", R"({"languages": ["zh"], "texts": []})"}) {
        EXPECT_EQ(table.Load(nlohmann::json::parse(bad), "bad.json"), 0) << bad;
        EXPECT_TRUE(table.Ids().empty()) << bad;
    }
}

TEST_F(TextTableTest, ReadsTheSourcesLanguageAndTheFirstOneOtherwise) {
    table.Load(nlohmann::json::parse(kTable), "texts.json");
    EXPECT_EQ(table.Language(), "zh") << "no source: the first language";
    std::string wanted = "en";
    // Captured by reference, so assigning to wanted switches the language without setting the
    // source again.
    TextTable::SetLanguageSource([&wanted] { return wanted; });
    EXPECT_EQ(table.Find("lobby.play"), "PLAY");
    wanted = "fr";
    EXPECT_EQ(table.Language(), "zh") << "a language the table lacks reads the first";
    EXPECT_EQ(table.Find("lobby.play"), "开始");
}

TEST_F(TextTableTest, ALabelWithAnIdTakesItsTextWhenItWakes) {
    table.Load(nlohmann::json::parse(kTable), "texts.json");
    TextTable::SetLanguageSource([] { return std::string("en"); });
    // Active labels wake while the template is built, so the table and the language must be in
    // place by now.
    engine::GameObject* root = engine::UiTemplateLoader::Build(nlohmann::json::parse(R"({
      "name": "Pause", "children": [
        { "name": "Title", "components": [ { "type": "Text", "config": { "textId": "pause.title" } } ] },
        { "name": "Lost", "components": [ { "type": "Text", "config": { "textId": "no.such", "text": "?" } } ] },
        { "name": "Later", "active": false,
          "components": [ { "type": "Text", "config": { "textId": "lobby.play" } } ] } ] })"),
                                                               scene, nullptr, "pause.json");
    ASSERT_NE(root, nullptr);
    auto text = [&](const char* path) {
        return root->transform().Find(path)->gameObject().GetComponent<engine::Text>();
    };
    EXPECT_EQ(text("Title")->text, "PAUSED");
    EXPECT_EQ(text("Lost")->text, "?") << "an unknown id keeps the written text";
    EXPECT_EQ(text("Later")->text, "") << "an inactive label has not woken yet";
    // Activating the object wakes its label, which looks up its id at that moment.
    text("Later")->gameObject().SetActive(true);
    EXPECT_EQ(text("Later")->text, "PLAY");
}

}  // namespace
