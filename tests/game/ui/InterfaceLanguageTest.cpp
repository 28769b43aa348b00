/*
 * Checks that the interface can be shown in English without Chinese text slipping through. One
 * test walks the interface JSON files and matches their Text components against the text table;
 * the fixture tests switch the game to English, bring up the screens one by one and read the texts
 * from the draw list. Both rest on HasChinese, which has a small test of its own. The language
 * flag sits in a shared instance, so the fixture sets it before the screens are built and puts it
 * back afterwards.
 */
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/EngineSetup.h"
#include "engine/input/Input.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextTable.h"
#include "engine/ui/UiDrawList.h"
#include "game/core/CommonConst.h"
#include "game/ui/UiLose.h"
#include "game/ui/UiWin.h"

namespace {

// True when the UTF-8 text holds a CJK ideograph or CJK punctuation / full-width form.
bool HasChinese(const std::string& text) {
    // Decodes one code point per pass: the lead byte gives the number of continuation bytes, and
    // each of those adds six bits. The full-width exclamation mark is EF BC 81, so 0xF, 0x3C and
    // 0x01 combine to 0xFF01, inside the last range below; the é of "Café" is C3 A9, which gives
    // 0xE9 and matches none.
    for (std::size_t i = 0; i < text.size();) {
        const auto c = static_cast<unsigned char>(text[i]);
        char32_t cp = c;
        int extra = 0;
        if (c >= 0xF0) {
            cp = c & 0x07u;
            extra = 3;
        } else if (c >= 0xE0) {
            cp = c & 0x0Fu;
            extra = 2;
        } else if (c >= 0xC0) {
            cp = c & 0x1Fu;
            extra = 1;
        }
        // The size check keeps a sequence cut off at the end of the text from reading past it.
        for (int k = 1; k <= extra && i + k < text.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3Fu);
        i += 1 + extra;
        if ((cp >= 0x2E80 && cp <= 0x9FFF) || (cp >= 0xF900 && cp <= 0xFAFF) ||
            (cp >= 0xFF00 && cp <= 0xFFEF))
            return true;
    }
    return false;
}

TEST(InterfaceLanguageCheck, TellsChineseFromLatinText) {
    EXPECT_TRUE(HasChinese("关卡1"));
    EXPECT_TRUE(HasChinese("YES！"));  // a full-width exclamation mark
    EXPECT_FALSE(HasChinese("LEVEL 10 +500 x2 ||"));
    EXPECT_FALSE(HasChinese("Café"));
}

// Every label written into the shipped interface files takes its text from the table, which has
// it in both languages; a literal text is only allowed when it is the same in both (numbers, "+").
TEST(InterfaceLanguageContent, EveryShippedLabelHasBothLanguages) {
    // Reads the files from the source tree's assets, so no engine or screen is needed here.
    const std::filesystem::path ui = std::filesystem::path(ZD_SOURCE_ASSETS_DIR) / "ui";
    engine::TextTable table;
    ASSERT_GT(table.LoadFile(ui / "texts.json"), 0);
    ASSERT_EQ(table.languages(), (std::vector<std::string>{"zh", "en"}));
    for (const std::string& id : table.Ids())
        EXPECT_FALSE(HasChinese(*table.Find(id, "en"))) << "the English text of " << id;

    int labels = 0;
    // Any other entry in the folder is parsed as a tree of nodes, and parse throws on text that is
    // not JSON; a new data file that is not a screen has to join the two names skipped below.
    for (const auto& entry : std::filesystem::directory_iterator(ui)) {
        const std::string file = entry.path().filename().string();
        if (file == "texts.json" || file == "sprite_looks.json")
            continue;
        std::ifstream in(entry.path());
        const auto tree = nlohmann::json::parse(in);
        // A std::function, because the lambda calls itself for the children and needs a name to do
        // so. The path grows by one node name per level, with "?" for a node without one, and
        // serves to locate a failure.
        std::function<void(const nlohmann::json&, const std::string&)> walk = [&](const nlohmann::json& node,
                                                                                  const std::string& path) {
            const std::string here = path + "/" + node.value("name", "?");
            for (const auto& component : node.value("components", nlohmann::json::array())) {
                if (component.value("type", "") != "Text")
                    continue;
                ++labels;
                const auto config = component.value("config", nlohmann::json::object());
                const std::string id = config.value("textId", "");
                if (id.empty()) {
                    EXPECT_FALSE(HasChinese(config.value("text", ""))) << file << here << " needs a textId";
                } else {
                    EXPECT_TRUE(table.Find(id, "zh") && table.Find(id, "en"))
                        << file << here << ": '" << id << "' is not in the text table";
                }
            }
            for (const auto& child : node.value("children", nlohmann::json::array()))
                walk(child, here);
        };
        walk(tree, "");
    }
    // Without a lower bound the test would also pass if the walk found no labels at all.
    EXPECT_GT(labels, 40);
}

// The game in English: the texts the canvas draws on each screen hold no Chinese character.
class InterfaceLanguageTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        // Set before the base SetUp, so the screens are already built in English.
        game::CommonConst::Instance().isChinesization = false;
        ScreenFixture::SetUp();
    }
    void TearDown() override {
        ScreenFixture::TearDown();
        game::CommonConst::Instance().isChinesization = true;
    }
    // The texts drawn this frame.
    std::vector<std::string> DrawnTexts() {
        // The frames give a screen that was just opened time to lay out and fill its texts before
        // the draw list is collected.
        Frames(2);
        std::vector<std::string> texts;
        for (const engine::UiDrawItem& item : engine::CollectDrawList(eng->scenes())) {
            if (const auto* text = dynamic_cast<const engine::Text*>(item.graphic);
                text && !text->text.empty())
                texts.push_back(text->text);
        }
        return texts;
    }
    // Looks for one known text besides checking for Chinese: a blank or wrong screen has no
    // Chinese either, and only the expected text proves that the right one was drawn.
    void ExpectEnglish(const std::string& screen, const std::string& expected) {
        const std::vector<std::string> texts = DrawnTexts();
        bool found = false;
        for (const std::string& t : texts) {
            EXPECT_FALSE(HasChinese(t)) << screen << " draws '" << t << "'";
            found = found || t == expected;
        }
        EXPECT_TRUE(found) << screen << " does not draw '" << expected
                           << "': " << testing::PrintToString(texts);
    }
};

TEST_F(InterfaceLanguageTest, LobbyStageAndRewardPopupsDrawNoChinese) {
    ExpectEnglish("the lobby", "PLAY");
    ui->OpenUiStage();
    ExpectEnglish("the stage screen", "LEVEL 10");
    ui->OpenUiMainLobby();
    ui->popupShowRewards->Show(true);
    ExpectEnglish("the level rewards pop-up", "LEVEL REWARDS");
    // Each pop-up is hidden before the next opens, so a text found later belongs to the screen
    // under test.
    ui->popupShowRewards->Show(false);
    ui->popupRewardEndGame->Show(true);
    ExpectEnglish("the new reward pop-up", "NO, THANKS");
    ui->popupRewardEndGame->Show(false);
    ui->OpenLoading(true);
    ExpectEnglish("the loading screen", "Loading");
}

TEST_F(InterfaceLanguageTest, InLevelPauseQuitAndWinScreensDrawNoChinese) {
    game::GameManager::Instance()->StartLevel();
    engine::Input::Current()->FeedPrimaryButton(true);  // the first touch starts the waves
    Frames(1);
    engine::Input::Current()->FeedPrimaryButton(false);
    Frames(30);
    ExpectEnglish("the level", "STAGE 1");
    ui->OpenUiPause();
    ExpectEnglish("the pause screen", "PAUSED");
    ui->uiPause->OnClosePressed();
    ui->OpenUiQuitLevel();
    ExpectEnglish("the quit question", "LEAVE THIS LEVEL?");
    ui->uiQuitLevel->Show(false);
    // The wait below should run at normal speed, whatever time scale the pause and quit screens
    // left behind.
    engine::GameTime().SetTimeScale(1);
    Level()->WinGame();
    ASSERT_TRUE(RunUntil(600, [this] { return ui->Win() && ui->Win()->IsShow(); }));
    ExpectEnglish("the win screen", "VICTORY");
}

TEST_F(InterfaceLanguageTest, TheLoseScreenDrawsNoChinese) {
    ASSERT_TRUE(LoseLevel());
    ASSERT_TRUE(RunUntil(600, [this] { return ui->Lose() && ui->Lose()->IsShow(); }));
    ExpectEnglish("the lose screen", "DEFEAT");
}

}  // namespace
