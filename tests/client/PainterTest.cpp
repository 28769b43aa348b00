// The interface's flat drawing read back from OpenGL: plain fills cover their rectangle to its
// edges, and discs and sectors cover what their shape covers and nothing of their rectangle's
// corners.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "app/client/MinimapDraw.h"
#include "app/client/Painter.h"
#include "client/GlTestContext.h"
#include "support/TempDir.h"

namespace {

constexpr int kWidth = 200, kHeight = 120;
constexpr SDL_Color kRed{220, 30, 20, 255};

class PainterTest : public ::testing::Test {
protected:
    void SetUp() override {
        if (client_test::RanCurrentTestUnderXvfb(logDir.path())) {
            rerun = true;
            return;
        }
        std::string error;
        ASSERT_TRUE(bench.Open(kWidth, kHeight, error)) << error;
    }

    template <typename DrawFn>
    void Paint(DrawFn&& draw) {
        pixels = bench.Paint(kWidth, kHeight, draw);
    }
    std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y * kWidth + x)]; }
    static int Alpha(std::uint32_t argb) { return static_cast<int>(argb >> 24); }
    static bool IsRed(std::uint32_t argb) {
        const int r = (argb >> 16) & 0xff, g = (argb >> 8) & 0xff, b = argb & 0xff;
        return Alpha(argb) == 255 && std::abs(r - kRed.r) <= 2 && std::abs(g - kRed.g) <= 2 &&
               std::abs(b - kRed.b) <= 2;
    }

    testing_support::TempDir logDir;
    bool rerun = false;
    client_test::PaintBench bench;
    client::Painter& painter = bench.painter();
    std::vector<std::uint32_t> pixels;
};

// Plain colour reads the white picture at its middle: every pixel of the rectangle, corners
// included, is the full colour.
TEST_F(PainterTest, APlainFillCoversItsWholeRectangleInFullColour) {
    if (rerun)
        return;
    Paint([&] { painter.FillRect(SDL_FRect{20, 10, 160, 100}, kRed); });
    for (int y = 10; y < 110; ++y)
        for (int x = 20; x < 180; ++x)
            ASSERT_TRUE(IsRed(At(x, y))) << x << "," << y << " " << std::hex << At(x, y);
    EXPECT_EQ(Alpha(At(19, 10)), 0);
    EXPECT_EQ(Alpha(At(180, 109)), 0);
    EXPECT_EQ(Alpha(At(20, 9)), 0);
}

// A whole turn is an ellipse filling its rectangle; parts of a turn keep to their angles.
TEST_F(PainterTest, SectorsCoverTheirShapeAndLeaveTheirRectanglesCornersEmpty) {
    if (rerun)
        return;
    constexpr float kPi = 3.14159265f;
    struct Case {
        const char* name;
        float from, to;
        std::vector<SDL_Point> inside, outside;
    };
    // The rectangle: 160 x 100 from (20, 10); its centre (100, 60); half axes 80 and 50.
    const std::vector<Case> cases = {
        {"whole ellipse",
         0.0f,
         2.0f * kPi,
         {{100, 60}, {25, 60}, {174, 60}, {100, 14}, {100, 105}, {150, 90}},
         {{21, 11}, {178, 11}, {21, 108}, {178, 108}, {165, 100}}},
        // Clockwise from pointing right with y down: the lower right quarter.
        {"lower right quarter",
         0.0f,
         kPi * 0.5f,
         {{130, 80}, {170, 62}, {102, 105}},
         {{70, 40}, {130, 40}, {70, 80}}},
        {"upper half", kPi, 2.0f * kPi, {{60, 40}, {140, 40}, {100, 15}}, {{60, 80}, {140, 80}, {100, 105}}},
    };
    for (const Case& c : cases) {
        Paint([&] { painter.FillSector(SDL_FRect{20, 10, 160, 100}, c.from, c.to, kRed); });
        for (const SDL_Point& p : c.inside)
            EXPECT_TRUE(IsRed(At(p.x, p.y)))
                << c.name << " " << p.x << "," << p.y << " " << std::hex << At(p.x, p.y);
        for (const SDL_Point& p : c.outside)
            EXPECT_EQ(Alpha(At(p.x, p.y)), 0) << c.name << " " << p.x << "," << p.y;
    }
}

// A dot of a few pixels (the minimap's zombies) still shows, centred where it was asked.
TEST_F(PainterTest, ASmallDotShowsAtItsCentre) {
    if (rerun)
        return;
    Paint([&] { painter.FillSector(SDL_FRect{50, 50, 6, 6}, 0.0f, 6.2831853f, kRed); });
    EXPECT_TRUE(IsRed(At(52, 52))) << std::hex << At(52, 52);
    EXPECT_TRUE(IsRed(At(53, 53))) << std::hex << At(53, 53);
    EXPECT_EQ(Alpha(At(50, 50)), 0) << "the corner of its square";
    EXPECT_EQ(Alpha(At(57, 53)), 0);
}

}  // namespace

namespace {

// The minimap's face as one picture looks as its rings drawn one over another did, over the
// ground of the level, at the map's usual fade and unfaded (the same face made again for each).
class MinimapFaceTest : public PainterTest {};

TEST_F(MinimapFaceTest, TheFaceMatchesItsRingsDrawnOneOverAnother) {
    if (rerun)
        return;
    constexpr SDL_Color kGrass{110, 140, 60, 255}, kTint{33, 43, 33, 204};
    constexpr float kCx = 60, kCy = 60, kR = 50;
    client::MinimapFace face;
    for (const float fade : {0.8f, 1.0f}) {
        auto disc = [&](float r, SDL_Color c, float a) {
            c.a = static_cast<Uint8>(a * fade);
            painter.FillSector(SDL_FRect{kCx - r, kCy - r, 2 * r, 2 * r}, 0.0f, 6.2831853f, c);
        };
        Paint([&] {
            painter.FillRect(SDL_FRect{0, 0, kWidth, kHeight}, kGrass);
            disc(kR, SDL_Color{230, 230, 220, 0}, 200);
            disc(kR * 0.95f, kTint, kTint.a);
            disc(kR * 0.5f, SDL_Color{255, 255, 255, 0}, 40);
            disc(kR * 0.48f, kTint, kTint.a);
        });
        const std::vector<std::uint32_t> rings = pixels;
        Paint([&] {
            painter.FillRect(SDL_FRect{0, 0, kWidth, kHeight}, kGrass);
            const client::PaintTexture* picture =
                face.Get(100, kTint, static_cast<Uint8>(fade * 255.0f + 0.5f));
            ASSERT_NE(picture, nullptr);
            painter.Copy(*picture, nullptr, SDL_FRect{kCx - kR, kCy - kR, 2 * kR, 2 * kR},
                         {255, 255, 255, 255});
        });
        // Inside the range ring, between it and the rim, on the rim and past it, along a few
        // directions (the edges themselves are softened by either way of drawing alike).
        for (const float d : {3.0f, 15.0f, 35.0f, 48.5f, 60.0f}) {
            for (const float angle : {0.0f, 0.9f, 2.4f, 4.0f}) {
                const int x = static_cast<int>(kCx + d * std::cos(angle)),
                          y = static_cast<int>(kCy + d * std::sin(angle));
                if (x < 0 || y < 0 || x >= kWidth || y >= kHeight)
                    continue;
                const std::size_t i = static_cast<std::size_t>(y * kWidth + x);
                for (const int shift : {0, 8, 16}) {
                    const int a = static_cast<int>((rings[i] >> shift) & 0xff),
                              b = static_cast<int>((pixels[i] >> shift) & 0xff);
                    EXPECT_NEAR(a, b, 3) << "fade " << fade << " at " << x << "," << y << std::hex
                                         << " rings " << rings[i] << " face " << pixels[i];
                }
            }
        }
    }
}

}  // namespace
