/*
 * Follows the reward a player earns over several won levels. Each win adds a step to the progress
 * pop-up, the step that fills the bar opens the reward pop-up, and there the video pays the reward
 * or the close button leaves it. Two stored numbers carry the state between levels: the index of
 * the current reward and the steps taken towards it. Most tests set both directly and then press
 * the real buttons, while one plays whole levels. A separate test at the end checks which entries
 * of the reward list are accepted when it is read from JSON.
 */
#include <gtest/gtest.h>

#include "ScreenFixture.h"
#include "engine/assets/AssetDatabase.h"
#include "game/data/TypeEquipment.h"
#include "game/services/RemoteSettings.h"
#include "game/ui/DataRewardEndGame.h"
#include "game/ui/PopupRewardEndGame.h"
#include "game/ui/PopupShowRewards.h"
#include "game/ui/UiMainLobby.h"

namespace {

using game::GameState;
using game::PlayerDataManager;
using game::PopupRewardEndGame;
using game::PopupShowRewards;
using game::RewardEndGame;
using game::TypeDialogReward;

constexpr const char* kRewardList = "data/reward_end_game.json";

// A remote configuration that answers one switch.
class OneSwitch final : public game::IRemoteSettings {
public:
    OneSwitch(std::string key, bool value) : m_key(std::move(key)), m_value(value) {}
    // Numbers and all other switches fall back to the caller's default, so a test changes the one
    // switch it names and nothing else.
    int GetInt(const std::string&, int defaultValue) override { return defaultValue; }
    bool GetBool(const std::string& key, bool defaultValue) override {
        return key == m_key ? m_value : defaultValue;
    }

private:
    std::string m_key;
    bool m_value;
};

class EndOfLevelRewardsTest : public ui_testing::ScreenFixture {
protected:
    void SetUp() override {
        ScreenFixture::SetUp();
        progress = ui->ShowRewards();
        popup = ui->RewardPopup();
        ASSERT_NE(progress, nullptr);
        ASSERT_NE(popup, nullptr);
        rewards = engine::Assets().LoadData<game::DataRewardEndGame>(kRewardList);
        // Tests use the second entry and expect the index to move from 0 to 1, so one reward would
        // not be enough.
        ASSERT_GE(rewards->Datas.size(), 2u);
    }
    void TearDown() override {
        // The settings object is a local of the test body and is already destroyed when TearDown
        // runs, so the pointer to it has to be dropped before the game is taken down.
        game::GameServices::SetRemoteSettings(nullptr, nullptr);
        ScreenFixture::TearDown();
    }

    const RewardEndGame& First() const { return rewards->Datas.front(); }
    // Unlocks the item a reward stands for, which makes the game offer gold in its place.
    static void Own(const RewardEndGame& r) { PlayerDataManager::Instance()->SetUnlockSkin(r.Kind(), r.Id); }
    static int Index() { return PlayerDataManager::GetCurrentIndexRewardEndGame(); }
    static int Steps() { return PlayerDataManager::GetProcessReceiveRewardEndGame(); }
    // One progress step, run until its bar and counter have stopped.
    void Step() {
        // 62 frames are slightly more than a second. Tests use this for steps that leave the bar
        // unfilled; a filling step would bring up the reward pop-up within that time.
        progress->Show(true);
        Frames(62);
    }
    // A path that does not exist counts as inactive, so a check for false relies on the path being
    // spelled correctly.
    bool Active(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        return t && t->gameObject().activeInHierarchy();
    }
    std::string TextAt(const std::string& path) const {
        // Nothing is checked on the way, so the path must exist and its object must carry a Text.
        return root->transform().Find(path)->gameObject().GetComponent<engine::Text>()->text;
    }

    PopupShowRewards* progress = nullptr;
    PopupRewardEndGame* popup = nullptr;
    std::shared_ptr<const game::DataRewardEndGame> rewards;
};

TEST_F(EndOfLevelRewardsTest, ThreeStepsFillTheBarAndTheThirdOpensTheRewardASecondLater) {
    ASSERT_EQ(First().NumberWin, 3) << "the first authored reward is the three-step one";
    struct Case {
        const char* text;
        // The text cuts the percentage down to a whole number, so two of three steps read 66% and
        // not 67%, while the bar keeps the exact fraction.
        float fill;
    } cases[] = {{"33%", 1.0f / 3}, {"66%", 2.0f / 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        Step();
        EXPECT_EQ(progress->txtProcessReward->text, c.text);
        EXPECT_NEAR(progress->imgProcessReward->fillAmount, c.fill, 1e-4);
        EXPECT_NEAR(progress->iconReward->fillAmount, c.fill, 1e-4);
        EXPECT_EQ(progress->iconReward->sprite, First().Icon);
        EXPECT_EQ(progress->iconRewardBg->sprite, First().Icon);
        EXPECT_FALSE(popup->IsShow());
        ASSERT_TRUE(Press("PopupShowRewards/Panel/BtnClose"));
        EXPECT_FALSE(progress->IsShow());
    }
    EXPECT_EQ(Steps(), 2);

    progress->Show(true);
    const double shownAt = eng->time().time();
    // The stored steps return to 0 as soon as the filling step is shown, while the bar on screen
    // is still on its way to 100%.
    EXPECT_EQ(Steps(), 0);
    EXPECT_EQ(Index(), 0) << "the reward itself moves on only when it is taken or given up";
    // The limit is two seconds of frames for a pop-up due after one. The time check that follows
    // pins the delay to within about a frame.
    ASSERT_TRUE(RunUntil(120, [&] { return popup->IsShow(); }));
    EXPECT_NEAR(eng->time().time() - shownAt, 1.0, 0.02);
    EXPECT_EQ(progress->txtProcessReward->text, "100%");
    EXPECT_EQ(popup->Type(), TypeDialogReward::END_GAME);
    EXPECT_EQ(popup->reward.Id, First().Id);
    EXPECT_FALSE(progress->IsShow()) << "the reward pop-up takes the progress pop-up's place";

    // Closed without taking it, the reward stays the one to win (the shipped remote switch keeps
    // it) and its bar starts from nothing.
    ASSERT_TRUE(Press("PopupRewardEndGame/Panel/BtnClose"));
    EXPECT_EQ(Index(), 0);
    Step();
    // With three wins needed this is 100 / 3 = 33 in whole numbers, so "33%".
    EXPECT_EQ(progress->txtProcessReward->text, std::to_string(100 / First().NumberWin) + "%");
}

TEST_F(EndOfLevelRewardsTest, ClosingTheProgressBeforeTheSecondOpensTheRewardAtOnce) {
    // One step short of full, so the next Show fills the bar.
    PlayerDataManager::SetProcessReceiveRewardEndGame(First().NumberWin - 1);
    progress->Show(true);
    // About 0.17 s, well before the pop-up would open by itself.
    Frames(10);
    ASSERT_TRUE(Press("PopupShowRewards/Panel/BtnClose"));
    EXPECT_TRUE(popup->IsShow());
    EXPECT_EQ(popup->reward.Id, First().Id);
    // With the ten frames before the press this passes the one-second mark, so the delayed opening
    // would have come by now. The pop-up must still be there.
    Frames(70);
    EXPECT_TRUE(popup->IsShow());
}

TEST_F(EndOfLevelRewardsTest, AnIndexOutsideTheListStartsOverAtTheFirstReward) {
    // The list's size is the first index past its end, 99 is far past it and -1 lies before it.
    for (int index : {static_cast<int>(rewards->Datas.size()), 99, -1}) {
        SCOPED_TRACE(index);
        PlayerDataManager::SetCurrentIndexRewardEndGame(index);
        PlayerDataManager::SetProcessReceiveRewardEndGame(0);
        Step();
        // The corrected index is stored as well, not just used for display.
        EXPECT_EQ(Index(), 0);
        EXPECT_EQ(progress->iconReward->sprite, First().Icon);
        EXPECT_EQ(Steps(), 1);
        progress->Show(false);
    }
}

TEST_F(EndOfLevelRewardsTest, TheVideoPaysOnceAndMovesOnToTheNextReward) {
    struct Case {
        bool owned;
        int gold;
    } cases[] = {{false, 0}, {true, First().NumberCoinReplace}};
    // The case without the item has to come first: its video unlocks the item, which would leave
    // it owned for a case that followed.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.owned);
        PlayerDataManager::SetCurrentIndexRewardEndGame(0);
        PlayerDataManager::SetProcessReceiveRewardEndGame(First().NumberWin - 1);
        if (c.owned)
            Own(First());
        // Equipping 0 beforehand shows what the reward does: a new item is put on at once, while
        // gold paid for an owned one leaves the 0 in place.
        PlayerDataManager::Instance()->SetIdEquipSkin(First().Kind(), 0);
        const int goldBefore = PlayerDataManager::GetGold();
        // Clears the host's record, so that the count of videos asked for covers this case alone.
        host->Clear();

        progress->Show(true);  // the step that fills the bar
        Frames(1);
        EXPECT_EQ(Active("PopupShowRewards/Panel/TxtCoinReward"), c.owned);
        if (c.owned) {
            EXPECT_EQ(TextAt("PopupShowRewards/Panel/TxtCoinReward"), "+" + std::to_string(c.gold));
            EXPECT_EQ(progress->iconReward->sprite, rewards->IconCoin);
        }
        // The progress pop-up has announced the gold or the item by now. The reward pop-up must
        // offer the same thing.
        ASSERT_TRUE(RunUntil(60, [&] { return popup->IsShow(); }));
        EXPECT_EQ(popup->imgIcon->sprite, c.owned ? rewards->IconCoin : First().Icon);
        EXPECT_EQ(Active("PopupRewardEndGame/Panel/TxtCoinReplace"), c.owned);
        if (c.owned) {
            EXPECT_EQ(TextAt("PopupRewardEndGame/Panel/TxtCoinReplace"), "+" + std::to_string(c.gold));
        }
        EXPECT_TRUE(Active("PopupRewardEndGame/Panel/BtnVideo"));
        EXPECT_TRUE(Active("PopupRewardEndGame/Panel/BtnClose"));
        EXPECT_FALSE(Active("PopupRewardEndGame/Panel/BtnClaim"));

        ASSERT_TRUE(Press("PopupRewardEndGame/Panel/BtnVideo"));
        EXPECT_EQ(host->CountOf(PopupRewardEndGame::kVideoPlacement), 0) << "no video is asked of the host";
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(PlayerDataManager::GetGold() - goldBefore, c.gold);
        EXPECT_TRUE(PlayerDataManager::GetUnlockSkin(First().Kind(), First().Id));
        EXPECT_EQ(PlayerDataManager::Instance()->GetIdEquipSkin(First().Kind()), c.owned ? 0 : First().Id);
        EXPECT_EQ(Index(), 1);
        EXPECT_EQ(Steps(), 0);

        // A late or repeated report pays nothing more and does not skip a reward.
        popup->OnRewardedVideo();
        // The call above goes straight to the pop-up and this one through the gate, so both ways
        // in are tried after the reward has been paid.
        game::RewardedVideoGate::Current().ReportFinished(PopupRewardEndGame::kVideoPlacement);
        Frames(2);
        EXPECT_EQ(PlayerDataManager::GetGold() - goldBefore, c.gold);
        EXPECT_EQ(Index(), 1);
    }
}

TEST_F(EndOfLevelRewardsTest, ClosingKeepsTheRewardUnlessTheRemoteSettingGivesItUp) {
    // The shipped remote configuration answers every switch with false: the reward is kept.
    OneSwitch loseIt(PopupRewardEndGame::kLoseItSetting, true);
    struct Case {
        game::IRemoteSettings* settings;
        int index;
        int steps;
    } cases[] = {{nullptr, 1, 2}, {&loseIt, 2, 0}};
    // Both cases start at reward 1 with two steps. Without the switch these numbers stay, and with
    // it the index moves to 2 and the steps return to 0. Neither case pays gold or unlocks the
    // item.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.settings == nullptr ? "shipped" : "given up");
        game::GameServices::SetRemoteSettings(c.settings, c.settings ? popup : nullptr);
        PlayerDataManager::SetCurrentIndexRewardEndGame(1);
        PlayerDataManager::SetProcessReceiveRewardEndGame(2);
        const int goldBefore = PlayerDataManager::GetGold();
        ui->OpenPopupReward(rewards->Datas[1], TypeDialogReward::END_GAME);
        ASSERT_TRUE(Press("PopupRewardEndGame/Panel/BtnClose"));
        EXPECT_FALSE(popup->IsShow());
        EXPECT_EQ(Index(), c.index);
        EXPECT_EQ(Steps(), c.steps);
        EXPECT_EQ(PlayerDataManager::GetGold(), goldBefore);
        EXPECT_FALSE(PlayerDataManager::GetUnlockSkin(rewards->Datas[1].Kind(), rewards->Datas[1].Id));
        Frames(2);
        EXPECT_TRUE(ui->MainLobby()->IsShow());
    }
}

TEST_F(EndOfLevelRewardsTest, AWheelPrizeIsOnlyClaimedAndLeavesTheProgressAlone) {
    Own(First());  // the gold text would show for an owned item; the wheel hides it anyway
    // A step already taken makes any change visible: claiming the wheel prize must leave the index
    // at 0 and the steps at 1.
    PlayerDataManager::SetProcessReceiveRewardEndGame(1);
    ui->OpenPopupReward(First(), TypeDialogReward::LUCKY_WHEEL);
    EXPECT_TRUE(Active("PopupRewardEndGame/Panel/BtnClaim"));
    EXPECT_FALSE(Active("PopupRewardEndGame/Panel/BtnVideo"));
    EXPECT_FALSE(Active("PopupRewardEndGame/Panel/BtnClose"));
    EXPECT_FALSE(Active("PopupRewardEndGame/Panel/TxtCoinReplace"));
    ASSERT_TRUE(Press("PopupRewardEndGame/Panel/BtnClaim"));
    EXPECT_FALSE(popup->IsShow());
    EXPECT_EQ(Index(), 0);
    EXPECT_EQ(Steps(), 1);
}

TEST_F(EndOfLevelRewardsTest, OpeningWhileShownKeepsTheRewardAlreadyShown) {
    ui->OpenPopupReward(First(), TypeDialogReward::END_GAME);
    // This asks for another item and another kind of dialog, so the checks on the reward, the type
    // and the buttons would each show a partial overwrite.
    ui->OpenPopupReward(rewards->Datas[1], TypeDialogReward::LUCKY_WHEEL);
    EXPECT_EQ(popup->reward.Id, First().Id);
    EXPECT_EQ(popup->reward.Type_, First().Type_);
    EXPECT_EQ(popup->Type(), TypeDialogReward::END_GAME);
    EXPECT_TRUE(Active("PopupRewardEndGame/Panel/BtnVideo"));
    EXPECT_FALSE(Active("PopupRewardEndGame/Panel/BtnClaim"));
}

TEST_F(EndOfLevelRewardsTest, RewardPopupsStayInFrontOfTheLobbyWhenItComesBack) {
    auto inFront = [&] {
        // Of two siblings, the one with the higher index is drawn later and so lies in front.
        return popup->transform().GetSiblingIndex() > ui->MainLobby()->transform().GetSiblingIndex();
    };
    ui->OpenPopupReward(First(), TypeDialogReward::END_GAME);
    ui->OpenUiMainLobby();  // the switch comes a frame later
    Frames(2);
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_TRUE(inFront());
    // The lobby can return in two ways, and showing it directly must not lift it over the pop-up
    // either.
    ui->ShowUiMainLobby(true, true);  // the game entering the lobby again
    EXPECT_TRUE(inFront());
}

TEST_F(EndOfLevelRewardsTest, TheDecorationAppearsOnceThePopupHasGrownIn) {
    ui->OpenPopupReward(First(), TypeDialogReward::END_GAME);
    // In the opening frame the decoration is still off. Twenty frames, a third of a second, are
    // enough for the panel to reach full size and for the decoration to appear.
    EXPECT_FALSE(Active("PopupRewardEndGame/Panel/ObjParentRewards"));
    Frames(20);
    EXPECT_TRUE(Active("PopupRewardEndGame/Panel/ObjParentRewards"));
    EXPECT_NEAR(popup->panel->transform().localScale().x, 1.0f, 1e-4);
}

TEST_F(EndOfLevelRewardsTest, AWonLevelCountsOneStepOverTheLobbyAndALostOneNone) {
    auto backInLobby = [&] {
        // Both conditions are needed: the level must have finished loading and the state must be
        // the lobby. The limit is three seconds of frames.
        return RunUntil(180, [] {
            return !game::GameManager::Instance()->IsLevelLoading && State() == GameState::LOBBY;
        });
    };
    ASSERT_TRUE(LoseLevel());
    // The retry button is locked at first after a defeat, so the test waits up to four seconds for
    // it.
    ASSERT_TRUE(RunUntil(60 * 4, [&] { return ButtonAt("UiLose/BtnRetry")->IsInteractable(); }));
    ASSERT_TRUE(Press("UiLose/BtnRetry"));
    ASSERT_TRUE(backInLobby());
    Frames(2);
    // The lost level comes first, while the steps are still 0, so the single step found later can
    // come only from the win.
    EXPECT_FALSE(progress->IsShow());
    EXPECT_EQ(Steps(), 0);

    ASSERT_TRUE(WinLevel());
    ASSERT_TRUE(Press("UiWin/BtnCollectGem"));
    ASSERT_TRUE(backInLobby());
    Frames(2);
    ASSERT_TRUE(progress->IsShow());
    EXPECT_EQ(Steps(), 1);
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    EXPECT_GT(progress->transform().GetSiblingIndex(), ui->MainLobby()->transform().GetSiblingIndex())
        << "the progress is in front of the lobby";
    ASSERT_TRUE(Press("PopupShowRewards/Panel/BtnClose"));
    Frames(2);
    EXPECT_FALSE(progress->IsShow());
    EXPECT_TRUE(ui->MainLobby()->IsShow());
    // Closing the progress must leave no further request for it waiting.
    EXPECT_FALSE(ui->PopupShowRewardsQueued());
}

TEST(DataRewardEndGameTest, EntriesThatCannotBeOfferedAreLeftOut) {
    // Two of the eight entries survive, the first and the last. The others fail on an unknown
    // type, zero wins, negative gold, a missing id, an icon that is a number, and an entry that is
    // no object. Zero gold and a missing icon are both accepted, as the last entry shows.
    const auto j = nlohmann::json::parse(R"({
        "IconCoin": "gold",
        "Datas": [
            {"Type_": 1, "Id": 2, "NumberWin": 3, "NumberCoinReplace": 500, "Icon": "hat"},
            {"Type_": 9, "Id": 1, "NumberWin": 3, "NumberCoinReplace": 5},
            {"Type_": 1, "Id": 1, "NumberWin": 0, "NumberCoinReplace": 5},
            {"Type_": 1, "Id": 1, "NumberWin": 3, "NumberCoinReplace": -5},
            {"Type_": 1, "NumberWin": 3, "NumberCoinReplace": 5},
            {"Type_": 1, "Id": 1, "NumberWin": 3, "NumberCoinReplace": 5, "Icon": 7},
            "hat",
            {"Type_": 3, "Id": 4, "NumberWin": 5, "NumberCoinReplace": 0}
        ],
        "DataRewardCurrency": [{"Type": 0, "quantity": 100}, {"Type": "gold"}]
    })");
    const auto data = j.get<game::DataRewardEndGame>();
    EXPECT_EQ(data.IconCoin, "gold");
    ASSERT_EQ(data.Datas.size(), 2u);
    EXPECT_EQ(data.Datas[0].Id, 2);
    EXPECT_EQ(data.Datas[1].Kind(), game::TypeEquipment::Pet);
    EXPECT_EQ(data.GetIcon(game::TypeEquipment::Hat, 2), "hat");
    // This entry was kept without an icon, so the lookup gives an empty name.
    EXPECT_EQ(data.GetIcon(game::TypeEquipment::Pet, 4), "");
    // The second currency is dropped because its type is text where a number is expected.
    ASSERT_EQ(data.DataRewardCurrency.size(), 1u);
    EXPECT_EQ(data.DataRewardCurrency[0].quantity, 100);

    // JSON that is not an object gives an empty list instead of an exception.
    EXPECT_TRUE(nlohmann::json::array().get<game::DataRewardEndGame>().Datas.empty());
}

}  // namespace
