/*
 * Pushes values through FloatForJson, WriteCompact and ParseJson and compares the resulting text
 * or bits. The float tests share ThroughText, which goes to text and back; the writer tests cover
 * member order, stable rewriting and invalid UTF-8; the parser tests cover which texts give a
 * value and which give an empty optional.
 */
#include "engine/storage/Json.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>
#include <random>
#include <string>

namespace engine {
namespace {

using nlohmann::ordered_json;

// Written text, then the float read back from that text: what a record round trip does.
float ThroughText(float value, std::string* text = nullptr) {
    const std::string written = WriteCompact(ordered_json(FloatForJson(value)));
    if (text != nullptr) {
        *text = written;
    }
    const auto parsed = ParseJson(written);
    EXPECT_TRUE(parsed.has_value()) << written;
    // The parser delivers a double, and narrowing it must land on the original float. A failed
    // parse gives NaN, whose bits match none of the finite values passed in.
    return parsed ? static_cast<float>(parsed->get<double>()) : std::nanf("");
}

TEST(FloatForJsonTest, WritesTheShortestTextThatReadsBackAsTheSameFloat) {
    // 123456.789f is really 123456.7890625, and neighbouring floats there lie 0.0078125 apart, so
    // "123456.79" already identifies it. Likewise 0.1f must not appear as its widened double,
    // 0.10000000149011612.
    const std::pair<float, const char*> cases[] = {
        {0.1f, "0.1"}, {1.5f, "1.5"}, {1e-7f, "1e-07"}, {123456.789f, "123456.79"}, {-0.0f, "-0.0"}};
    for (const auto& [value, expected] : cases) {
        SCOPED_TRACE(expected);
        std::string text;
        const float back = ThroughText(value, &text);
        EXPECT_EQ(text, expected);
        // Comparing bits tells -0.0 from 0.0, which == would call equal.
        EXPECT_EQ(std::bit_cast<std::uint32_t>(back), std::bit_cast<std::uint32_t>(value));
    }
}

TEST(FloatForJsonTest, EveryFiniteFloatSurvivesTheTextRoundTrip) {
    std::mt19937 generator(20240611);
    int checked = 0;
    while (checked < 200000) {
        // The generator yields 32 bits, so any float pattern can come up, subnormals included. The
        // fixed seed repeats the same sequence on each run.
        const float value = std::bit_cast<float>(static_cast<std::uint32_t>(generator()));
        // JSON has no number for infinity or NaN. Skipped patterns do not count towards the
        // 200000.
        if (!std::isfinite(value)) {
            continue;
        }
        ++checked;
        const float back = ThroughText(value);
        if (std::bit_cast<std::uint32_t>(back) != std::bit_cast<std::uint32_t>(value)) {
            FAIL() << "bits " << std::bit_cast<std::uint32_t>(value) << " read back as "
                   << std::bit_cast<std::uint32_t>(back);
        }
    }
}

TEST(WriteCompactTest, KeepsMemberOrderOnOneLine) {
    ordered_json record;
    record["zeta"] = 1;
    record["alpha"] = "a";
    record["mid"] = ordered_json::object();
    record["list"] = {3, 1, 2};
    // A braced list whose elements are all pairs starting with a string becomes an object, whereas
    // {3, 1, 2} above becomes an array.
    record["nested"] = {{"y", true}, {"x", nullptr}};
    EXPECT_EQ(WriteCompact(record),
              R"({"zeta":1,"alpha":"a","mid":{},"list":[3,1,2],"nested":{"y":true,"x":null}})");
}

TEST(WriteCompactTest, ParsedRecordsAreWrittenBackUnchanged) {
    const char* records[] = {
        R"({"b":1,"a":{"d":2,"c":[true,null,"t"]}})",
        R"([{"level":3,"stars":[1,0,1]},{"level":1,"stars":[]}])",
        R"({"name":"\u00e9t\u00e9 \"quoted\"","empty":{}})",
    };
    for (const char* text : records) {
        SCOPED_TRACE(text);
        const auto parsed = ParseJson(text);
        ASSERT_TRUE(parsed.has_value());
        const auto again = ParseJson(WriteCompact(*parsed));
        ASSERT_TRUE(again.has_value());
        EXPECT_EQ(WriteCompact(*again), WriteCompact(*parsed));
        // Member order, not only content: the first key stays first.
        if (parsed->is_object()) {
            EXPECT_EQ(again->begin().key(), parsed->begin().key());
        }
    }
    EXPECT_EQ(WriteCompact(*ParseJson(records[0])), records[0]);
}

TEST(WriteCompactTest, InvalidUtf8IsReplacedInsteadOfThrowing) {
    const ordered_json value = std::string("bad \xFF byte");
    std::string text;
    EXPECT_NO_THROW(text = WriteCompact(value));
    // EF BF BD is the UTF-8 form of U+FFFD, the replacement character; the one bad byte turns into
    // one such character.
    EXPECT_EQ(text, "\"bad \xEF\xBF\xBD byte\"");
}

TEST(ParseJsonTest, MalformedTextGivesNothing) {
    const char* bad[] = {"",     "   ", "{",           "{\"a\":}",      "[1,2",
                         "[1,]", "nul", "{} trailing", "{'a':1}",       "\"\xFF\"",
                         "01",   "NaN", "{\"a\" 1}",   "\"unterminated"};
    // A valid beginning is not enough: "{} trailing" must fail as a whole. The byte FF is refused
    // here, although WriteCompact replaces it.
    for (const char* text : bad) {
        SCOPED_TRACE(text);
        std::optional<ordered_json> parsed;
        EXPECT_NO_THROW(parsed = ParseJson(text));
        EXPECT_FALSE(parsed.has_value());
    }
}

TEST(ParseJsonTest, WellFormedTextGivesItsValue) {
    // "null" is a document holding null, not a failure.
    const std::pair<const char*, const char*> good[] = {{"null", "null"},
                                                        {" 0 ", "0"},
                                                        {"\"text\"", "\"text\""},
                                                        {"{}", "{}"},
                                                        {"[1, 2.5, -3]", "[1,2.5,-3]"}};
    for (const auto& [text, compact] : good) {
        SCOPED_TRACE(text);
        const auto parsed = ParseJson(text);
        ASSERT_TRUE(parsed.has_value());
        EXPECT_EQ(WriteCompact(*parsed), compact);
    }
}

}  // namespace
}  // namespace engine
