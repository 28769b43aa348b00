// The distances the swept-trigger pass and the capsule-box contacts rest on, checked against
// dense sampling, and the grid that hands out candidate boxes, checked against a plain scan.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

#include "engine/physics/SweepGrid.h"

namespace physics_test {
namespace {

// Sets how tight the lower bounds below can be. The longest segment tested, (-5, 3, -4) to (4, -2,
// 5), is about 13.7 long, so its samples lie about 0.0007 apart; fewer samples would widen the
// error allowed.
constexpr int kSamples = 20000;

// The box is centred on the origin with its faces square to the axes, h being half its size. An
// axis on which p lies within the box counts 0, so any point inside gives 0; p = (2, 2, 2) with h
// = (1, 1, 1) leaves (1, 1, 1), length sqrt 3.
float PointBoxDistance(const glm::vec3& p, const glm::vec3& h) {
    return glm::length(glm::max(glm::abs(p) - h, glm::vec3(0.0f)));
}

float PointSegmentDistance(const glm::vec3& p, const glm::vec3& a, const glm::vec3& b) {
    const glm::vec3 d = b - a;
    // A segment of no length would divide 0 by 0, so t stays 0 and a itself is the nearest point.
    const float t = glm::dot(d, d) > 0 ? std::clamp(glm::dot(p - a, d) / glm::dot(d, d), 0.0f, 1.0f) : 0.0f;
    return glm::length(a + d * t - p);
}

// Smallest distance seen at kSamples + 1 evenly spaced points of a-b: at most half a sample's
// spacing above the true minimum, as distance changes no faster than position.
template <class Distance>
float SampledMinimum(const glm::vec3& a, const glm::vec3& b, Distance&& distance) {
    float best = distance(a);
    // The start is already in best; the last round has fraction 1 and so measures b itself.
    for (int i = 1; i <= kSamples; ++i)
        best = std::min(best, distance(a + (b - a) * (static_cast<float>(i) / kSamples)));
    return best;
}

struct SegmentBoxCase {
    glm::vec3 a;
    glm::vec3 b;
    glm::vec3 halfExtents;
};

void ExpectSegmentBoxMatchesSampling(const SegmentBoxCase& c) {
    SCOPED_TRACE(testing::Message() << "a " << c.a.x << "," << c.a.y << "," << c.a.z << " b " << c.b.x << ","
                                    << c.b.y << "," << c.b.z << " h " << c.halfExtents.x << ","
                                    << c.halfExtents.y << "," << c.halfExtents.z);
    // Starts outside [0, 1], so the range checks below fail if the call leaves it unwritten.
    float closest = -1;
    const float got = std::sqrt(engine::SegmentBoxDistance2(c.a, c.b, c.halfExtents, &closest));
    const float sampled =
        SampledMinimum(c.a, c.b, [&](const glm::vec3& p) { return PointBoxDistance(p, c.halfExtents); });
    const float spacing = glm::length(c.b - c.a) / kSamples;
    // No sample can lie nearer than the true minimum, so a result above the smallest sample is
    // wrong beyond rounding. The next check bounds it from below by the sample spacing.
    EXPECT_LE(got, sampled + 1e-4f);
    EXPECT_GE(got, sampled - spacing - 1e-4f);
    // A failed ASSERT leaves only this helper; the caller's loop goes on to its next case.
    ASSERT_GE(closest, 0.0f);
    ASSERT_LE(closest, 1.0f);
    // Compares distances, not parameters, because several points can tie: on the path along above
    // a face, each point with x in [-1, 1] is 1 away.
    EXPECT_NEAR(PointBoxDistance(c.a + (c.b - c.a) * closest, c.halfExtents), got, 1e-4f);
}

TEST(SweepGeometryTest, SegmentToBoxDistanceIsTheTrueMinimumAlongTheSegment) {
    const glm::vec3 unit(1.0f);
    const std::vector<SegmentBoxCase> cases = {
        {{-3, 0, 0}, {3, 0, 0}, unit},              // straight through: 0
        {{-3, 2, 0}, {3, 2, 0}, unit},              // along above a face: 1
        {{2, 2, 2}, {2, 2, 2}, unit},               // a point off a corner: sqrt 3
        {{-3, 1.5f, 0}, {0, 1.5f, 3}, unit},        // diagonal past an edge
        {{1.5f, 3, 0}, {3, 1.5f, 0}, unit},         // closest between the ends, off an edge
        {{0.2f, 0.1f, 0}, {0.3f, -0.2f, 0}, unit},  // wholly inside: 0
        {{-5, 3, -4}, {4, -2, 5}, {0.2f, 2, 0.5f}},
    };
    for (const auto& c : cases)
        ExpectSegmentBoxMatchesSampling(c);

    // A fixed seed repeats the same draws from run to run, so a failing case can be reproduced.
    std::mt19937 generator(4711);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    std::uniform_real_distribution<float> extent(0.05f, 2.0f);
    for (int i = 0; i < 200; ++i) {
        SegmentBoxCase c{{coordinate(generator), coordinate(generator), coordinate(generator)},
                         {coordinate(generator), coordinate(generator), coordinate(generator)},
                         {extent(generator), extent(generator), extent(generator)}};
        ExpectSegmentBoxMatchesSampling(c);
    }
}

TEST(SweepGeometryTest, SegmentToSegmentAndPointDistancesMatchSampling) {
    struct Case {
        glm::vec3 a, b, c, d;
    };
    std::vector<Case> cases = {
        {{0, 0, 0}, {2, 0, 0}, {0, 1, 0}, {2, 1, 0}},        // parallel, 1 apart
        {{0, 0, 0}, {2, 0, 0}, {3, 1, 0}, {5, 1, 0}},        // parallel, not overlapping
        {{-1, 0, 0}, {1, 0, 0}, {0, -1, 2}, {0, 1, 2}},      // skew, crossing 2 apart
        {{0, 0, 0}, {0, 0, 0}, {-1, 1, 0}, {1, 1, 0}},       // a point against a segment
        {{1, 1, 1}, {1, 1, 1}, {0, 0, 0}, {0, 0, 0}},        // two points
        {{0, 0, 0}, {1, 0, 0}, {0.5f, 0, 0}, {0.5f, 0, 3}},  // touching: 0
    };
    std::mt19937 generator(815);
    std::uniform_real_distribution<float> coordinate(-3.0f, 3.0f);
    auto random = [&] {
        // The order in which the three arguments are drawn is up to the compiler, so the cases may
        // differ between builds; the checks hold for whatever is drawn.
        return glm::vec3(coordinate(generator), coordinate(generator), coordinate(generator));
    };
    for (int i = 0; i < 200; ++i)
        cases.push_back({random(), random(), random(), random()});
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "case a " << c.a.x << "," << c.a.y << "," << c.a.z);
        const float got = std::sqrt(engine::SegmentSegmentDistance2(c.a, c.b, c.c, c.d));
        // Only a-b is sampled; the distance to c-d is worked out exactly, so the spacing of a-b
        // alone sets the tolerance.
        const float sampled =
            SampledMinimum(c.a, c.b, [&](const glm::vec3& p) { return PointSegmentDistance(p, c.c, c.d); });
        EXPECT_LE(got, sampled + 1e-4f);
        EXPECT_GE(got, sampled - glm::length(c.b - c.a) / kSamples - 1e-4f);
        // The engine's function takes the segment first and the point last, the local helper the
        // other way round.
        EXPECT_NEAR(std::sqrt(engine::SegmentPointDistance2(c.c, c.d, c.a)),
                    PointSegmentDistance(c.a, c.c, c.d), 1e-4f);
    }
}

struct GridBox {
    glm::vec3 min;
    glm::vec3 max;
};

// Comparisons include equality, so boxes that merely touch overlap, and the grid has to report
// them too.
bool Overlap(const GridBox& x, const GridBox& y) {
    return x.min.x <= y.max.x && x.max.x >= y.min.x && x.min.y <= y.max.y && x.max.y >= y.min.y &&
           x.min.z <= y.max.z && x.max.z >= y.min.z;
}

TEST(SweepGridTest, QueriesVisitEachOverlappingBoxOnceAndNothingElse) {
    std::mt19937 generator(99);
    std::uniform_real_distribution<float> place(-40.0f, 40.0f);
    std::uniform_real_distribution<float> small(0.05f, 3.0f);
    std::uniform_real_distribution<float> large(10.0f, 60.0f);  // past the cell limit: kept aside
    auto make = [&](bool big) {
        // Heights are squeezed to a tenth, min.y in [-4, 4], giving a flat arena; big boxes are
        // large in x and z only.
        const glm::vec3 min(place(generator), place(generator) * 0.1f, place(generator));
        const glm::vec3 size = big ? glm::vec3(large(generator), small(generator), large(generator))
                                   : glm::vec3(small(generator), small(generator), small(generator));
        return GridBox{min, min + size};
    };
    std::vector<GridBox> boxes;
    for (int i = 0; i < 300; ++i)
        boxes.push_back(make(i % 25 == 0));

    engine::SweepGrid grid;
    for (int round = 0; round < 2; ++round) {  // the second round reuses the cleared grid
        grid.Clear();
        // Ids are indices into boxes, so the plain scan below lists its expected ids already in
        // ascending order.
        for (std::uint32_t i = 0; i < boxes.size(); ++i)
            grid.Add(i, boxes[i].min, boxes[i].max);
        grid.Build();
        for (int q = 0; q < 300; ++q) {
            // Mostly bullet-sized queries; every tenth spans most of the arena (walks every box).
            const GridBox query = make(q % 10 == 0);
            std::vector<std::uint32_t> expected;
            for (std::uint32_t i = 0; i < boxes.size(); ++i) {
                if (Overlap(boxes[i], query))
                    expected.push_back(i);
            }
            std::vector<std::uint32_t> visited;
            grid.Query(query.min, query.max, [&](std::uint32_t id) { visited.push_back(id); });
            // Sorting drops the visiting order, which is not checked, but keeps duplicates, so a
            // box visited twice still fails the comparison.
            std::sort(visited.begin(), visited.end());
            ASSERT_EQ(visited, expected) << "round " << round << " query " << q;
        }
        // The second round has half the boxes, so an id of 150 or more left over from the first
        // would show up as an unexpected visit.
        boxes.resize(150);
    }

    // An empty grid must build and answer too. Boxes start at -40 or above and reach at most 40 +
    // 60 = 100, so this query would meet any that Clear left behind.
    grid.Clear();
    grid.Build();
    int visits = 0;
    grid.Query(glm::vec3(-100.0f), glm::vec3(100.0f), [&](std::uint32_t) { ++visits; });
    EXPECT_EQ(visits, 0);
}

}  // namespace
}  // namespace physics_test
