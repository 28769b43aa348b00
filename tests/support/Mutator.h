#pragma once
// Small seeded edits of a text, weighted towards what breaks readers: numbers at the edges of
// their types, structure tokens, cuts, stray and NUL bytes. The fuzz tests of every reader of
// outside data (saves, records, content files) feed a corpus through it for a fixed number of
// rounds, so a failure replays from its seed.
#include <cstdint>
#include <random>
#include <string>
#include <vector>

namespace testing_support {

class Mutator {
public:
    // `words` are inserted beside the JSON tokens: the field names and enum spellings of the
    // reader under test, so mutations also reach past its first checks.
    explicit Mutator(std::uint32_t seed, std::vector<std::string> words = {});

    // One to `maxEdits` edits: short records need few to stay readable some of the time.
    std::string Mutate(std::string text, int maxEdits = 4);

    int Between(int low, int high) { return std::uniform_int_distribution<int>(low, high)(m_random); }
    template <class T>
    const T& Pick(const std::vector<T>& from) {
        return from[static_cast<std::size_t>(Between(0, static_cast<int>(from.size()) - 1))];
    }

private:
    void Edit(std::string& text);

    std::mt19937 m_random;
    std::vector<std::string> m_tokens;
};

}  // namespace testing_support
