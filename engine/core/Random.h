#pragma once
// The one seeded random generator of the game. The conversions are our own (not <random>'s
// distributions, which differ between standard libraries), so a seed replays the same game.
#include <cstdint>
#include <random>

#include <glm/glm.hpp>

namespace engine {

class Random {
public:
    explicit Random(std::uint64_t seed = 1) { Seed(seed); }
    void Seed(std::uint64_t seed);
    std::uint64_t SeedValue() const { return m_seed; }

    // An integer in [min, max); max itself is never returned. min >= max returns min.
    int Range(int min, int max);
    // A float in [min, max], both ends included.
    float Range(float min, float max);
    // A float in [0, 1].
    float Value();
    glm::vec3 InsideUnitSphere();
    glm::vec2 InsideUnitCircle();
    glm::vec3 OnUnitSphere();

private:
    std::uint64_t Next();
    std::mt19937_64 m_engine;
    std::uint64_t m_seed = 1;
};

}  // namespace engine
