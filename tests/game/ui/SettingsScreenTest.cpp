#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ScreenFixture.h"
#include "engine/audio/AudioSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/combat/Damageable.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/sound/SoundManager.h"
#include "game/sound/VibrationManager.h"
#include "game/ui/UISetting.h"
#include "game/ui/UiMainLobby.h"

namespace {

using game::PlayerDataManager;

class SettingsScreenTest : public ui_testing::ScreenFixture {
protected:
    void Open() {
        ASSERT_TRUE(Press("UiMainLobby/BtnSetting"));
        // The screen need not exist or show right after the press, so the predicate accepts a null
        // Setting() and tries again for up to five frames.
        ASSERT_TRUE(RunUntil(5, [&] { return Setting() && Setting()->IsShow(); }));
    }
    game::UISetting* Setting() const {
        engine::Transform* t = root->transform().Find("UiSetting");
        return t ? t->gameObject().GetComponent<game::UISetting>() : nullptr;
    }
    std::string TextAt(const std::string& path) const {
        engine::Transform* t = root->transform().Find(path);
        auto* text = t ? t->gameObject().GetComponent<engine::Text>() : nullptr;
        // A missing object or text gives a value that no switch shows, so the comparison fails
        // with a readable message in place of a crash.
        return text ? text->text : "<none>";
    }
    glm::vec4 TintAt(const std::string& path) const {
        // Unlike TextAt this checks nothing: the path must exist and carry an Image.
        return root->transform().Find(path)->gameObject().GetComponent<engine::Image>()->color;
    }
    int Clicks() const {
        // The cast to a reference throws when another kind of backend is installed, so these tests
        // need the null one.
        auto& backend = dynamic_cast<engine::NullAudioBackend&>(engine::AudioSystem::Current()->backend());
        return backend.PlayCount(game::SoundManager::Instance()->soundData.AudioClickBtn);
    }
    static engine::Vibration& Motor() { return engine::Platform::Current()->vibration(); }
};

TEST_F(SettingsScreenTest, TheLobbyOpensItShowingTheStoredSwitches) {
    // Stored before opening, because the point is what the screen reads when it appears. Music and
    // vibration are left as they were and show ON.
    PlayerDataManager::SetSoundSetting(false);
    Open();
    EXPECT_EQ(TextAt("UiSetting/Panel/Music/Btn/Txt"), "ON");
    EXPECT_EQ(TextAt("UiSetting/Panel/Sound/Btn/Txt"), "OFF");
    EXPECT_EQ(TextAt("UiSetting/Panel/Vibrate/Btn/Txt"), "ON");
}

TEST_F(SettingsScreenTest, MusicAndSoundTogglesAreStoredAppliedAndTinted) {
    Open();
    game::SoundManager* sound = game::SoundManager::Instance();
    struct Case {
        const char* row;
        // Plain function pointers: the getters are static and the lambdas capture nothing. Mute is
        // the opposite of the stored switch, hence the negation.
        bool (*stored)();
        bool (*applied)(const game::SoundManager&);
    } cases[] = {
        {"Music", PlayerDataManager::GetMusicSetting,
         [](const game::SoundManager& s) { return !s.bgMusic->mute; }},
        {"Sound", PlayerDataManager::GetSoundSetting,
         [](const game::SoundManager& s) { return !s.fxSound->mute; }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.row);
        const std::string btn = std::string("UiSetting/Panel/") + c.row + "/Btn";
        // Both switches start on, so the first press turns them off and the second on again.
        for (const bool expected : {false, true}) {
            const int clicks = Clicks();
            ASSERT_TRUE(Press(btn));
            EXPECT_EQ(c.stored(), expected);
            EXPECT_EQ(c.applied(*sound), expected);
            EXPECT_EQ(TextAt(btn + "/Txt"), expected ? "ON" : "OFF");
            EXPECT_EQ(TintAt(btn), expected ? game::UISetting::kOnTint : game::UISetting::kOffTint);
            EXPECT_EQ(Clicks(), clicks + 1) << "the click is heard even as effects go off";
        }
    }
}

TEST_F(SettingsScreenTest, SwitchingVibrationOnVibratesOnceAndOffNever) {
    Open();
    // Drops pulses from booting and opening, so the counts below come from the switch alone.
    Motor().Clear();
    ASSERT_TRUE(Press("UiSetting/Panel/Vibrate/Btn"));
    EXPECT_FALSE(PlayerDataManager::GetVibrateSetting());
    EXPECT_EQ(Motor().count(), 0);
    EXPECT_TRUE(game::VibrationManager::instance()->isVibrationMuted());
    ASSERT_TRUE(Press("UiSetting/Panel/Vibrate/Btn"));
    EXPECT_TRUE(PlayerDataManager::GetVibrateSetting());
    // Still counted from the same clearing: none for switching off plus one for switching on.
    EXPECT_EQ(Motor().count(), 1);
}

TEST_F(SettingsScreenTest, HitsLandedByTheSoldierVibrateOnlyWithTheSwitchOn) {
    game::PlayerStateMachine* soldier = game::PlayerStateMachine::Instance();
    ASSERT_NE(soldier, nullptr);
    auto* target = soldier->GetComponent<game::Damageable>();
    ASSERT_NE(target, nullptr);
    for (const bool on : {true, false}) {
        PlayerDataManager::SetVibrateSetting(on);
        Motor().Clear();
        // The soldier is both target and source, so no enemy is needed. With zero damage the hit
        // itself, and not lost health, is what must vibrate.
        target->InflictDamage(0.0f, false, &soldier->gameObject());
        EXPECT_EQ(Motor().count(), on ? 1 : 0) << (on ? "on" : "off");
    }
}

TEST_F(SettingsScreenTest, RateOpensTheStorePageAndCloseReturnsToTheLobby) {
    std::vector<std::string> opened;
    // Replaces the real opener, so nothing leaves the test. The address is the last argument, and
    // returning true reports success.
    engine::Platform::Current()->SetUrlOpener(
        engine::UrlOpener([&](const std::vector<std::string>& argv, std::string&) {
            opened.push_back(argv.back());
            return true;
        }));
    Open();
    ASSERT_TRUE(Press("UiSetting/Panel/BtnRateUs"));
    ASSERT_EQ(opened.size(), 1u);
    EXPECT_EQ(opened.front(), "market://details?id=" + engine::Platform::Current()->appInfo().identifier);

    ASSERT_TRUE(Press("UiSetting/Panel/BtnClose"));
    EXPECT_FALSE(Setting()->IsShow());
    // The settings screen hides in the press, while the lobby may take a few frames to come.
    ASSERT_TRUE(RunUntil(5, [&] { return ui->MainLobby()->IsShow(); }));
}

}  // namespace
