/*
 * Checks which user names are accepted and how the name popup offers, refuses and stores them. The
 * rule is tested alone on a table of strings; the popup is built in code from an input field, a
 * button and a notice object, after the game has booted to the lobby. Tests set the field's text
 * and emit the button's click, then read the popup, the stored player data and the number of times
 * its event was raised.
 */
#include "game/ui/UiPopupUsername.h"

#include <gtest/gtest.h>

#include <string>

#include "engine/core/GameObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "game/data/PlayerDataManager.h"
#include "support/GameFixture.h"

namespace {

using game::UiPopupUsername;

// A separator is a character of the Unicode groups Zs, Zl or Zp. A tab is a control character, so
// it passes inside a name, though a name of nothing but white space is refused. Malformed UTF-8 is
// refused too: e3 80 is a three-byte sequence cut short, and c0 a0 is a space written in two bytes
// instead of one.
TEST(UsernameRuleTest, SeparatorsOfEveryKindAreRefusedLettersAndDigitsAccepted) {
    struct Case {
        const char* name;
        std::string text;
        bool valid;
    } cases[] = {
        {"letters and digits", "Nova2049", true},
        {"chinese letters", "\u5c0f\u660e99", true},
        {"empty", "", false},
        {"space inside", "Nova 2049", false},
        {"leading space", " Nova", false},
        {"ideographic space (Zs)", "Nova\u30002049", false},
        {"no-break space (Zs)", "Nova\u00a0X", false},
        {"thin space (Zs)", "Nova\u2009X", false},
        {"line separator (Zl)", "Nova\u2028X", false},
        {"paragraph separator (Zp)", "Nova\u2029X", false},
        {"all white space", "\t\n", false},
        {"a tab is no separator", "No\tva", true},
        {"broken utf-8", "Nova\xe3\x80", false},
        {"overlong space", "Nova\xc0\xa0", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(UiPopupUsername::IsValidUsername(c.text), c.valid) << c.name;
}

class UiPopupUsernameTest : public testing_support::GameFixture {
protected:
    void SetUp() override {
        GameFixture::SetUp();
        ASSERT_TRUE(BootToLobby());
        engine::GameObject* root = eng->scenes().CreateGameObject("UiPopupUsername");
        engine::GameObject* input = eng->scenes().CreateGameObject("Input", &root->transform());
        field = input->AddComponent<engine::InputField>();
        engine::GameObject* ok = eng->scenes().CreateGameObject("Ok", &root->transform());
        okButton = ok->AddComponent<engine::Button>();
        notice = eng->scenes().CreateGameObject("Notice", &root->transform());
        // The notice starts hidden so that a test can tell when the popup shows it.
        notice->SetActive(false);
        popup = root->AddComponent<UiPopupUsername>();
        popup->display.Set(field);
        popup->okButton.Set(okButton);
        popup->txtNotice.Set(notice);
        popup->OnEnable();  // wires the buttons set after it woke
        // The address of the counter serves as the listener's key, and both live as long as the
        // fixture.
        popup->ChangeUsernameAction.Add(engine::ListenerKey::Of(&raised), [this] { ++raised; });
        eng->RunFrames(1);
    }
    engine::InputField* field = nullptr;
    engine::Button* okButton = nullptr;
    engine::GameObject* notice = nullptr;
    UiPopupUsername* popup = nullptr;
    int raised = 0;
};

TEST_F(UiPopupUsernameTest, AGeneratedNameIsOfferedAndStoredAtOnce) {
    const std::string offered = field->text;
    // Four letters and four digits make eight characters, which fits the field's limit of ten.
    ASSERT_EQ(offered.size(), 8u);
    EXPECT_EQ(offered.substr(0, 4), "USER");
    EXPECT_EQ(offered.find_first_not_of("0123456789", 4), std::string::npos);
    EXPECT_EQ(game::PlayerDataManager::GetUsername(), offered);
    EXPECT_EQ(field->characterLimit, 10);
}

TEST_F(UiPopupUsernameTest, ARefusedNameShowsTheNoticeAndAnAcceptedOneIsFixed) {
    popup->Show(true);
    field->SetText("Nova\u30002049");
    okButton->onClick.Emit();
    EXPECT_TRUE(notice->activeSelf());
    EXPECT_TRUE(popup->IsShow());
    EXPECT_TRUE(game::PlayerDataManager::CanChangeUsername());
    // The count is 1 after the refusal and 2 after the accepted name, so a listener cannot take
    // the event as proof that the name has changed.
    EXPECT_EQ(raised, 1);

    field->SetText("Nova2049");
    okButton->onClick.Emit();
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(game::PlayerDataManager::GetUsername(), "Nova2049");
    // Storing an accepted name uses up the right to change it, while the generated name and the
    // refused one left that right in place.
    EXPECT_FALSE(game::PlayerDataManager::CanChangeUsername());
    EXPECT_EQ(raised, 2);
}

}  // namespace
