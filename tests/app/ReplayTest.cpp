/*
 * Tests recording a headless run and replaying it. The fixture records one three-level run in a
 * forked child, and its tests replay that file intact, with one input line dropped, or against
 * changed content and damaged copies. The file tests need no game: they write a recording as text,
 * load it back and compare the fields. Helpers pass results between processes through files in a
 * scratch folder, so a child's outcome can be read only after it has been waited for.
 */
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <bit>
#include <fstream>
#include <sstream>

#include "app/sim/ExitCodes.h"
#include "app/sim/HeadlessRunner.h"
#include "app/sim/Replay.h"
#include "engine/storage/Json.h"
#include "support/TempDir.h"

namespace {

// A file that cannot be opened reads as empty text, just like an empty file, so callers find out
// from what they check next.
std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The temporary stream is closed at the end of the statement, so the text is in the file when this
// returns. RunInChild needs that, because its child leaves through _exit.
void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream(path) << text;
}

// The exit code stays -1 unless the child ended normally; real exit statuses are 0 to 255, so the
// two cannot be confused.
struct ChildRun {
    int exitCode = -1;
    std::string error;
    std::string out;
};

// The run in a child forked from this process, as a separate command would run it: nothing of
// the games this process played before reaches it.
ChildRun RunInChild(const sim::RunOptions& options, const std::filesystem::path& scratch) {
    const auto errorFile = scratch / "child-error.txt";
    const auto outFile = scratch / "child-out.txt";
    // The child gets a copy of this process's memory, so nothing it stores in a variable is seen
    // by the parent. It must also end in _exit: returning would carry on with the test program a
    // second time, and a plain exit would run the parent's exit handlers and static destructors in
    // the child.
    const pid_t child = ::fork();
    if (child == 0) {
        std::ostringstream out;
        const sim::RunResult result = sim::RunHeadless(options, out);
        // Error text and output travel by file, since an exit status has room for only a small
        // number.
        WriteText(errorFile, result.error);
        WriteText(outFile, out.str());
        ::_exit(result.exitCode);
    }
    int status = -1;
    ::waitpid(child, &status, 0);
    ChildRun run;
    // WEXITSTATUS means something only after a normal exit; a child killed by a signal is given -1
    // instead.
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    run.error = ReadText(errorFile);
    run.out = ReadText(outFile);
    return run;
}

// `frames` is only an upper limit here: the run is meant to stop when `levels` are won. The
// recording and the report land in the same folder under fixed names, which the fixture's tests
// open again.
sim::RunOptions Recording(const testing_support::TempDir& dir, int levels, std::uint64_t seed) {
    sim::RunOptions o;
    o.assetsDir = ZD_SOURCE_ASSETS_DIR;
    o.levels = levels;
    o.frames = sim::FrameLimitFor(levels);
    o.seed = seed;
    o.recordPath = dir.path() / "run.jsonl";
    o.reportPath = dir.path() / "recorded.json";
    return o;
}

// Sets no seed, level goal or frame count: the recording's path is all a replay is told about the
// run it repeats.
sim::RunOptions Replaying(const std::filesystem::path& recording, const std::filesystem::path& report) {
    sim::RunOptions o;
    o.assetsDir = ZD_SOURCE_ASSETS_DIR;
    o.replayPath = recording;
    o.reportPath = report;
    return o;
}

// Gives a null value when the report is missing, malformed or has no levels. Two such values
// compare equal, so check the size of one side before comparing two reports.
nlohmann::ordered_json Levels(const std::filesystem::path& report) {
    auto json = engine::ParseJson(ReadText(report));
    return json && json->contains("levels") ? (*json)["levels"] : nlohmann::ordered_json();
}

// One recording of three levels, made once for the tests that replay it.
class ReplayTest : public testing::Test {
protected:
    // Runs once before the first test of the suite. The folder must exist before File() is called
    // or the child starts, and it is kept until TearDownTestSuite because the tests read both the
    // recording and its report.
    static void SetUpTestSuite() {
        dir = new testing_support::TempDir;
        const ChildRun recorded = RunInChild(Recording(*dir, 3, 21), dir->path());
        ASSERT_EQ(recorded.exitCode, 0) << recorded.error;
    }
    static void TearDownTestSuite() {
        delete dir;
        dir = nullptr;
    }
    static std::filesystem::path File() { return dir->path() / "run.jsonl"; }
    static testing_support::TempDir* dir;
};
testing_support::TempDir* ReplayTest::dir = nullptr;

TEST_F(ReplayTest, ThreeRecordedLevelsReplayBitForBitInAFreshProcess) {
    std::string error;
    const auto recording = sim::LoadRecording(File(), error);
    ASSERT_TRUE(recording) << error;
    // The bot's taps, the stick and the world once a second were all kept.
    EXPECT_EQ(recording->seed, 21u);
    EXPECT_GT(recording->inputs.size(), 1000u);
    ASSERT_GT(recording->frames, 0);
    // Integer division: a last stretch shorter than kReplayCheckFrames ends without a check of its
    // own.
    EXPECT_EQ(static_cast<int>(recording->checks.size()), recording->frames / sim::kReplayCheckFrames);

    testing_support::TempDir scratch;
    const ChildRun replayed = RunInChild(Replaying(File(), scratch.path() / "replayed.json"), scratch.path());
    ASSERT_EQ(replayed.exitCode, 0) << replayed.error;
    EXPECT_NE(replayed.out.find("matched the recording at all " + std::to_string(recording->checks.size()) +
                                " checks"),
              std::string::npos)
        << replayed.out;
    // The run went into the bunker between levels (through its lobby button and back by the
    // quit button), so those taps and the bunker's frames replay too.
    const auto report = engine::ParseJson(ReadText(dir->path() / "recorded.json"));
    ASSERT_TRUE(report && report->contains("economyBot"));
    // The default of 0 makes a missing counter fail the test like a run without visits.
    EXPECT_GE((*report)["economyBot"].value("bunkerVisits", 0), 1);
    // With no bot the same three levels were played, won and paid alike.
    const auto levels = Levels(dir->path() / "recorded.json");
    // Without this size check, two unreadable reports would both give null and pass as equal
    // below.
    ASSERT_EQ(levels.size(), 3u);
    EXPECT_EQ(Levels(scratch.path() / "replayed.json"), levels);
}

TEST_F(ReplayTest, AReplayWithOneInputDroppedStopsAtTheFirstDifference) {
    // Each kind of loss: a tap on a button (one half of it is enough to lose the click), and the
    // push of the stick that turned the soldier hardest (a small one may change nothing when he
    // stands, and the replay cannot tell what left no trace in the world).
    const std::string text = ReadText(File());
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);)
        lines.push_back(line);
    // Index 0 is the recording's header line, so 0 can stand for "not found" in both variables.
    std::size_t firstTap = 0, hardestPush = 0;
    // Starts below any possible length, so the first stick event is accepted even if it did not
    // move from the centre.
    float hardest = -1.0f;
    glm::vec2 last{0.0f};
    // Skips the header. Lines without an "input" key, such as the checks and the end line, fall
    // back to "" and match neither kind.
    for (std::size_t i = 1; i < lines.size(); ++i) {
        const auto j = nlohmann::json::parse(lines[i]);
        if (firstTap == 0 && j.value("input", "") == "touchDown")
            firstTap = i;
        if (j.value("input", "") == "stick") {
            const glm::vec2 axes{j["x"].get<float>(), j["y"].get<float>()};
            // Measures the change from the previous stick event, not the push itself: going from
            // (1, 0) to (-1, 0) counts 2, while going from rest to (1, 0) counts 1.
            if (glm::length(axes - last) > hardest) {
                hardest = glm::length(axes - last);
                hardestPush = i;
            }
            last = axes;
        }
    }
    struct Case {
        const char* name;
        std::size_t line;
    } cases[] = {
        {"a lobby tap", firstTap},
        {"a stick push", hardestPush},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // An event that was not found would leave 0 here, and the loop would drop the header
        // instead of an input.
        ASSERT_GT(c.line, 0u);
        std::string changed;
        bool dropped = false;
        // Copies the other lines in order, header and end line included, so the file still loads
        // and the difference has to show up during play.
        for (std::size_t i = 0; i < lines.size(); ++i) {
            if (i == c.line)
                dropped = true;
            else
                changed += lines[i] + "\n";
        }
        ASSERT_TRUE(dropped);
        testing_support::TempDir scratch;
        WriteText(scratch.path() / "dropped.jsonl", changed);
        const ChildRun replayed = RunInChild(
            Replaying(scratch.path() / "dropped.jsonl", scratch.path() / "r.json"), scratch.path());
        EXPECT_EQ(replayed.exitCode, sim::kExitReplayDiffers) << replayed.out;
        EXPECT_NE(replayed.error.find("went another way"), std::string::npos) << replayed.error;
        EXPECT_NE(replayed.error.find(" at second "), std::string::npos) << replayed.error;
        EXPECT_NE(replayed.error.find("differ from the recording"), std::string::npos) << replayed.error;
    }
}

TEST_F(ReplayTest, ChangedContentOrAnUnusableFileIsToldBeforeTheFirstFrame) {
    testing_support::TempDir scratch;
    // The shipped content with one file changed by a byte.
    const auto assets = scratch.path() / "assets";
    std::filesystem::copy(ZD_SOURCE_ASSETS_DIR, assets, std::filesystem::copy_options::recursive);
    // A space after the JSON leaves its meaning unchanged, so the refusal must come from comparing
    // content, not from a parse error.
    std::ofstream(assets / "build.json", std::ios::app) << " ";
    const std::string text = ReadText(File());
    std::string otherVersion = text;
    // The 11 is the length of "version":1 with its quotes. The first match is the one in the
    // header; if there were none, replace would throw and the test would fail.
    otherVersion.replace(otherVersion.find("\"version\":1"), 11, "\"version\":2");
    WriteText(scratch.path() / "v2.jsonl", otherVersion);
    // Half of the text keeps the header but loses the end line, which stands last.
    WriteText(scratch.path() / "cut.jsonl", text.substr(0, text.size() / 2));

    struct Case {
        const char* name;
        std::filesystem::path file;
        std::filesystem::path assets;
        const char* says;
    } cases[] = {
        {"changed content", File(), assets, "the content has changed since"},
        {"another format version", scratch.path() / "v2.jsonl", ZD_SOURCE_ASSETS_DIR, "format version 2"},
        {"a file cut short", scratch.path() / "cut.jsonl", ZD_SOURCE_ASSETS_DIR, "no end line"},
        {"no file", scratch.path() / "none.jsonl", ZD_SOURCE_ASSETS_DIR, "cannot read the recording"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        sim::RunOptions options = Replaying(c.file, {});
        options.assetsDir = c.assets;
        std::ostringstream out;
        // Runs in this process rather than in a child, because ChildRun does not carry framesRun,
        // and a run refused before its first frame plays no game here.
        const sim::RunResult result = sim::RunHeadless(options, out);
        EXPECT_EQ(result.exitCode, sim::kExitReplayUnusable);
        EXPECT_EQ(result.framesRun, 0);
        EXPECT_NE(result.error.find(c.says), std::string::npos) << result.error;
    }
}

TEST(ReplayFileTest, EveryKindOfInputComesBackBitForBit) {
    using T = engine::InputEvent::Type;
    sim::Recording r;
    // The largest 64-bit unsigned value. Passing through a double would round it up to 2 to the
    // 64th, and a signed 64-bit integer cannot hold it.
    r.seed = 18446744073709551615ull;
    r.contentHash = "0123456789abcdef";
    r.calendarStartMicros = 1'700'000'000'123'456;
    const auto event = [](T type, glm::vec2 position, int id = 0, bool down = false) {
        engine::InputEvent e;
        e.type = type;
        e.position = position;
        e.id = id;
        e.down = down;
        return e;
    };
    // Values a decimal print with too few digits would round.
    const float third = 1.0f / 3.0f;
    // The smallest positive float, a subnormal. It is used negated below, so the sign has to
    // survive as well.
    const float tiny = std::bit_cast<float>(0x00000001u);
    // Several events share a frame, as at 0 and 4, so their order within a frame has to be kept
    // too; the comparison at the end goes index by index.
    r.inputs = {
        {0, event(T::ScreenSize, {1080.0f, 1920.0f})},
        {0, event(T::Pointer, {third, -tiny})},
        {3, event(T::Primary, {}, 0, true)},
        {4, event(T::TouchDown, {540.25f, third}, 2)},
        {4, event(T::TouchMove, {541.0f, 0.1f}, 2)},
        {5, event(T::TouchUp, {542.0f, 0.2f}, 2)},
        {6, event(T::TouchCancel, {}, 3)},
        {7, event(T::Key, {}, static_cast<int>(engine::Key::Escape), true)},
        {8, event(T::Stick, {-0.70710677f, 0.70710677f})},
    };
    engine::InputEvent text;
    text.type = T::Text;
    // Characters outside ASCII, a line break and quotes: the format holds one record per line, so
    // an unescaped line break would split this event in two.
    text.text = "丧尸\n\"quoted\"";
    r.inputs.push_back({9, text});
    engine::InputEvent dpi;
    dpi.type = T::ScreenDpi;
    dpi.value = 440.5f;
    r.inputs.push_back({9, dpi});
    // All bits set and zero are the extremes of a check's values. The run's 150 frames reach past
    // the last check at 120, so the frame count cannot be taken from the checks.
    r.checks = {{60, 1, 2, 3}, {120, 0xffffffffffffffffull, 0, 42}};
    r.frames = 150;

    testing_support::TempDir dir;
    WriteText(dir.path() / "r.jsonl", sim::RecordingText(r));
    std::string error;
    const auto back = sim::LoadRecording(dir.path() / "r.jsonl", error);
    ASSERT_TRUE(back) << error;
    EXPECT_EQ(back->seed, r.seed);
    EXPECT_EQ(back->contentHash, r.contentHash);
    EXPECT_EQ(back->calendarStartMicros, r.calendarStartMicros);
    EXPECT_EQ(back->frames, r.frames);
    EXPECT_EQ(back->checks, r.checks);
    ASSERT_EQ(back->inputs.size(), r.inputs.size());
    for (std::size_t i = 0; i < r.inputs.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(back->inputs[i].frame, r.inputs[i].frame);
        EXPECT_EQ(back->inputs[i].event, r.inputs[i].event);
    }
}

// Between a valid header and end line stand four bad lines: one that is not JSON, an unknown kind
// of input, an unknown key name and a check with an unreadable value. A good input comes before
// them and another after them, which shows that reading goes on past each bad line.
TEST(ReplayFileTest, ABadLineIsToldAndLeftOutAndTheRestIsRead) {
    testing_support::TempDir dir;
    WriteText(
        dir.path() / "r.jsonl",
        "{\"replay\":\"zombie-defense\",\"version\":1,\"seed\":3,\"content\":\"00\",\"calendarStart\":0}\n"
        "{\"frame\":1,\"input\":\"primary\",\"down\":true}\n"
        "not json\n"
        "{\"frame\":2,\"input\":\"wiggle\"}\n"
        "{\"frame\":2,\"input\":\"key\",\"key\":\"F13\",\"down\":true}\n"
        "{\"frame\":60,\"second\":1,\"soldier\":\"xyz\",\"zombies\":\"0\",\"currencies\":\"0\"}\n"
        "{\"frame\":3,\"input\":\"primary\",\"down\":false}\n"
        "{\"end\":true,\"frames\":60}\n");
    std::string error;
    const auto r = sim::LoadRecording(dir.path() / "r.jsonl", error);
    ASSERT_TRUE(r) << error;
    ASSERT_EQ(r->inputs.size(), 2u);
    // The second input kept is the one from frame 3; both frame 2 lines are gone.
    EXPECT_EQ(r->inputs[1].frame, 3);
    // The file's single check has "xyz" as its soldier value, so the whole check is dropped
    // although its other fields can be read.
    EXPECT_TRUE(r->checks.empty());
    // The count comes from the end line; the last input kept is at frame 3.
    EXPECT_EQ(r->frames, 60);
}

}  // namespace
