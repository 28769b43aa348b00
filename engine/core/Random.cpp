/*
 * Turns the raw 64-bit output of one seeded engine into integers, floats and random points.
 * Everything draws through Next(), so the order and number of calls decide all later results, and
 * an added call shifts the rest of a replay.
 */
#include "engine/core/Random.h"

#include <cmath>

namespace engine {

void Random::Seed(std::uint64_t seed) {
    m_seed = seed;
    m_engine.seed(seed);
}

std::uint64_t Random::Next() {
    return m_engine();
}

int Random::Range(int min, int max) {
    if (min >= max)
        return min;
    // Widened to 64 bits first, since max - min can overflow an int.
    const std::uint64_t span = static_cast<std::uint64_t>(static_cast<std::int64_t>(max) - min);
    // Rejection sampling keeps every value equally likely.
    const std::uint64_t limit = UINT64_MAX - UINT64_MAX % span;
    std::uint64_t r;
    do {
        r = Next();
    } while (r >= limit);
    // For Range(-2, 3) the span is 5, so r = 13 gives -2 + 3 = 1.
    return static_cast<int>(static_cast<std::int64_t>(min) + static_cast<std::int64_t>(r % span));
}

float Random::Value() {
    // 24 random bits over 2^24 - 1 so both 0 and 1 can come out.
    return static_cast<float>(Next() >> 40) / 16777215.0f;
}

float Random::Range(float min, float max) {
    return min + (max - min) * Value();
}

glm::vec3 Random::InsideUnitSphere() {
    for (;;) {
        // Braces fix the draw order as x, y, z, which a replay depends on. Points outside the
        // sphere are redrawn, so the number of draws varies.
        glm::vec3 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec2 Random::InsideUnitCircle() {
    for (;;) {
        glm::vec2 p{Range(-1.0f, 1.0f), Range(-1.0f, 1.0f)};
        if (glm::dot(p, p) <= 1.0f)
            return p;
    }
}

glm::vec3 Random::OnUnitSphere() {
    for (;;) {
        glm::vec3 p = InsideUnitSphere();
        float len = glm::length(p);
        // Very short vectors are redrawn, because dividing by a length near zero is undefined or
        // imprecise.
        if (len > 1e-4f)
            return p / len;
    }
}

}  // namespace engine
