/*
 * Covers small helpers for vectors, rotations, random picks and pointer tests. Angles lie on the
 * ground plane, running from +x towards +z, and the two angle helpers undo each other. The random
 * helpers are given no generator, so an engine is created first in those tests, and seeding it
 * makes a shuffle repeatable. The pointer test builds a canvas with one panel and feeds input
 * before each frame.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <optional>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/input/Input.h"
#include "engine/math/Math.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/core/NimbraExtensions.h"

namespace {

using game::NimbraExtensions;

TEST(NimbraExtensionsAngles, AngleFromVectorIsInZeroTo360) {
    struct Case {
        glm::vec3 direction;
        float degrees;
    };
    // Height and length play no part: {0, 0, 5} gives 90 and {1, 3, -1} gives 315. Negative angles
    // are turned into the 0 to 360 range, so straight down the z axis is 270 and not -90.
    for (const Case& c : {Case{{0, 0, -1}, 270}, Case{{1, 0, 0}, 0}, Case{{0, 0, 5}, 90},
                          Case{{-2, 0, 0}, 180}, Case{{1, 3, -1}, 315}}) {
        EXPECT_NEAR(NimbraExtensions::GetAngleFromVector(c.direction), c.degrees, 1e-4f)
            << c.direction.x << "," << c.direction.z;
    }
}

TEST(NimbraExtensionsAngles, VectorFromAngleIsTheGroundDirection) {
    const glm::vec3 v = NimbraExtensions::GetVectorFromAngle(270);
    EXPECT_NEAR(v.x, 0, 1e-6f);
    EXPECT_EQ(v.y, 0);
    EXPECT_NEAR(v.z, -1, 1e-6f);
    // Going to a vector and back returns the angle, within float error.
    EXPECT_NEAR(NimbraExtensions::GetAngleFromVector(NimbraExtensions::GetVectorFromAngle(123)), 123, 1e-3f);
}

TEST(NimbraExtensionsVectors, SetReplacesOnlyTheGivenComponents) {
    // An empty optional keeps the old component and a given one replaces it, so only y changes
    // here; the omitted z stays 3.
    EXPECT_EQ(NimbraExtensions::Set(glm::vec3(1, 2, 3), std::nullopt, 9.0f), glm::vec3(1, 9, 3));
    EXPECT_EQ(NimbraExtensions::Set(glm::vec2(1, 2), {}, 5.0f), glm::vec2(1, 5));
    // The two overloads go opposite ways: a 3D vector loses its y, and a 2D vector's second
    // component becomes z with y set to 0.
    EXPECT_EQ(NimbraExtensions::ToVectorXZ(glm::vec3(1, 2, 3)), glm::vec2(1, 3));
    EXPECT_EQ(NimbraExtensions::ToVectorXZ(glm::vec2(1, 3)), glm::vec3(1, 0, 3));
}

TEST(NimbraExtensionsVectors, OppositeQuaternionsAreTheSameRotation) {
    const glm::quat q = engine::math::Euler(0, 40, 0);
    // Negating all four components describes the same rotation, so a plain comparison by component
    // would wrongly report a difference.
    EXPECT_TRUE(NimbraExtensions::Approximately(q, -q, 1e-4f));
    EXPECT_FALSE(NimbraExtensions::Approximately(q, engine::math::Euler(0, 60, 0), 1e-4f));
}

TEST(NimbraExtensionsRandom, RandomPointStaysInsideTheBox) {
    engine::Engine eng;
    const game::Bounds box{{-1, 0, 2}, {1, 0.5f, 3}};
    for (int i = 0; i < 200; ++i) {
        const glm::vec3 p = NimbraExtensions::RandomPoint(box);
        // Both limits are inclusive.
        EXPECT_TRUE(glm::all(glm::greaterThanEqual(p, box.min)) && glm::all(glm::lessThanEqual(p, box.max)));
    }
}

TEST(NimbraExtensionsRandom, GetRandomAndRemoveTakesEachElementOnce) {
    engine::Engine eng;
    // Both modes must hand out each element once; only with retainOrder is the order of the
    // remaining ones checked.
    for (bool retainOrder : {false, true}) {
        std::vector<int> list(10);
        std::iota(list.begin(), list.end(), 0);
        std::vector<int> drawn;
        while (!list.empty()) {
            const std::vector<int> before = list;
            const int value = NimbraExtensions::GetRandomAndRemove(list, retainOrder);
            drawn.push_back(value);
            if (retainOrder) {
                std::vector<int> expected = before;
                // Erasing by value works because the ten numbers are distinct.
                expected.erase(std::find(expected.begin(), expected.end(), value));
                EXPECT_EQ(list, expected) << "the others keep their order";
            }
        }
        // The draw order is random, so the drawn values are sorted before being compared with 0 to
        // 9.
        std::sort(drawn.begin(), drawn.end());
        std::vector<int> all(10);
        std::iota(all.begin(), all.end(), 0);
        EXPECT_EQ(drawn, all);
    }
    std::vector<int> empty;
    // An empty list gives the type's default value, 0 for int, and does not throw.
    EXPECT_EQ(NimbraExtensions::GetRandomAndRemove(empty, false), 0);
    EXPECT_EQ(NimbraExtensions::GetRandom(empty), 0);
}

TEST(NimbraExtensionsRandom, ShuffleKeepsTheElementsAndReplaysWithTheSeed) {
    // Each call has its own freshly seeded engine, so no earlier draws can shift the sequence.
    auto shuffled = [](std::uint64_t seed) {
        engine::Engine eng;
        eng.random().Seed(seed);
        std::vector<int> list(20);
        std::iota(list.begin(), list.end(), 0);
        NimbraExtensions::Shuffle(list);
        return list;
    };
    const auto a = shuffled(3);
    EXPECT_EQ(a, shuffled(3));
    auto sorted = a;
    std::sort(sorted.begin(), sorted.end());
    std::vector<int> all(20);
    std::iota(all.begin(), all.end(), 0);
    EXPECT_EQ(sorted, all);
    // Without this check a shuffle that does nothing would pass the others.
    EXPECT_NE(a, all);
}

// The canvas hit test decides: the mouse pointer, or the first finger while any touches.
TEST(NimbraExtensionsPointer, AsksTheCanvasHitTestForThePointerOrTheFirstTouch) {
    engine::Engine eng;
    engine::Scene& scene = eng.scenes().CreateScene("t");
    auto& input = eng.AddSubsystem<engine::Input>();
    input.SetScreenSize({540, 960});  // half the reference canvas
    auto* canvas = scene.CreateGameObject("Canvas");
    canvas->AddComponent<engine::Canvas>();
    // A panel over the left half of the canvas, top to bottom.
    auto* panel = scene.CreateGameObject("Panel", &canvas->transform());
    auto* rect = panel->AddComponent<engine::RectTransform>();
    // Anchors from 0 to half the width with no extra size make the panel span x from 0 to 270 on
    // this 540 wide screen, so 100 is inside and 400 outside.
    rect->anchorMin = {0, 0};
    rect->anchorMax = {0.5f, 1};
    rect->sizeDelta = {0, 0};
    panel->AddComponent<engine::Image>();

    // The last two rows place pointer and finger on opposite sides, so the result shows which of
    // them was asked.
    struct Case {
        const char* what;
        float pointerX;
        std::optional<float> firstTouchX;
        bool over;
    } cases[] = {
        {"pointer over the panel", 100, {}, true},
        {"pointer over the world", 400, {}, false},
        {"the first finger decides, not the pointer", 100, 400, false},
        {"the first finger over the panel", 400, 100, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        input.FeedPointerPosition({c.pointerX, 480});
        if (c.firstTouchX)
            input.FeedTouchDown(0, {*c.firstTouchX, 480});
        eng.Frame(1.0 / 60);
        EXPECT_EQ(NimbraExtensions::IsPointerOverUIObject(), c.over);
        if (c.firstTouchX) {
            // The finger is lifted and frames run, so that it does not decide the next case as
            // well.
            input.FeedTouchUp(0, {*c.firstTouchX, 480});
            eng.Frame(1.0 / 60);
            eng.Frame(1.0 / 60);
        }
    }
}

}  // namespace
