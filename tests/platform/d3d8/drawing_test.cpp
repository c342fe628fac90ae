// What the map and the particles draw, read back pixel by pixel: tile tops, side faces with
// wrapped texture coordinates, untextured particle quads, clipping to the viewport.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device_fixture.h"
#include "platform/d3d8/d3dx8.h"

namespace d3d8test {
namespace {

constexpr D3DCOLOR kBackground = 0xFF400000;

class DrawingTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_LINEAR), S_OK);
        clearTo(kBackground);
    }

    void drawTextured(IDirect3DTexture8* texture, const TexturedVertex* vertices, UINT count) {
        ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1), S_OK);
        ASSERT_EQ(device_->SetTexture(0, texture), S_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, count, vertices, 24), S_OK);
    }

    void drawParticle(float x, float y, float size, D3DCOLOR colour) {
        const ColouredVertex quad[4] = {{x, y, 0, 1, colour, 0, 0},
                                        {x + size, y, 0, 1, colour, 1, 0},
                                        {x, y + size, 0, 1, colour, 0, 1},
                                        {x + size, y + size, 0, 1, colour, 1, 1}};
        ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), S_OK);
        ASSERT_EQ(device_->SetTexture(0, nullptr), S_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 28), S_OK);
    }
};

TEST_F(DrawingTest, TileTopCoversItsDiamondRowByRowAndMapsTheTexture) {
    IDirect3DTexture8* top = makeTexture(64, 64, coordinateTexels(64, 64));
    const float cx = 80, cy = 60;
    const TexturedVertex diamond[4] = {{cx - 64, cy, 0, 1, 0, 1},
                                       {cx, cy - 32, 0, 1, 0, 0},
                                       {cx, cy + 32, 0, 1, 1, 1},
                                       {cx + 64, cy, 0, 1, 1, 0}};
    drawTextured(top, diamond, 2);
    const std::vector<std::uint32_t> pixels = backBufferPixels();

    // Row cy + d covers [cx - w, cx + w) with w = 2 (32 - |d|): 4096 pixels, the diamond's area.
    int covered = 0;
    for (int y = 20; y < 100; ++y) {
        const int w = 2 * (32 - std::abs(y - static_cast<int>(cy)));
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            const bool inside = x >= cx - w && x < cx + w;
            const bool drawn = pixels[y * kWidth + x] != kBackground;
            ASSERT_EQ(drawn, inside) << "pixel " << x << "," << y;
            covered += drawn;
        }
    }
    EXPECT_EQ(covered, 4096);

    // u follows the map's x (down and right), v its y (down and left). The top is minified along
    // the screen's y, so it is point sampled although the magnification filter is linear.
    struct Probe {
        int x, y, texelX, texelY;
    };
    const Probe probes[] = {
        {80, 60, 32, 32}, {48, 60, 16, 48}, {80, 44, 16, 16}, {112, 60, 48, 16}, {80, 76, 48, 48},
    };
    for (const Probe& p : probes) {
        EXPECT_EQ(pixels[p.y * kWidth + p.x], coordinateTexel(p.texelX, p.texelY))
            << "pixel " << p.x << "," << p.y;
    }
}

TEST_F(DrawingTest, SideFacesWrapTheTextureAcrossBothFacesAndAboveFourHeightUnits) {
    // Wider than high, so that the two sides wrap apart.
    IDirect3DTexture8* side = makeTexture(128, 64, coordinateTexels(128, 64));
    const int cx = 80, cy = 120;
    for (int height : {1, 4, 6}) {
        clearTo(kBackground);
        const float h = 16.0f * height;
        const float t = 1.0f - height * 0.25f;
        const float x = cx, y = cy;
        const TexturedVertex faces[6] = {
            {x - 64, y, 0, 1, 0, 1},     {x - 64, y - h, 0, 1, 0, t}, {x, y + 32, 0, 1, 1, 1},
            {x, y - h + 32, 0, 1, 1, t}, {x + 64, y, 0, 1, 2, 1},     {x + 64, y - h, 0, 1, 2, t},
        };
        drawTextured(side, faces, 4);
        const std::vector<std::uint32_t> pixels = backBufferPixels();

        // In the middle column of each face (u 0.5 and 1.5: texel column 64) one texel row per
        // pixel, counted up from the ground line; the fill rule gives the left face the pixel
        // on its lower edge and the right face the one on its upper edge.
        struct Column {
            int x, first, last;
        };
        const Column columns[] = {{cx - 32, cy - 16 * height + 17, cy + 16},
                                  {cx + 32, cy - 16 * height + 16, cy + 15}};
        for (const Column& c : columns) {
            for (int row = c.first - 3; row <= c.last + 3; ++row) {
                const std::uint32_t pixel = pixels[row * kWidth + c.x];
                if (row < c.first || row > c.last) {
                    EXPECT_EQ(pixel, kBackground) << "height " << height << " row " << row;
                } else {
                    EXPECT_EQ(pixel, coordinateTexel(64, (64 - (cy + 16 - row)) & 63))
                        << "height " << height << " column " << c.x << " row " << row;
                }
            }
        }
    }
}

TEST_F(DrawingTest, ParticleQuadIsUntexturedAndCoversItsSquare) {
    makeTexture(4, 4, coordinateTexels(4, 4));
    struct Case {
        float x, y;
        int firstX, firstY;
    };
    // Pixel centres inside [x, x + 3) x [y, y + 3).
    const Case cases[] = {{5.0f, 7.0f, 5, 7}, {20.5f, 30.25f, 21, 31}, {-1.5f, 100.0f, -1, 100}};
    for (const Case& c : cases) {
        drawParticle(c.x, c.y, 3.0f, 0xFF00FF00);
        for (int y = c.firstY - 1; y <= c.firstY + 3; ++y) {
            for (int x = c.firstX - 1; x <= c.firstX + 3; ++x) {
                if (x < 0) continue;
                const bool inside =
                    x >= c.firstX && x < c.firstX + 3 && y >= c.firstY && y < c.firstY + 3;
                EXPECT_EQ(pixelAt(x, y), inside ? 0xFF00FF00u : kBackground)
                    << "particle at " << c.x << "," << c.y << " pixel " << x << "," << y;
            }
        }
    }
}

TEST_F(DrawingTest, CounterClockwiseTrianglesAreCulledAsDirect3DDoesByDefault) {
    // The strip's first triangle gives the winding of all of them.
    struct Case {
        const char* name;
        float x[4], y[4];
        bool drawn;
    };
    const Case cases[] = {
        {"clockwise", {10, 20, 10, 20}, {10, 10, 20, 20}, true},
        {"counter-clockwise", {20, 10, 20, 10}, {10, 10, 20, 20}, false},
        {"clockwise, from below", {10, 10, 20, 20}, {20, 10, 20, 10}, true},
    };
    for (const Case& c : cases) {
        clearTo(kBackground);
        ColouredVertex quad[4];
        for (int i = 0; i < 4; ++i) quad[i] = {c.x[i], c.y[i], 0, 1, 0xFF00FF00, 0, 0};
        ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), S_OK);
        ASSERT_EQ(device_->SetTexture(0, nullptr), S_OK);
        ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 28), S_OK);
        EXPECT_EQ(pixelAt(15, 15), c.drawn ? 0xFF00FF00u : kBackground) << c.name;
    }

    // The D3DX sprite turns culling off: mirrored by a negative scale, it still draws.
    ID3DXSprite* sprite = nullptr;
    ASSERT_EQ(D3DXCreateSprite(device_, &sprite), S_OK);
    IDirect3DTexture8* texture = makeTexture(4, 4, std::vector<std::uint32_t>(16, 0xFFFFFFFFu));
    const D3DXVECTOR2 mirrored(-1.0f, 1.0f), at(40.0f, 40.0f);
    clearTo(kBackground);
    ASSERT_EQ(sprite->Begin(), S_OK);
    ASSERT_EQ(sprite->Draw(texture, nullptr, &mirrored, nullptr, 0.0f, &at, 0xFFFFFFFF), S_OK);
    ASSERT_EQ(sprite->End(), S_OK);
    sprite->Release();
    EXPECT_EQ(pixelAt(38, 41), 0xFFFFFFFFu);
}

TEST_F(DrawingTest, PointSamplesKeepTheirTexelAlongLongSpansAtScalesOffTheGrid) {
    // A 64-texel row stretched over a span of pixels: pixel i takes texel floor(64 i / width)
    // exactly, also where that lands right on a texel seam far along the span.
    ASSERT_EQ(device_->SetTextureStageState(0, D3DTSS_MAGFILTER, D3DTEXF_POINT), S_OK);
    IDirect3DTexture8* row = makeTexture(64, 1, coordinateTexels(64, 1));
    for (int width : {100, 125, 150}) {
        clearTo(kBackground);
        const float right = static_cast<float>(width);
        const TexturedVertex quad[4] = {{0, 10, 0, 1, 0, 0},
                                        {right, 10, 0, 1, 1, 0},
                                        {0, 11, 0, 1, 0, 1},
                                        {right, 11, 0, 1, 1, 1}};
        drawTextured(row, quad, 2);
        for (int x = 0; x < width; ++x) {
            ASSERT_EQ(pixelAt(x, 10), coordinateTexel(64 * x / width, 0))
                << "width " << width << " pixel " << x;
        }
    }
}

TEST_F(DrawingTest, DrawingIsCarriedOutInOrderAndWithTheTexelsOfItsMoment) {
    // A particle, a clear of part of it, another particle over both: in that order.
    drawParticle(10.0f, 10.0f, 10.0f, 0xFF00FF00);
    const D3DVIEWPORT8 part{15, 10, 10, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&part), S_OK);
    clearTo(0xFF0000FF);
    const D3DVIEWPORT8 all{0, 0, kWidth, kHeight, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&all), S_OK);
    drawParticle(18.0f, 18.0f, 4.0f, 0xFFFF0000);
    EXPECT_EQ(pixelAt(12, 12), 0xFF00FF00u);
    EXPECT_EQ(pixelAt(16, 12), 0xFF0000FFu);
    EXPECT_EQ(pixelAt(19, 19), 0xFFFF0000u);

    // A texture changed after a draw that reads it: the draw shows the texels it was given.
    IDirect3DTexture8* texture = makeTexture(1, 1, {0xFF123456});
    const TexturedVertex quad[4] = {
        {40, 40, 0, 1, 0, 0}, {44, 40, 0, 1, 1, 0}, {40, 44, 0, 1, 0, 1}, {44, 44, 0, 1, 1, 1}};
    drawTextured(texture, quad, 2);
    D3DLOCKED_RECT locked{};
    ASSERT_EQ(texture->LockRect(0, &locked, nullptr, 0), S_OK);
    *static_cast<std::uint32_t*>(locked.pBits) = 0xFF654321;
    ASSERT_EQ(texture->UnlockRect(0), S_OK);
    EXPECT_EQ(pixelAt(41, 41), 0xFF123456u);
    drawTextured(texture, quad, 2);
    EXPECT_EQ(pixelAt(41, 41), 0xFF654321u);
}

TEST_F(DrawingTest, DrawingStaysInsideTheViewport) {
    const D3DVIEWPORT8 view{40, 30, 20, 10, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&view), S_OK);
    drawParticle(-100.0f, -100.0f, 1000.0f, 0xFFFFFFFF);
    const std::vector<std::uint32_t> pixels = backBufferPixels();
    for (int y = 0; y < static_cast<int>(kHeight); ++y) {
        for (int x = 0; x < static_cast<int>(kWidth); ++x) {
            const bool inside = x >= 40 && x < 60 && y >= 30 && y < 40;
            ASSERT_EQ(pixels[y * kWidth + x], inside ? 0xFFFFFFFFu : kBackground) << x << "," << y;
        }
    }
}

TEST_F(DrawingTest, DrawRefusesWhatItCannotDraw) {
    const TexturedVertex strip[3] = {};
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 1, strip, 24), D3DERR_INVALIDCALL)
        << "no vertex format";
    EXPECT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW), D3DERR_INVALIDCALL);
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_DIFFUSE | D3DFVF_TEX1), S_OK);
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 1, strip, 24), D3DERR_INVALIDCALL)
        << "stride shorter than the vertex";
    EXPECT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 1, nullptr, 28), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTexture(1, nullptr), D3DERR_INVALIDCALL);
    EXPECT_EQ(device_->SetTextureStageState(0, D3DTSS_MINFILTER, D3DTEXF_NONE), D3DERR_INVALIDCALL);
}

}  // namespace
}  // namespace d3d8test
