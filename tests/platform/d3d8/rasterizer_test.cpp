// The rasterizer on its own: meshes whose triangles share edges cover every pixel exactly once;
// triangles it cannot place draw nothing; a batch drawn in bands gives the pixels of drawing its
// triangles one after another.
#include "platform/d3d8/rasterizer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <set>
#include <vector>

namespace {

constexpr int kSize = 96;
constexpr std::uint32_t kBlack = 0xFF000000u;
// Half-transparent white over black: one layer gives 0x80, two give 0xC0.
constexpr std::uint32_t kLayer = 0x80FFFFFFu;

struct Point {
    float x, y;
};

class Canvas {
public:
    Canvas() : pixels_(kSize * kSize, kBlack) {}

    void draw(Point a, Point b, Point c, RasterState state) {
        const RasterTarget target{pixels_.data(), kSize, kSize, kSize};
        rasterizeTriangle(
            target, RasterRect{0, 0, kSize, kSize}, state, RasterVertex{a.x, a.y, 0, 0, kLayer},
            RasterVertex{b.x, b.y, 0, 0, kLayer}, RasterVertex{c.x, c.y, 0, 0, kLayer});
    }
    // How many layers cover the pixel.
    int layers(int x, int y) const {
        switch (pixels_[y * kSize + x] & 0xFF) {
            case 0x00:
                return 0;
            case 0x80:
                return 1;
        }
        return 2;
    }

private:
    std::vector<std::uint32_t> pixels_;
};

RasterState blended() {
    RasterState state;
    state.blend = true;
    return state;
}

// Inside a convex polygon (either winding) by more than a margin.
bool wellInside(const std::vector<Point>& polygon, float x, float y) {
    int positive = 0, negative = 0;
    for (std::size_t i = 0; i < polygon.size(); ++i) {
        const Point a = polygon[i], b = polygon[(i + 1) % polygon.size()];
        const float length = std::hypot(b.x - a.x, b.y - a.y);
        const float side = ((b.x - a.x) * (y - a.y) - (b.y - a.y) * (x - a.x)) / length;
        if (side > 0.01f) ++positive;
        if (side < -0.01f) ++negative;
    }
    return positive == static_cast<int>(polygon.size()) ||
           negative == static_cast<int>(polygon.size());
}

TEST(Rasterizer, TrianglesSharingEdgesCoverEveryPixelExactlyOnce) {
    struct Mesh {
        const char* name;
        std::vector<Point> polygon;  // convex outline
        std::vector<std::array<Point, 3>> triangles;
    };
    std::vector<Mesh> meshes;
    // A quad on whole pixels split along its diagonal, and a slanted one on fractions.
    meshes.push_back({"square",
                      {{10, 10}, {50, 10}, {50, 50}, {10, 50}},
                      {{{{10, 10}, {50, 10}, {10, 50}}}, {{{50, 10}, {50, 50}, {10, 50}}}}});
    meshes.push_back({"slanted quad",
                      {{12.3f, 5.7f}, {80.1f, 20.2f}, {70.4f, 88.9f}, {3.5f, 60.25f}},
                      {{{{12.3f, 5.7f}, {80.1f, 20.2f}, {70.4f, 88.9f}}},
                       {{{12.3f, 5.7f}, {70.4f, 88.9f}, {3.5f, 60.25f}}}}});
    // A fan of 16 thin triangles around a point off the pixel grid, windings mixed.
    Mesh fan{"fan", {}, {}};
    const Point centre{47.37f, 45.81f};
    for (int i = 0; i < 16; ++i) {
        const double angle = i * 2 * M_PI / 16;
        fan.polygon.push_back(
            {centre.x + 40.0f * float(std::cos(angle)), centre.y + 40.0f * float(std::sin(angle))});
    }
    for (int i = 0; i < 16; ++i) {
        const Point a = fan.polygon[i], b = fan.polygon[(i + 1) % 16];
        fan.triangles.push_back(i % 2 ? std::array{centre, a, b} : std::array{centre, b, a});
    }
    meshes.push_back(fan);

    for (const Mesh& mesh : meshes) {
        Canvas canvas;
        for (const auto& t : mesh.triangles) canvas.draw(t[0], t[1], t[2], blended());
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) {
                const int layers = canvas.layers(x, y);
                ASSERT_LE(layers, 1) << mesh.name << " pixel " << x << "," << y;
                if (wellInside(mesh.polygon, float(x), float(y))) {
                    ASSERT_EQ(layers, 1) << mesh.name << " pixel " << x << "," << y;
                }
            }
        }
    }
}

TEST(Rasterizer, TrianglesItCannotPlaceDrawNothing) {
    const float bad[] = {NAN, INFINITY, -INFINITY, 2e6f, -3e9f};
    for (float value : bad) {
        Canvas canvas;
        canvas.draw({10, 10}, {value, 10}, {10, 60}, blended());
        canvas.draw({10, 10}, {60, 10}, {10, value}, blended());
        for (int y = 0; y < kSize; ++y) {
            for (int x = 0; x < kSize; ++x) ASSERT_EQ(canvas.layers(x, y), 0) << value;
        }
    }
}

TEST(Rasterizer, DiffuseColourIsInterpolatedAcrossTheTriangle) {
    std::vector<std::uint32_t> pixels(kSize * kSize, kBlack);
    const RasterTarget target{pixels.data(), kSize, kSize, kSize};
    rasterizeTriangle(target, RasterRect{0, 0, kSize, kSize}, RasterState{},
                      RasterVertex{0, 0, 0, 0, 0xFFFF0000}, RasterVertex{80, 0, 0, 0, 0xFF0000FF},
                      RasterVertex{0, 80, 0, 0, 0xFFFF0000});
    // Red at x = 0 falls to nothing at x = 80; blue rises the other way.
    for (int x : {0, 20, 40, 60}) {
        const std::uint32_t pixel = pixels[10 * kSize + x];
        EXPECT_NEAR(int(pixel >> 16 & 0xFF), 255 - 255 * x / 80, 1) << x;
        EXPECT_NEAR(int(pixel & 0xFF), 255 * x / 80, 1) << x;
        EXPECT_EQ(pixel >> 24, 0xFFu);
    }
}

// A sprite at scale 1 between pixels: every pixel is the bilinear blend of its four texels
// (weights of 8 bits, each column blended vertically first), times the colour, blended over the
// target by its alpha; clamped at the texture's edges. Worked out here channel by channel.
TEST(Rasterizer, SpriteBetweenPixelsBlendsItsFourTexelsTimesTheColourOverTheTarget) {
    constexpr int kW = 16, kH = 16;
    std::vector<std::uint32_t> texels(kW * kH);
    // Rows with transparent runs of different lengths at both ends, as a figure's image has.
    std::vector<TexelExtent> extents(kH);
    for (int i = 0; i < kW * kH; ++i) {
        const int x = i % kW, y = i / kW;
        const bool outside = x < y % 7 || x >= kW - y % 5 || y == 9;
        const std::uint32_t alpha = outside || i % 5 == 0 ? 0
                                    : i % 5 == 1          ? 255
                                                          : std::max((i * 37) & 0xFF, 1);
        texels[i] = alpha << 24 | std::uint32_t(i * 2654435761u) >> 8;
    }
    for (int y = 0; y < kH; ++y) {
        int begin = kW, end = 0;
        for (int x = 0; x < kW; ++x) {
            if (texels[y * kW + x] >> 24 != 0) {
                begin = std::min(begin, x);
                end = x + 1;
            }
        }
        extents[y] = begin < end ? TexelExtent{begin, end} : TexelExtent{0, 0};
    }
    auto channel = [](std::uint32_t c, int k) { return int(c >> (8 * k) & 0xFF); };
    auto lerp = [](int a, int b, int f) { return (a * (256 - f) + b * f) >> 8; };
    auto divide255 = [](int x) { return (x + 128 + ((x + 128) >> 8)) >> 8; };
    auto texel = [&](int x, int y) {
        return texels[std::clamp(y, 0, kH - 1) * kW + std::clamp(x, 0, kW - 1)];
    };
    auto background = [](int x, int y) {
        return 0xFF000040u | std::uint32_t(x * 7) << 16 | std::uint32_t(y * 13) << 8;
    };

    struct Case {
        float left, top;
        std::uint32_t colour;
    };
    // The diagonal that splits the quad leaves spans of every length.
    const Case cases[] = {{5.375f, 3.625f, 0xFFFFFFFF},
                          {4.875f, 3.125f, 0x80C04020},
                          {6.875f, 4.125f, 0xFFFFFFFF},
                          {7.375f, 2.625f, 0xC0FFFFFF}};
    for (const bool skipTransparent : {false, true})
        for (const Case& c : cases) {
            SCOPED_TRACE(skipTransparent ? "with the rows' visible extents" : "every texel");
            std::vector<std::uint32_t> pixels(kSize * kSize);
            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) pixels[y * kSize + x] = background(x, y);
            }
            RasterState state;
            state.texture =
                RasterTexture{texels.data(), kW, kH, skipTransparent ? extents.data() : nullptr};
            state.magFilter = TextureFilter::Linear;
            state.address = TextureAddress::Clamp;
            state.blend = true;
            const RasterTarget target{pixels.data(), kSize, kSize, kSize};
            const RasterVertex topLeft{c.left, c.top, 0, 0, c.colour};
            const RasterVertex topRight{c.left + kW, c.top, 1, 0, c.colour};
            const RasterVertex bottomLeft{c.left, c.top + kH, 0, 1, c.colour};
            const RasterVertex bottomRight{c.left + kW, c.top + kH, 1, 1, c.colour};
            const RasterRect all{0, 0, kSize, kSize};
            rasterizeTriangle(target, all, state, topLeft, topRight, bottomLeft);
            rasterizeTriangle(target, all, state, topRight, bottomRight, bottomLeft);

            for (int y = 0; y < kSize; ++y) {
                for (int x = 0; x < kSize; ++x) {
                    std::uint32_t expected = background(x, y);
                    if (x >= c.left && x < c.left + kW && y >= c.top && y < c.top + kH) {
                        // Texel coordinates of the pixel centre, less half a texel.
                        const double u = x - c.left - 0.5, v = y - c.top - 0.5;
                        const int x0 = int(std::floor(u)), y0 = int(std::floor(v));
                        const int fu = int((u - x0) * 256), fv = int((v - y0) * 256);
                        const std::uint32_t target = expected;
                        expected = 0;
                        int blended[4];
                        for (int k = 3; k >= 0; --k) {
                            const int filtered = lerp(
                                lerp(channel(texel(x0, y0), k), channel(texel(x0, y0 + 1), k), fv),
                                lerp(channel(texel(x0 + 1, y0), k),
                                     channel(texel(x0 + 1, y0 + 1), k), fv),
                                fu);
                            blended[k] = divide255(filtered * channel(c.colour, k));
                        }
                        for (int k = 0; k < 4; ++k) {
                            const int alpha = blended[3];
                            const int mixed =
                                divide255(blended[k] * alpha + channel(target, k) * (255 - alpha));
                            expected |= std::uint32_t(mixed) << (8 * k);
                        }
                    }
                    ASSERT_EQ(pixels[y * kSize + x], expected)
                        << "sprite at " << c.left << "," << c.top << " pixel " << x << "," << y;
                }
            }
        }
}

// Overlapping triangles of every kind, opaque ones (flat, textured, point and linear) in runs with
// blended and shaded ones between them, recorded in a batch and drawn in bands of rows in any
// order: every pixel as when each triangle is drawn on its own, in the order added.
TEST(Rasterizer, BatchInBandsGivesThePixelsOfDrawingEachTriangleInTurn) {
    constexpr int kWide = 150, kHigh = 70;
    std::vector<std::uint32_t> texels(16 * 8);
    for (std::size_t i = 0; i < texels.size(); ++i) {
        texels[i] = (i % 3 == 0 ? 0x40000000u : 0xFF000000u) | std::uint32_t(i * 0x030507);
    }
    const RasterTexture texture{texels.data(), 16, 8, nullptr};
    struct Drawn {
        RasterState state;
        RasterVertex a, b, c;
    };
    std::vector<Drawn> drawn;
    for (int i = 0; i < 40; ++i) {
        RasterState state;
        const int kind = i % 7;
        if (kind != 0) state.texture = texture;
        if (kind == 2 || kind == 5) state.magFilter = state.minFilter = TextureFilter::Linear;
        if (kind == 3) state.address = TextureAddress::Clamp;
        state.blend = kind == 4;
        const std::uint32_t colour = kind == 6 ? 0xFF204080u : 0xFFFFFFFFu;
        // Spread over the target and beyond its edges, at fractions of pixels.
        const float x = float((i * 37) % 170) - 20.3f, y = float((i * 23) % 90) - 10.6f;
        drawn.push_back({state,
                         {x, y, 0.1f, 0.2f, colour},
                         {x + 47.5f, y + 9.25f, 2.3f, 0.4f, kind == 6 ? 0x80FF0000u : colour},
                         {x + 11.75f, y + 41.5f, 0.3f, 1.7f, colour}});
    }
    std::vector<std::uint32_t> expected(kWide * kHigh, kBlack), actual(kWide * kHigh, kBlack);
    const RasterRect clip{3, 2, kWide - 4, kHigh - 1};
    const RasterTarget one{expected.data(), kWide, kWide, kHigh};
    for (const Drawn& d : drawn) rasterizeTriangle(one, clip, d.state, d.a, d.b, d.c);

    const RasterTarget batched{actual.data(), kWide, kWide, kHigh};
    TriangleBatch batch;
    for (const Drawn& d : drawn) batch.add(batched, clip, d.state, d.a, d.b, d.c);
    batch.prepare(0, batch.size());
    for (int top : {48, 0, 16, 32, 64}) batch.draw(top, top + 16);
    std::size_t differing = 0;
    for (std::size_t i = 0; i < expected.size(); ++i) differing += expected[i] != actual[i];
    EXPECT_EQ(differing, 0u);
    // Something of every kind shows.
    EXPECT_GT(std::set<std::uint32_t>(actual.begin(), actual.end()).size(), 200u);
}

}  // namespace

// Strips of two triangles, a b c then c b d as a device records them, of the shapes that a batch
// may draw as one quadrilateral (parallelograms mapped evenly, as the map's tiles and faces, and
// squares of a colour) and of shapes it must not (a mapping that bends at the shared edge, a
// corner bent inwards, three left edges). Corners on pixel centres put centres on every edge and
// corner. Prepared one triangle at a time, last first, and drawn in bands: every pixel as when
// each triangle is drawn on its own.
TEST(Rasterizer, StripPairsInABatchGiveThePixelsOfTheirTriangles) {
    constexpr int kWide = 150, kHigh = 80;
    std::vector<std::uint32_t> texels(16 * 8);
    for (std::size_t i = 0; i < texels.size(); ++i) texels[i] = 0xFF000000u | (i * 0x0A0B0Cu);
    struct Strip {
        const char* shape;
        TextureFilter filter;  // texture-less where Point and colour is not white
        std::uint32_t colour;
        RasterVertex a, b, c, d;
    };
    constexpr std::uint32_t kWhite = 0xFFFFFFFFu, kTeal = 0xFF208080u;
    const Strip strips[] = {
        {"tile",
         TextureFilter::Point,
         kWhite,
         {20, 30, 0, 1, kWhite},
         {52, 14, 0, 0, kWhite},
         {52, 46, 1, 1, kWhite},
         {84, 30, 1, 0, kWhite}},
        {"tile wound the other way",
         TextureFilter::Point,
         kWhite,
         {70, 40, 0, 1, kWhite},
         {102, 56, 0, 0, kWhite},
         {102, 24, 1, 1, kWhite},
         {134, 40, 1, 0, kWhite}},
        {"face",
         TextureFilter::Linear,
         kWhite,
         {10, 60, 0, 1, kWhite},
         {10, 44, 0, 0.5f, kWhite},
         {42, 76, 1, 1, kWhite},
         {42, 60, 1, 0.5f, kWhite}},
        {"right face, its second triangle higher",
         TextureFilter::Linear,
         kWhite,
         {60, 70, 1, 1, kWhite},
         {60, 54, 1, 0.5f, kWhite},
         {92, 54, 2, 1, kWhite},
         {92, 38, 2, 0.5f, kWhite}},
        {"square between columns",
         TextureFilter::Point,
         kTeal,
         {60.5f, 5, 0, 0, kTeal},
         {75.5f, 5, 1, 0, kTeal},
         {60.5f, 20, 0, 1, kTeal},
         {75.5f, 20, 1, 1, kTeal}},
        {"mapping bent at the shared edge",
         TextureFilter::Point,
         kWhite,
         {5, 62, 0, 1, kWhite},
         {30, 50, 0, 0, kWhite},
         {20, 70, 1, 1, kWhite},
         {47, 66, 1.5f, 0, kWhite}},
        {"corner bent inwards",
         TextureFilter::Point,
         kTeal,
         {100, 2, 0, 0, kTeal},
         {130, 2, 0, 0, kTeal},
         {100, 32, 0, 0, kTeal},
         {108, 10, 0, 0, kTeal}},
        {"three left edges",
         TextureFilter::Point,
         0xFF8040C0u,
         {120, 20, 0, 0, 0xFF8040C0u},
         {140, 68, 0, 0, 0xFF8040C0u},
         {112, 40, 0, 0, 0xFF8040C0u},
         {118, 60, 0, 0, 0xFF8040C0u}},
        {"tile over the clip's edge",
         TextureFilter::Point,
         kWhite,
         {-10, 66, 0, 1, kWhite},
         {22, 50, 0, 0, kWhite},
         {22, 82, 1, 1, kWhite},
         {54, 66, 1, 0, kWhite}},
    };
    auto stateOf = [&](const Strip& strip) {
        RasterState state;
        if (strip.colour == kWhite || strip.filter == TextureFilter::Linear) {
            state.texture = RasterTexture{texels.data(), 16, 8, nullptr};
        }
        state.magFilter = state.minFilter = strip.filter;
        return state;
    };
    std::vector<std::uint32_t> expected(kWide * kHigh, kBlack), actual(kWide * kHigh, kBlack);
    const RasterRect clip{3, 2, kWide - 4, kHigh - 1};
    const RasterTarget one{expected.data(), kWide, kWide, kHigh};
    const RasterTarget batched{actual.data(), kWide, kWide, kHigh};
    TriangleBatch batch;
    for (const Strip& s : strips) {
        rasterizeTriangle(one, clip, stateOf(s), s.a, s.b, s.c);
        rasterizeTriangle(one, clip, stateOf(s), s.c, s.b, s.d);
        batch.add(batched, clip, stateOf(s), s.a, s.b, s.c);
        batch.add(batched, clip, stateOf(s), s.c, s.b, s.d);
    }
    for (int i = batch.size(); i-- > 0;) batch.prepare(i, i + 1);
    for (int top : {40, 0, 20, 60}) batch.draw(top, top + 20);
    for (int y = 0; y < kHigh; ++y) {
        for (int x = 0; x < kWide; ++x) {
            const std::size_t at = std::size_t(y) * kWide + x;
            ASSERT_EQ(actual[at], expected[at]) << "pixel " << x << ", " << y;
        }
    }
    // Every strip shows.
    EXPECT_GT(std::set<std::uint32_t>(actual.begin(), actual.end()).size(), 60u);
}
