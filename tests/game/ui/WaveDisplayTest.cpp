/*
 * Checks the wave bar, the zombie count and the warning banner on top of a small level whose waves
 * each test defines. A test first builds the waves, then adds the display, and after that either
 * lets the real spawner run from the first touch or calls the display's handlers with events of
 * its own. Each wave owns an equal part of the bar, which fills with the share of its enemies that
 * have spawned. The fill and the banner are timed, so tests step frames before reading them.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/core/CommonConst.h"
#include "game/ui/WaveProgressBar.h"
#include "game/ui/WaveUISystem.h"
#include "tests/game/enemies/WaveFixture.h"

namespace {

using game::EventManager;
using game::Events;
using wave_test::kWalker;
using wave_test::MakeWave;

// The wave display of the in-level interface on top of the small wave level.
class WaveDisplayTest : public wave_test::WaveFixture {
protected:
    void SetUp() override {
        WaveFixture::SetUp();
        // The language switch is shared by the whole game; it is turned off so that the English
        // texts can be compared, and TearDown turns it back on for other tests.
        game::CommonConst::Instance().isChinesization = false;
        // The bar creates its markers from this template, so the file must exist before the
        // display is added. The temporary stream closes at the end of the statement, which puts
        // the text on disk.
        std::ofstream(dir.path() / "templates/wave_point.json") << R"({"name":"WavePoint"})";
    }
    void TearDown() override {
        game::CommonConst::Instance().isChinesization = true;
        WaveFixture::TearDown();
    }

    // Adds the display after the spawner, so it hears of each new stage after the spawner has
    // advanced it, and initialises the bar as the interface does when the level initialises.
    void AddDisplay() {
        auto* root = scene->CreateGameObject("WaveUI");
        fill = scene->CreateGameObject("Fill", &root->transform())->AddComponent<engine::Image>();
        fill->fillMethod = engine::FillMethod::Horizontal;
        count = scene->CreateGameObject("Count", &root->transform())->AddComponent<engine::Text>();
        label = scene->CreateGameObject("Label", &root->transform())->AddComponent<engine::Text>();
        warning = scene->CreateGameObject("Warning", &root->transform())->AddComponent<engine::Text>();
        bar = root->AddComponent<game::WaveProgressBar>();
        bar->progressBar.Set(fill);
        bar->zombieCount.Set(count);
        bar->zombieWavePointPrefab = engine::TemplateRef("templates/wave_point.json");
        ui = root->AddComponent<game::WaveUISystem>();
        ui->waveCount.Set(label);
        ui->waveWarning.Set(warning);
        ui->m_WaveProgressBar.Set(bar);
        ui->SetEnabled(false);  // subscribe again now that the references are set
        ui->SetEnabled(true);
        // The bar must know the number of waves before the start is broadcast, because it lays out
        // its markers from it.
        bar->OnInitLevel(Events::InitLevelEvent);
        EventManager::Broadcast(Events::StartLevelEvent);
        eng->Frame(testing_support::kFrameStep);
    }

    engine::Image* fill = nullptr;
    engine::Text* count = nullptr;
    engine::Text* label = nullptr;
    engine::Text* warning = nullptr;
    game::WaveProgressBar* bar = nullptr;
    game::WaveUISystem* ui = nullptr;
};

TEST_F(WaveDisplayTest, TheBarOfAThreeWaveLevelReadsOneThirdOnceTheFirstWaveHasSpawned) {
    // The waves hold 4, 2 and 2 zombies, so each zombie of the first is worth a twelfth of the bar
    // and each later one a sixth.
    Build({MakeWave(4, {{kWalker, 1}}), MakeWave(2, {{kWalker, 1}}), MakeWave(2, {{kWalker, 1}})});
    AddDisplay();
    EXPECT_EQ(fill->transform().childCount(), 3) << "one marker per wave";
    EXPECT_EQ(count->text, "0");

    FirstTouch();
    ASSERT_TRUE(testing_support::RunUntil(60 * 8, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    // 40 frames are more than the half second that the fill takes to reach its target.
    testing_support::RunFrames(40);
    EXPECT_NEAR(fill->fillAmount, 1.0f / 3.0f, 1e-6f);
    EXPECT_EQ(count->text, "4");
    // Switching an enemy off is enough to lower the count, and the text follows without a frame in
    // between.
    Alive()[0]->SetActive(false);
    EXPECT_EQ(count->text, "3");

    KillAll();
    // Clearing the wave starts the next stage within the same call, so the label has already
    // changed.
    EXPECT_EQ(label->text, "STAGE 2");
    ASSERT_TRUE(testing_support::RunUntil(10, [] { return Events::EnemySpawnEvent.enemiesSpawned == 1; }));
    testing_support::RunFrames(40);
    // The first wave gives 1/3 and one of two zombies gives half of the next 1/3, so the bar
    // stands at 1/2. This holds only while the second zombie takes longer than these 40 frames to
    // spawn.
    EXPECT_NEAR(fill->fillAmount, 1.0f / 3.0f + 1.0f / 6.0f, 1e-6f) << "half of the second segment";
    ASSERT_TRUE(testing_support::RunUntil(60 * 4, [] { return Events::NewStageStartEvent.allEnemiesSpawn; }));
    testing_support::RunFrames(40);
    EXPECT_NEAR(fill->fillAmount, 2.0f / 3.0f, 1e-6f);
}

TEST_F(WaveDisplayTest, TheFillMovesTowardsItsTargetOverHalfASecond) {
    Build({MakeWave(1, {{kWalker, 1}})});
    AddDisplay();
    // The first touch is never given, so these hand-made events alone move the bar. With one wave
    // owning all of it, one zombie of two sets the target to 0.5.
    game::StartSpawnEnemyEvent spawning;
    spawning.enemiesTotal = 2;
    bar->OnSpawningZombies(spawning);
    game::EnemySpawnEvent spawned;
    spawned.enemiesSpawned = 1;
    bar->UpdateProgressBar(spawned);
    testing_support::RunFrames(14);  // about a quarter of a second
    // The range rules out both a fill that has not moved and one that jumped straight to 0.5.
    EXPECT_GT(fill->fillAmount, 0.1f);
    EXPECT_LT(fill->fillAmount, 0.4f);
    testing_support::RunFrames(20);
    EXPECT_FLOAT_EQ(fill->fillAmount, 0.5f);
}

TEST_F(WaveDisplayTest, StartingTheBarAgainKeepsOneMarkerPerWave) {
    Build({MakeWave(1, {{kWalker, 1}}), MakeWave(1, {{kWalker, 1}})});
    AddDisplay();
    EventManager::Broadcast(Events::StartLevelEvent);
    eng->Frame(testing_support::kFrameStep);
    // The second start must replace the markers of the first; adding to them would give four.
    EXPECT_EQ(fill->transform().childCount(), 2);
}

TEST_F(WaveDisplayTest, TheBannerWarnsThenTurnsRedThenAsksToKillThenHides) {
    Build({MakeWave(1, {{kWalker, 1}})});
    AddDisplay();
    game::NewStageStartEvent evt;
    // Stages count from zero, so stage 1 is shown as STAGE 2.
    evt.currStage = 1;
    ui->OnStartNewStage(evt);
    EXPECT_EQ(label->text, "STAGE 2");

    eng->Frame(testing_support::kFrameStep);
    EXPECT_EQ(ui->bannerState, game::WaveUIStateTime::Time6);
    EXPECT_TRUE(warning->gameObject().activeSelf());
    EXPECT_EQ(warning->text, "ZOMBIES ARE COMING!");
    EXPECT_EQ(warning->color, glm::vec4(1, 1, 1, 1));
    EXPECT_TRUE(ui->waveTween.IsPlaying());

    // Five seconds in, the words stay the same and only the colour and the state change.
    testing_support::RunFrames(60 * 5);
    EXPECT_EQ(ui->bannerState, game::WaveUIStateTime::Time1);
    EXPECT_EQ(warning->text, "ZOMBIES ARE COMING!");
    EXPECT_EQ(warning->color, glm::vec4(1, 0, 0, 1));

    // At about six seconds the text changes and the tween has stopped; one second later the banner
    // is hidden.
    testing_support::RunFrames(60);
    EXPECT_EQ(ui->bannerState, game::WaveUIStateTime::Time0);
    EXPECT_EQ(warning->text, "KILL ALL ZOMBIES");
    EXPECT_FALSE(ui->waveTween.IsPlaying());

    testing_support::RunFrames(60);
    EXPECT_EQ(ui->bannerState, game::WaveUIStateTime::Time_0);
    EXPECT_FALSE(warning->gameObject().activeSelf());
}

TEST_F(WaveDisplayTest, ANewStageDuringTheBannerStartsItAgain) {
    Build({MakeWave(1, {{kWalker, 1}})});
    AddDisplay();
    game::NewStageStartEvent evt;
    ui->OnStartNewStage(evt);
    testing_support::RunFrames(60 * 4);
    ui->OnStartNewStage(evt);
    // Without a restart the banner would be eight seconds old here and long hidden, since it goes
    // after about seven.
    testing_support::RunFrames(60 * 4);
    EXPECT_EQ(ui->bannerState, game::WaveUIStateTime::Time6) << "4 s into the new banner it is still white";
    EXPECT_EQ(warning->color, glm::vec4(1, 1, 1, 1));
}

}  // namespace
