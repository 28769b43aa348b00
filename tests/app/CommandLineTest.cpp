/*
 * Checks how a command line becomes either run options or a refusal. Each line is split into words
 * and passed to the parser with a flag saying whether a display is available. The result either
 * asks the program to exit, with a code and a message, or carries the options to run with and
 * possibly a notice. The tests go from single bad values, through options that clash and several
 * faults in one line, to lines that are accepted. No engine is started, so each case stands alone.
 */
#include "app/sim/CommandLine.h"

#include <gtest/gtest.h>

#include <sstream>

#include "app/sim/ExitCodes.h"

namespace {

// Splits on whitespace only, with no quoting: runs of blanks collapse, an empty line gives no
// words, and a value containing a space can't be written in these tables.
std::vector<std::string> Words(const std::string& line) {
    std::istringstream in(line);
    std::vector<std::string> words;
    for (std::string word; in >> word;)
        words.push_back(word);
    return words;
}

// The messages are compared whole, so changing their wording means changing this table. The rows
// cover text, signs, fractions, exponents, trailing letters and numbers just or far out of range:
// 18446744073709551616 is one more than the largest seed, and 99999999999 is all digits but
// exceeds the frame limit of 2147483647.
TEST(CommandLineTest, ValuesThatAreNotWhatTheOptionNeedsAreRefusedInWords) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"--frames abc", "--frames needs a whole number ≥ 0, got 'abc'"},
        {"--frames -1", "--frames needs a whole number ≥ 0, got '-1'"},
        {"--frames 1.5", "--frames needs a whole number ≥ 0, got '1.5'"},
        {"--frames 99999999999",
         "--frames needs a whole number ≥ 0 and at most 2147483647, got '99999999999'"},
        {"--levels -1", "--levels needs a whole number ≥ 0, got '-1'"},
        {"--levels 2x", "--levels needs a whole number ≥ 0, got '2x'"},
        {"--seed -1", "--seed needs a whole number from 0 to 18446744073709551615, got '-1'"},
        {"--seed 18446744073709551616",
         "--seed needs a whole number from 0 to 18446744073709551615, got '18446744073709551616'"},
        {"--seed 1e5", "--seed needs a whole number from 0 to 18446744073709551615, got '1e5'"},
        {"--width 100", "--width needs a whole number from 120 to 4096, got '100'"},
        {"--height 5000", "--height needs a whole number from 200 to 4096, got '5000'"},
        {"--lang fr", "--lang needs zh or en, got 'fr'"},
        {"--ad-policy maybe", "--ad-policy needs watch or skip, got 'maybe'"},
        {"--economy full", "--economy needs none or play, got 'full'"},
        {"--screenshot a.png --until draw", "--until needs win or lose, got 'draw'"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        // The second argument says a display is available, so a refusal here can't come from a
        // lack of one.
        const auto parsed = sim::ParseCommandLine(Words(c.line), true);
        EXPECT_TRUE(parsed.exit);
        EXPECT_EQ(parsed.exitCode, sim::kExitUsage);
        // Equality also proves that nothing else was reported. That is why the row with the bad
        // --until value also names a screenshot: without one, --until would bring a complaint of
        // its own.
        EXPECT_EQ(parsed.message, std::string(c.message) + "\n");
    }
}

// A clash can be indirect. --levels, --report and --replay imply a headless run, so "--watch
// --levels 3" is refused although --headless isn't on the line, and the message names the option
// that caused it.
TEST(CommandLineTest, OptionsThatContradictEachOtherAreErrors) {
    struct Case {
        const char* line;
        const char* message;
    } cases[] = {
        {"--watch --headless", "--watch shows the bot in the window; it cannot be combined with --headless"},
        {"--watch --levels 3",
         "--watch shows the bot in the window; it cannot be combined with --levels (which runs headless)"},
        {"--until win", "--until says when to take the screenshot; it needs --screenshot FILE.png"},
        {"--script s.json --headless",
         "--script feeds input to the window; it cannot be combined with --headless"},
        {"--report r.json --script s.json",
         "--script feeds input to the window; it cannot be combined with --report (which runs headless)"},
        {"--screenshot a.png --headless",
         "--screenshot pictures the window; it cannot be combined with --headless"},
        {"--autoplay --no-autoplay", "--autoplay and --no-autoplay contradict each other: choose one"},
        {"--replay r.jsonl --seed 4",
         "--replay plays the recording with its own settings; --seed cannot be combined with it"},
        {"--replay r.jsonl --record s.jsonl",
         "--replay plays the recording with its own settings; --record cannot be combined with it"},
        {"--record r.jsonl --data-dir /tmp/d", "--record starts from a new game with its saves in memory"},
        {"--replay r.jsonl --script s.json",
         "--script feeds input to the window; it cannot be combined with --replay (which runs headless)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        const auto parsed = sim::ParseCommandLine(Words(c.line), true);
        EXPECT_TRUE(parsed.exit);
        EXPECT_EQ(parsed.exitCode, sim::kExitUsage);
        // Only a part of the message has to match, so a row still passes if the parser reports
        // further problems for the same line.
        EXPECT_NE(parsed.message.find(c.message), std::string::npos) << parsed.message;
    }
}

// Parsing goes on after the first fault. This line has two bad values and one clash, and the
// expected text fixes their order: values as they were typed, then the clash, each ended by a
// newline.
TEST(CommandLineTest, EveryProblemOfOneLineIsReportedTogether) {
    const auto parsed = sim::ParseCommandLine(Words("--frames abc --seed -2 --watch --headless"), true);
    EXPECT_EQ(parsed.exitCode, sim::kExitUsage);
    EXPECT_EQ(parsed.message,
              "--frames needs a whole number ≥ 0, got 'abc'\n"
              "--seed needs a whole number from 0 to 18446744073709551615, got '-2'\n"
              "--watch shows the bot in the window; it cannot be combined with --headless\n");
}

TEST(CommandLineTest, SoundLinesGiveTheRunTheyAskFor) {
    {
        // The seed is the largest one allowed, 18446744073709551615, which would not survive being
        // read as a signed 64-bit number.
        const auto parsed = sim::ParseCommandLine(
            Words("--headless --levels 3 --seed 18446744073709551615 --data-dir /tmp/d --ad-policy skip"),
            true);
        ASSERT_FALSE(parsed.exit) << parsed.message;
        EXPECT_TRUE(parsed.options.headless);
        EXPECT_EQ(parsed.options.run.seed, UINT64_MAX);
        EXPECT_EQ(parsed.options.run.levels, 3);
        // No --frames was given, so the limit is derived from the three levels asked for.
        EXPECT_EQ(parsed.options.run.frames, sim::FrameLimitFor(3));
        EXPECT_EQ(parsed.options.run.dataDir, "/tmp/d");
        EXPECT_EQ(parsed.options.run.adPolicy, sim::AdPolicy::Skip);
        EXPECT_EQ(parsed.options.run.economy, sim::EconomyPolicy::Play)
            << "the bot spends unless told not to";
    }
    {
        // Nothing here says --headless; --record alone must switch it on.
        const auto parsed = sim::ParseCommandLine(Words("--record r.jsonl --levels 3 --seed 9"), true);
        ASSERT_FALSE(parsed.exit) << parsed.message;
        EXPECT_TRUE(parsed.options.headless) << "a recording is made headless";
        EXPECT_EQ(parsed.options.run.recordPath, "r.jsonl");
        EXPECT_EQ(parsed.options.run.seed, 9u);
    }
    {
        // A replay refuses --seed and --record, but a report only describes the outcome and may go
        // with it.
        const auto parsed = sim::ParseCommandLine(Words("--replay r.jsonl --report out.json"), true);
        ASSERT_FALSE(parsed.exit) << parsed.message;
        EXPECT_TRUE(parsed.options.headless);
        EXPECT_EQ(parsed.options.run.replayPath, "r.jsonl");
    }
    {
        const auto parsed = sim::ParseCommandLine(Words("--headless --levels 10 --economy none"), true);
        ASSERT_FALSE(parsed.exit) << parsed.message;
        EXPECT_EQ(parsed.options.run.economy, sim::EconomyPolicy::None);
    }
    {
        // --until is accepted because --screenshot is present, and an explicit --frames is kept as
        // the limit. Seed 0 must come through as a real value. --watch leaves the run in the
        // window.
        const auto parsed = sim::ParseCommandLine(
            Words("--watch --until win --frames 20000 --screenshot w.png --seed 0"), true);
        ASSERT_FALSE(parsed.exit) << parsed.message;
        EXPECT_FALSE(parsed.options.headless);
        EXPECT_TRUE(parsed.options.watch);
        EXPECT_EQ(parsed.options.run.frames, 20000);
        EXPECT_EQ(parsed.options.run.seed, 0u);
        EXPECT_EQ(parsed.options.until, "win");
    }
    {
        // With no words and no display the parser falls back to a headless run and explains it in
        // the notice. This is not an error, so exit stays false.
        const auto parsed = sim::ParseCommandLine({}, false);
        ASSERT_FALSE(parsed.exit);
        EXPECT_TRUE(parsed.options.headless) << "no display: the bot plays";
        EXPECT_NE(parsed.notice.find("no display"), std::string::npos);
    }
    {
        // exit means only that no run should start; the code tells success from misuse. Help
        // therefore sets exit with code 0, while a refused line sets it with kExitUsage.
        const auto parsed = sim::ParseCommandLine(Words("--help"), true);
        EXPECT_TRUE(parsed.exit);
        EXPECT_EQ(parsed.exitCode, 0);
        EXPECT_NE(parsed.message.find("--frames"), std::string::npos);
    }
    {
        // The unknown word has to be repeated in the message, so the user can see which one was
        // refused.
        const auto parsed = sim::ParseCommandLine(Words("--no-such-option"), true);
        EXPECT_EQ(parsed.exitCode, sim::kExitUsage);
        EXPECT_NE(parsed.message.find("--no-such-option"), std::string::npos) << parsed.message;
    }
}

}  // namespace
