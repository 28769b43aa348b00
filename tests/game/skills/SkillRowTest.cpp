/*
 * Plays levels through their real screens and checks when a press on the skill row turns into a
 * cast. PlayLevel must succeed first: it loads the level, listens on the event bus and enters the
 * game. From then on PressSkill clicks a button, and the casts that follow are collected in order
 * of arrival. On a free level the press casts at once, while on others the cast waits until the
 * gate reports a finished video and a frame has run. Two further tests need no screen: one checks
 * how seconds are written, the other compares the templates the skills name with the pools in the
 * level files.
 */
#include "game/skills/SkillUISystem.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <set>
#include <vector>

#include "engine/core/SceneManager.h"
#include "game/combat/Health.h"
#include "game/combat/PlayerStateMachine.h"
#include "game/core/EventManager.h"
#include "game/skills/PlayerSkillController.h"
#include "game/ui/ScreenFixture.h"

namespace {

using game::ActivatedSkillType;
using game::SkillUISystem;

class SkillRowTest : public ui_testing::ScreenFixture {
protected:
    // This registration lasts only until a level is loaded, which is why PlayLevel makes it again
    // with the same key.
    void SetUp() override {
        ScreenFixture::SetUp();
        game::EventManager::AddListener<game::PlayerCastSkillEvent>(
            engine::ListenerKey::Of(&casts),
            [this](game::PlayerCastSkillEvent& e) { casts.push_back(e.skillType); });
    }
    // Returns false if the lobby is not reached within the limit, if the play button takes no
    // press, or if the game has not started one frame later. The row and the soldier should be
    // used only after it returned true.
    bool PlayLevel(int level) {
        game::GameManager::Instance()->ChangeLevel(level);
        // Both conditions are needed: the state must be LOBBY and the loading flag must have been
        // cleared.
        if (!RunUntil(120, [] {
                return !game::GameManager::Instance()->IsLevelLoading && State() == game::GameState::LOBBY;
            }))
            return false;
        // Loading a level clears the bus: listen from here.
        game::EventManager::AddListener<game::PlayerCastSkillEvent>(
            engine::ListenerKey::Of(&casts),
            [this](game::PlayerCastSkillEvent& e) { casts.push_back(e.skillType); });
        if (!Press("UiMainLobby/BtnPlay"))
            return false;
        Frames(1);
        return State() == game::GameState::IN_GAME;
    }
    static SkillUISystem* Row() { return engine::Scenes().FindObjectOfType<SkillUISystem>(); }
    // False means that the level's UI is absent or that the button took no press, so tests also
    // use it to prove that a cooling button refuses.
    static bool PressSkill(const std::string& button) {
        engine::GameObject* ui = engine::Scenes().Find("LevelUI");
        return ui != nullptr && engine::PressButton(*ui, "InLevel/SkillBar/" + button);
    }
    // Looks the row up again on each call, so no pointer from an earlier level is kept. There must
    // be a row and a button of that kind.
    static engine::Text* CountDown(ActivatedSkillType kind) { return Row()->ButtonOf(kind)->m_Text.Get(); }
    static game::Health* SoldierHealth() {
        return game::PlayerStateMachine::Instance()->GetComponent<game::Health>();
    }

    // The address of this list is also the key of the listener that fills it.
    std::vector<ActivatedSkillType> casts;
};

TEST_F(SkillRowTest, LevelTwoCastsAtOnceWithEverySkillOfTheRowOnTheSoldier) {
    ASSERT_TRUE(PlayLevel(2));
    SkillUISystem* row = Row();
    ASSERT_NE(row, nullptr);
    // The scene index is one above the level number here: level 2 gives 3, and level 3 below gives
    // 4.
    EXPECT_EQ(row->currentSceneIndex, 3);
    EXPECT_TRUE(row->IsFree());
    EXPECT_EQ(row->m_Skills.size(), 5u);
    const auto* set = game::PlayerStateMachine::Instance()
                          ->gameObject()
                          .GetComponentInChildren<game::PlayerSkillController>();
    ASSERT_NE(set, nullptr);
    // The row and the soldier each keep their own list of skills, and both must hold all five, or
    // a button could cast something that nobody carries out.
    EXPECT_EQ(set->m_Skills.size(), 5u);
    // The soldier's state machine refers to the object that carries the skill set, not to the
    // component.
    EXPECT_EQ(game::PlayerStateMachine::Instance()->m_PlayerSkillController.Get(), &set->gameObject());

    ASSERT_TRUE(PressSkill("BtnInvincible"));
    EXPECT_EQ(casts, std::vector<ActivatedSkillType>{ActivatedSkillType::Invincible});
    EXPECT_TRUE(SoldierHealth()->Invincible) << "the soldier's skill ran";
    // On a free level the host must not be asked for a video at all.
    EXPECT_EQ(host->CountOf("WatchCastSkill"), 0);
}

TEST_F(SkillRowTest, LevelThreeAsksForAVideoAndCastsWhenItIsReported) {
    ASSERT_TRUE(PlayLevel(3));
    EXPECT_EQ(Row()->currentSceneIndex, 4);
    EXPECT_FALSE(Row()->IsFree());
    ASSERT_TRUE(PressSkill("BtnInvincible"));
    EXPECT_TRUE(casts.empty());
    EXPECT_EQ(host->CountOf("WatchCastSkill"), 1);
    EXPECT_FALSE(Row()->ButtonOf(ActivatedSkillType::Invincible)->onTimeCountDown)
        << "no cool-down before the video";
    Frames(30);
    EXPECT_TRUE(casts.empty()) << "nothing is cast before the host reports";
    // Stands for the host saying that the video was watched to its end. The cast is looked for one
    // frame later.
    Gate().ReportFinished(SkillUISystem::kVideoPlacement);
    Frames(1);
    EXPECT_EQ(casts, std::vector<ActivatedSkillType>{ActivatedSkillType::Invincible});
    EXPECT_TRUE(SoldierHealth()->Invincible);
    // A duplicated report casts nothing more.
    Gate().ReportFinished(SkillUISystem::kVideoPlacement);
    // Gives a second cast the same frame to appear in as the first one had.
    Frames(1);
    EXPECT_EQ(casts.size(), 1u);
}

TEST_F(SkillRowTest, TwoPressesWithinTheCoolDownCastOnceAndTheButtonCountsDownOnceASecond) {
    ASSERT_TRUE(PlayLevel(1));
    const auto* button = Row()->ButtonOf(ActivatedSkillType::Rocket);
    ASSERT_NE(button, nullptr);
    const float coolDown = button->timeCoolDown;
    // The countdown texts and frame counts below are worked out from 12 s, so another value has to
    // stop the test here.
    ASSERT_EQ(coolDown, 12.0f);
    EXPECT_FALSE(CountDown(ActivatedSkillType::Rocket)->gameObject().activeSelf());
    ASSERT_TRUE(PressSkill("BtnRocket"));
    EXPECT_FALSE(PressSkill("BtnRocket")) << "the cooling button takes no press";
    Row()->CastSkill(ActivatedSkillType::Rocket);  // nor does a cast of its kind by other means
    EXPECT_EQ(casts.size(), 1u);
    EXPECT_TRUE(CountDown(ActivatedSkillType::Rocket)->gameObject().activeSelf());
    EXPECT_EQ(CountDown(ActivatedSkillType::Rocket)->text, "12");
    // One frame more than a second at 60 frames per second, so the first change of the text has
    // surely happened.
    Frames(61);
    EXPECT_EQ(CountDown(ActivatedSkillType::Rocket)->text, "11");
    EXPECT_FALSE(PressSkill("BtnRocket"));
    // Another button is not held up by this one's cool-down.
    EXPECT_TRUE(PressSkill("BtnLightning"));
    EXPECT_EQ(casts.size(), 2u);
    // Now 661 frames, about 11.02 s, have passed since the press, so 1 is showing. Another 60 make
    // 721 frames, about 12.02 s, just past the end of the cool-down.
    Frames(60 * 10);
    EXPECT_EQ(CountDown(ActivatedSkillType::Rocket)->text, "1");
    EXPECT_FALSE(Row()->IsReady(ActivatedSkillType::Rocket));
    Frames(60);
    EXPECT_FALSE(CountDown(ActivatedSkillType::Rocket)->gameObject().activeSelf());
    EXPECT_TRUE(Row()->IsReady(ActivatedSkillType::Rocket));
    EXPECT_TRUE(PressSkill("BtnRocket"));
    EXPECT_EQ(casts.size(), 3u);
}

TEST_F(SkillRowTest, PressingASkillThenAnotherBeforeTheVideoReportsCastsTheLaterOne) {
    ASSERT_TRUE(PlayLevel(3));
    ASSERT_TRUE(PressSkill("BtnRocket"));
    ASSERT_TRUE(PressSkill("BtnLightning"));
    EXPECT_EQ(host->CountOf("WatchCastSkill"), 2);
    // Two videos were asked for but one is reported. The row remembers a single kind, and the
    // later press has replaced the first.
    Gate().ReportFinished(SkillUISystem::kVideoPlacement);
    Frames(1);
    EXPECT_EQ(casts, std::vector<ActivatedSkillType>{ActivatedSkillType::Lightning});
    // The rocket was pressed but never cast, so its cool-down must not have begun.
    EXPECT_TRUE(Row()->IsReady(ActivatedSkillType::Rocket));
    EXPECT_FALSE(Row()->IsReady(ActivatedSkillType::Lightning));
    // A video for a kind that is cooling down casts nothing and restarts no cool-down.
    Row()->CheckCastSkill(ActivatedSkillType::Lightning);
    // The request went straight to the row because the cooling button would have taken no press.
    Gate().ReportFinished(SkillUISystem::kVideoPlacement);
    Frames(1);
    EXPECT_EQ(casts.size(), 1u);
}

TEST(SkillFormatTest, TheCountdownWritesSecondsAsThePlatformWritesFloats) {
    // Whole seconds carry no decimal point, and fractions keep only the digits they need.
    EXPECT_EQ(SkillUISystem::FormatSeconds(10), "10");
    EXPECT_EQ(SkillUISystem::FormatSeconds(7.5f), "7.5");
    EXPECT_EQ(SkillUISystem::FormatSeconds(0.5f), "0.5");
}

// The soldier's skills spawn their effects from the level's pool; a template without a pool in
// some level would never appear there.
TEST(SkillContentTest, EveryTemplateTheSkillsSpawnHasAPoolInEveryLevel) {
    const std::filesystem::path assets(ZD_SOURCE_ASSETS_DIR);
    // Parsing throws if a file is missing or malformed, so a template path that leads nowhere
    // fails the test as well.
    auto read = [&](const std::string& relative) {
        std::ifstream in(assets / relative);
        return nlohmann::json::parse(in);
    };
    // Template paths named anywhere in a template, followed into the templates they name.
    std::set<std::string> spawned;
    // Held in a std::function because the lambda calls itself by name.
    std::function<void(const nlohmann::json&)> collect = [&](const nlohmann::json& j) {
        if (j.is_string()) {
            const std::string s = j.get<std::string>();
            // A path is followed only when it is new to the set, so templates that name each other
            // cannot cause endless recursion.
            if (s.rfind("templates/", 0) == 0 && spawned.insert(s).second)
                collect(read(s));
        } else if (j.is_structured()) {
            // Visits the elements of an array or the values of an object, so paths are found at
            // any depth and under any key.
            for (const auto& item : j)
                collect(item);
        }
    };
    collect(read("templates/skills/player_skills.json"));
    // Guards against an empty or tiny set, with which the loop over the levels would pass without
    // checking much.
    ASSERT_GE(spawned.size(), 6u);
    for (int level = 1; level <= 10; ++level) {
        char name[32];
        // Pads the number to two digits: level 3 gives scenes/level_03.json and level 10 gives
        // scenes/level_10.json.
        std::snprintf(name, sizeof name, "scenes/level_%02d.json", level);
        std::set<std::string> pooled;
        const nlohmann::json scene = read(name);
        // Looks at the scene's top-level objects only, so a pool manager placed among an object's
        // children would not be found. Objects without components count as having an empty list.
        for (const auto& o : scene["objects"])
            for (const auto& c : o.value("components", nlohmann::json::array()))
                if (c["type"] == "PoolManager")
                    for (const auto& entry : c["config"]["pool"])
                        pooled.insert(entry["prefab"].get<std::string>());
        for (const std::string& t : spawned)
            EXPECT_EQ(pooled.count(t), 1u) << name << " has no pool for " << t;
    }
}

}  // namespace
