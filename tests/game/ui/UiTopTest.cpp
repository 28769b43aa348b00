/*
 * Checks the top bar: how it shortens large numbers, draws keys, counts gems up and opens the
 * shop. Tests change the player's balance either by setting it directly or through the profile,
 * which also sets the bar's animations going, and then step a fixed number of frames at 60 per
 * second to look at an animation partway and at its end. Numbers on the bar pass through the same
 * shortening that the table tests on its own.
 */
#include "game/ui/UiTop.h"

#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "game/data/Profile.h"
#include "game/ui/UiMainLobby.h"

namespace {

using game::UiTop;

// The unit is chosen before rounding, so 999999 becomes 999.999 and then 1000K, not 1M. A decimal
// of zero is dropped: 1049 gives 1.049, which rounds to 1.0 and reads 1K, while 1050 reads 1.1K.
TEST(UiTopFormatTest, FormatNumberUsesKMAndBWithAtMostOneDecimal) {
    struct Case {
        // 64 bits are needed, as 12300000000 does not fit in 32.
        std::int64_t number;
        const char* text;
    } cases[] = {{0, "0"},
                 {999, "999"},
                 {1000, "1K"},
                 {1049, "1K"},
                 {1050, "1.1K"},
                 {1500, "1.5K"},
                 {999999, "1000K"},
                 {1000000, "1M"},
                 {2000000, "2M"},
                 {2450000, "2.5M"},
                 {999999999, "1000M"},
                 {1000000000, "1B"},
                 {12300000000, "12.3B"}};
    for (const auto& c : cases)
        EXPECT_EQ(UiTop::FormatNumber(c.number), c.text) << c.number;
}

class UiTopTest : public ui_testing::ScreenFixture {
protected:
    UiTop* Top() const { return ui->Top(); }
    // Returns the sprite names in the order of the image list, so a test can compare all slots at
    // once.
    std::vector<std::string> KeySprites() const {
        std::vector<std::string> out;
        for (const auto& img : Top()->listImgKeys)
            out.push_back(img->sprite);
        return out;
    }
};

TEST_F(UiTopTest, KeysShowAtMostThreeFull) {
    struct Case {
        int keys;
        std::vector<std::string> sprites;
    } cases[] = {{0, {"key_empty", "key_empty", "key_empty"}},
                 {2, {"key_full", "key_full", "key_empty"}},
                 {5, {"key_full", "key_full", "key_full"}}};
    for (const auto& c : cases) {
        // This sets the balance alone, so the layout is refreshed by hand on the next line. Five
        // keys still fill just the three slots.
        game::PlayerDataManager::SetKey(c.keys);
        Top()->UpdateLayoutKey(false);
        EXPECT_EQ(KeySprites(), c.sprites) << c.keys;
    }
}

TEST_F(UiTopTest, GainedKeySlidesThePanelInAndBack) {
    // Starting from zero, the one key gained has to fill the first slot.
    game::PlayerDataManager::SetKey(0);
    game::Profile().AddKey(1, "test");
    EXPECT_EQ(KeySprites()[0], "key_full");
    auto* panel = Top()->objKey.Get();
    Frames(60);
    EXPECT_NEAR(panel->anchoredPosition.y, UiTop::kKeyPanelShownY, 0.5f);
    // After one second in view, these 125 frames bring the total to about 3.1 s, by which time the
    // panel is back at rest.
    Frames(60 * 2 + 5);
    EXPECT_NEAR(panel->anchoredPosition.y, UiTop::kKeyPanelRestY, 0.5f);
}

TEST_F(UiTopTest, GemsCountUpToTheNewBalanceInThreeTenths) {
    game::PlayerDataManager::SetGem(0);
    // The number shown is reset along with the balance, because the count-up starts from what is
    // shown.
    Top()->tmpGem = 0;
    game::Profile().AddGem(1500, "test");
    Frames(9);  // 0.15 s: half way
    // Half of 1500 is 750; the wide range allows for easing and a frame of offset but rules out a
    // jump straight to the end.
    EXPECT_GT(Top()->tmpGem, 400);
    EXPECT_LT(Top()->tmpGem, 1100);
    // 9 and 12 frames make 21, a little more than the 18 that 0.3 s takes.
    Frames(12);
    EXPECT_EQ(Top()->tmpGem, 1500);
    EXPECT_EQ(Top()->txtGem->text, "1.5K");
    // The same count-up runs again from the value shown.
    game::Profile().AddGem(500, "test");
    Frames(20);
    EXPECT_EQ(Top()->txtGem->text, "2K");
}

TEST_F(UiTopTest, AddButtonsOpenTheShopOnlyInTheLobby) {
    int opened = 0;
    int key = 0;
    // The listener holds references to locals of this test, so it must not be called after the
    // test returns.
    Top()->OnClickBtnAddGemEvent.Add(engine::ListenerKey::Of(&key), [&](bool gold, bool gem) {
        EXPECT_FALSE(gold);
        EXPECT_TRUE(gem);
        ++opened;
    });
    ASSERT_TRUE(Press("UiTop/Gem/BtnAddGem"));
    EXPECT_EQ(opened, 1);
    // The shop opens on its gem part in place of the lobby.
    Frames(1);
    EXPECT_EQ(ui->screenState, game::ScreenState::ShopIAP);
    EXPECT_FALSE(ui->MainLobby()->IsShow());
    ASSERT_NE(ui->uiSurvivorShop.Get(), nullptr);
    EXPECT_TRUE(ui->uiSurvivorShop->IsShow());
    ui->OpenUiMainLobby();
    Frames(1);
    game::GameManager::Instance()->StartLevel();
    ASSERT_TRUE(Press("UiTop/Gem/BtnAddGem"));
    // The press itself still succeeds during a level; the count stays at 1 because the bar no
    // longer passes it on.
    EXPECT_EQ(opened, 1);
}

TEST_F(UiTopTest, BunkerShowsOnlyTheQuitButton) {
    ui->ActiveQuitButton();
    EXPECT_TRUE(root->transform().Find("UiTop/BtnQuit")->gameObject().activeSelf());
    EXPECT_FALSE(root->transform().Find("UiTop/BtnBack")->gameObject().activeSelf());
    EXPECT_FALSE(root->transform().Find("UiTop/LobbyButtons")->gameObject().activeSelf());
}

}  // namespace
