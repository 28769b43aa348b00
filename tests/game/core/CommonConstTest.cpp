/*
 * Checks three small shared services: the two-language text table, the cached waits for routines,
 * and the logging entry points that stay silent. The text table and the waits are process-wide
 * objects, so the tests compare addresses as well as results. The wait test drives a real engine
 * frame by frame, at 60 frames to the second.
 */
#include <gtest/gtest.h>

#include <string_view>

#include "engine/core/Component.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "game/core/CommonConst.h"
#include "game/core/DebugCustom.h"
#include "game/core/Yielders.h"

namespace {

using game::CommonConst;

TEST(CommonConstTest, ShowsTheChineseFormsAndTheEnglishOnesWhenTheFlagIsCleared) {
    // Each row holds a pointer to the accessor, so one list can be read twice, once under each
    // setting of the flag.
    struct Entry {
        std::string_view (CommonConst::*text)() const;
        std::string_view english, chinese;
    };
    // The comparison is by bytes, so punctuation counts: the zombie warning ends in an ASCII
    // exclamation mark, while the merge and purchase texts end in the full-width one.
    const Entry entries[] = {
        {&CommonConst::Loading, "Loading", "加载中"},
        {&CommonConst::LV, "LV", "等级"},
        {&CommonConst::FREE, "FREE", "免费"},
        {&CommonConst::LEVEL, "LEVEL", "关卡"},
        {&CommonConst::KILLALLZOMBIES, "KILL ALL ZOMBIES", "击杀所有僵尸"},
        {&CommonConst::STAGE, "STAGE", "阶段"},
        {&CommonConst::ZOMBIESARECOMING, "ZOMBIES ARE COMING!", "僵尸来了!"},
        {&CommonConst::EQUIP, "EQUIP", "装备"},
        {&CommonConst::UNEQUIP, "UNEQUIP", "解除装备"},
        {&CommonConst::SELECTEQUIPMENT, "SELECT EQUIPMENT TO MERGE!", "选择要合并的装备！"},
        {&CommonConst::YOUHAVEPURCHASEDTHISITEM, "YOU HAVE PURCHASED THIS ITEM!!", "您已购买此物品！"},
        {&CommonConst::NOTENOUGHGOLD, "NOT ENOUGH GOLD", "金币不足"},
        {&CommonConst::NOTENOUGHGEM, "NOT ENOUGH GEM", "钻石不足"},
    };
    CommonConst& table = CommonConst::Instance();
    EXPECT_EQ(&table, &CommonConst::Instance());
    EXPECT_TRUE(table.isChinesization) << "the game ships with the Chinese texts shown";
    for (const Entry& e : entries)
        EXPECT_EQ((table.*e.text)(), e.chinese) << e.english;
    table.isChinesization = false;
    for (const Entry& e : entries)
        EXPECT_EQ((table.*e.text)(), e.english);
    // The table is a singleton that outlives this test, so the flag goes back to its initial
    // value. The checks above are EXPECTs, which don't return early, so this line is reached even
    // when one fails.
    table.isChinesization = true;
}

// Counts how far its routine has come: 0 while the half second runs, 1 after it, 2 once the
// end-of-frame wait is over as well.
class Blinker : public engine::Component {
public:
    int steps = 0;
    engine::Routine Run() {
        co_await game::Yielders::Get(0.5f);
        ++steps;
        co_await game::Yielders::EndOfFrame();
        ++steps;
    }
};

TEST(YieldersTest, OneCachedWaitPerDurationServesEveryRoutine) {
    EXPECT_EQ(&game::Yielders::Get(0.5f), &game::Yielders::Get(0.5f));
    EXPECT_NE(&game::Yielders::Get(0.5f), &game::Yielders::Get(0.25f));
    EXPECT_EQ(&game::Yielders::EndOfFrame(), &game::Yielders::EndOfFrame());

    engine::Engine eng;
    auto& scene = eng.scenes().CreateScene("s");
    auto* a = scene.CreateGameObject("A")->AddComponent<Blinker>();
    auto* b = scene.CreateGameObject("B")->AddComponent<Blinker>();
    a->StartRoutine(a->Run());
    eng.RunFrames(6);  // 0.1 s
    // b starts 6 frames after a, while a is still waiting on the same cached object. If the
    // elapsed time were kept in that object, the two routines would disturb each other.
    b->StartRoutine(b->Run());
    eng.RunFrames(26);  // 0.53 s: a's half second is over, b's is not
    EXPECT_EQ(a->steps, 2);
    EXPECT_EQ(b->steps, 0);
    // b has now waited 26 + 6 = 32 frames, about 0.53 s, as a had at the check above.
    eng.RunFrames(6);
    EXPECT_EQ(b->steps, 2);
}

TEST(SilentLoggingTest, FrameworkLoggingEntryPointsReportNothing) {
    // Has to exist before the calls below, since it can only record what is logged while it is
    // alive.
    engine::LogCapture capture;
    game::DebugCustom::Log("wave", 3);
    game::DebugCustom::LogError("missing", 1.5f);
    game::DebugCustom::LogColor("red", "text");
    game::Logger::Log("a");
    game::Logger::LogWarning("b", 2);
    game::Logger::LogError("c");
    EXPECT_TRUE(capture.Records().empty());
}

}  // namespace
