/*
 * Damages a text by a random number of small edits, each applied to the result of the one before.
 * Every choice is drawn from the one seeded generator, so the same seed and the same sequence of
 * calls give the same texts. An edit can find nothing to change, so a text may come back as it
 * was.
 */
#include "support/Mutator.h"

namespace testing_support {

namespace {
const std::vector<std::string> kNumbers = {"0",
                                           "-1",
                                           "1",
                                           "-5",
                                           "999999",
                                           "2147483647",
                                           "-2147483648",
                                           "2147483648",
                                           "-2147483649",
                                           "4294967296",
                                           "18446744073709551616",
                                           "1e308",
                                           "-1e308",
                                           "1.5",
                                           "0.0",
                                           "NaN",
                                           "1e",
                                           "--3"};
const std::vector<std::string> kJsonTokens = {"{",    "}",    "[",     "]",  "\"", ":",      ",",
                                              "null", "true", "false", "{}", "[]", "\\u0000"};
}  // namespace

Mutator::Mutator(std::uint32_t seed, std::vector<std::string> words) : m_random(seed), m_tokens(kJsonTokens) {
    m_tokens.insert(m_tokens.end(), words.begin(), words.end());
}

std::string Mutator::Mutate(std::string text, int maxEdits) {
    // `maxEdits` must be at least 1, because the distribution needs low <= high.
    const int edits = Between(1, maxEdits);
    for (int i = 0; i < edits; ++i)
        Edit(text);
    return text;
}

void Mutator::Edit(std::string& text) {
    // The upper bound is the size itself, so inserts can also append; the cases that need an
    // existing byte check for that end position.
    const int position = text.empty() ? 0 : Between(0, static_cast<int>(text.size()));
    const auto at = static_cast<std::size_t>(position);
    switch (Between(0, 6)) {
        case 0:  // a number replaced by an edge value
        {
            // The search runs forward from `at`: in "[12,3]" with `at` 0, digit is 1 and end is 3,
            // so "12" is replaced. Starting inside a number replaces only its tail, so "250" from
            // 1 with "-1" becomes "2-1".
            const std::size_t digit = text.find_first_of("-0123456789", at);
            if (digit == std::string::npos)
                break;
            const std::size_t end = text.find_first_not_of("-+.eE0123456789", digit);
            text.replace(digit, (end == std::string::npos ? text.size() : end) - digit, Pick(kNumbers));
            break;
        }
        case 1:
            text.insert(at, Pick(m_tokens));
            break;
        case 2:
            // At the end position it steps back one so that the last byte goes; erase clips a
            // count that runs past the end.
            if (!text.empty())
                text.erase(at == text.size() ? at - 1 : at, static_cast<std::size_t>(Between(1, 8)));
            break;
        case 3:
            // Cuts the text off at `at`; position 0 leaves it empty.
            text.resize(at);
            break;
        case 4:
            if (at < text.size())
                text[at] = static_cast<char>(Between(0, 255));
            break;
        case 5:
            // Doubles a run of up to 16 bytes in place, so "abc" at 1 can become "abcbc".
            if (at < text.size())
                text.insert(at, text.substr(at, static_cast<std::size_t>(Between(1, 16))));
            break;
        default:
            text.insert(at, 1, static_cast<char>(Between(0, 255)));
            break;
    }
}

}  // namespace testing_support
