// The D3DX sprite: placement relative to the viewport, colour modulation, source-alpha blending,
// linear filtering when scaled, and a device state left as it was.
#include <gtest/gtest.h>

#include <utility>

#include "device_fixture.h"
#include "platform/d3d8/d3dx8.h"

namespace d3d8test {
namespace {

// Each test gets a fresh sprite on the fixture's device; TearDown releases it before the fixture
// tears down the device, and the null check covers a SetUp whose creation assertion failed.
class SpriteTest : public DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_EQ(D3DXCreateSprite(device_, &sprite_), S_OK);
    }
    void TearDown() override {
        if (sprite_ != nullptr) sprite_->Release();
        DeviceFixture::TearDown();
    }

    ID3DXSprite* sprite_ = nullptr;
};

TEST_F(SpriteTest, ModulatesByTheColourAndBlendsBySourceAlphaRelativeToTheViewport) {
    IDirect3DTexture8* texture =
        makeTexture(2, 2, {0xFF204080, 0x00FFFFFF, 0x80FFFFFF, 0xFFFFFFFF});
    clearTo(0xFF000000);
    const D3DVIEWPORT8 view{10, 20, 100, 80, 0.0f, 1.0f};
    ASSERT_EQ(device_->SetViewport(&view), S_OK);

    // Positions are relative to the viewport set above, so halfOpaque's first texel lands on pixel
    // 13,24 (10+3, 20+4), red's on 30,24 and picked's on 50,24.
    const D3DXVECTOR2 halfOpaque(3, 4), red(20, 4), picked(40, 4);
    // Selects texel column 1 only, one pixel wide: the transparent texel on top and the opaque
    // white one below it.
    const RECT secondColumn{1, 0, 2, 2};
    ASSERT_EQ(sprite_->Begin(), S_OK);
    ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, 0, &halfOpaque, 0x80FFFFFF), S_OK);
    ASSERT_EQ(sprite_->Draw(texture, nullptr, nullptr, nullptr, 0, &red, 0xFFFF0000), S_OK);
    ASSERT_EQ(sprite_->Draw(texture, &secondColumn, nullptr, nullptr, 0, &picked, 0xFFFFFFFF),
              S_OK);
    ASSERT_EQ(sprite_->End(), S_OK);

    struct Probe {
        int x, y;
        D3DCOLOR expected;
    };
    // Worked for 13,24: colour alpha 0x80 times texel alpha 0xFF gives 128, so each channel over
    // black scales by 128/255 to 0x10, 0x20, 0x40, and alpha is 128·128/255 + 255·127/255 = 64 +
    // 127 = 0xBF.
    const Probe probes[] = {
        // Texel 0xFF204080 at alpha 128 over opaque black: every channel is blended, alpha too.
        {13, 24, 0xBF102040}, {14, 24, 0xFF000000},  // a transparent texel leaves the target
        {13, 25, 0xCF404040},                        // texel alpha 128 x colour alpha 128 = 64
        {14, 25, 0xBF808080}, {12, 24, 0xFF000000}, {15, 24, 0xFF000000}, {13, 23, 0xFF000000},
        {13, 26, 0xFF000000}, {30, 24, 0xFF200000},  // red keeps only the texel's red
        {50, 24, 0xFF000000},  // the source rectangle's first texel is transparent
        {50, 25, 0xFFFFFFFF}, {51, 24, 0xFF000000},
    };
    for (const Probe& p : probes) EXPECT_EQ(pixelAt(p.x, p.y), p.expected) << p.x << "," << p.y;
}

TEST_F(SpriteTest, ScaledSpriteFiltersLinearlyAndClampsAtItsEdges) {
    IDirect3DTexture8* texture = makeTexture(2, 1, {0xFF000000, 0xFFFFFFFF});
    clearTo(0xFF0000FF);
    const D3DXVECTOR2 scale(2, 3), at(10, 10);
    // The 2×1 texture scaled by 2,3 covers pixels 10..13 across and 10..12 down; this Draw is made
    // without Begin and is still expected to succeed.
    ASSERT_EQ(sprite_->Draw(texture, nullptr, &scale, nullptr, 0, &at, 0xFFFFFFFF), S_OK);
    // Pixel centres at texel positions -0.25, 0.25, 0.75, 1.25.
    const int expectedGrey[4] = {0, 64, 191, 255};
    for (int y = 10; y < 13; ++y) {
        for (int i = 0; i < 4; ++i) {
            const std::uint32_t pixel = pixelAt(10 + i, y);
            EXPECT_NEAR(static_cast<int>(pixel & 0xFF), expectedGrey[i], 1) << i;
            // Green equal to blue keeps the black-to-white blend grey, so only blue is compared
            // with the expected values.
            EXPECT_EQ(pixel >> 8 & 0xFF, pixel & 0xFF);
        }
    }
    // One pixel beyond the 4×3 area on each side keeps the clear colour.
    for (const auto& [x, y] : {std::pair{9, 10}, {14, 10}, {10, 9}, {10, 13}}) {
        EXPECT_EQ(pixelAt(x, y), 0xFF0000FFu) << x << "," << y;
    }
    const D3DXVECTOR2 centre(1, 1);
    // A non-zero rotation is refused, as are a source rectangle wider than the texture and a null
    // texture.
    EXPECT_EQ(sprite_->Draw(texture, nullptr, nullptr, &centre, 0.5f, &at, 0xFFFFFFFF),
              D3DERR_INVALIDCALL);
    const RECT outside{0, 0, 3, 1};
    EXPECT_EQ(sprite_->Draw(texture, &outside, nullptr, nullptr, 0, &at, 0xFFFFFFFF),
              D3DERR_INVALIDCALL);
    EXPECT_EQ(sprite_->Draw(nullptr, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF),
              D3DERR_INVALIDCALL);
}

TEST_F(SpriteTest, EndLeavesTheDeviceDrawingOpaqueWithItsOwnTexture) {
    IDirect3DTexture8* halfTransparent = makeTexture(1, 1, {0x80FFFFFF});
    IDirect3DTexture8* spriteImage = makeTexture(1, 1, {0x80000000});
    ASSERT_EQ(device_->SetVertexShader(D3DFVF_XYZRHW | D3DFVF_TEX1), S_OK);
    ASSERT_EQ(device_->SetTexture(0, halfTransparent), S_OK);
    clearTo(0xFF00FF00);

    // A lost-and-reset cycle before Begin must leave the sprite usable.
    ASSERT_EQ(sprite_->OnLostDevice(), S_OK);
    ASSERT_EQ(sprite_->OnResetDevice(), S_OK);
    ASSERT_EQ(sprite_->Begin(), S_OK);
    // Nested Begin is refused here and a second End below, so the sprite tracks whether it is
    // between the two.
    EXPECT_EQ(sprite_->Begin(), D3DERR_INVALIDCALL);
    const D3DXVECTOR2 at(0, 0);
    // Texel 0x80000000 over green 0xFF00FF00 gives green 255·127/255 = 0x7F and alpha 64 + 127 =
    // 0xBF, the value checked after End.
    ASSERT_EQ(sprite_->Draw(spriteImage, nullptr, nullptr, nullptr, 0, &at, 0xFFFFFFFF), S_OK);
    ASSERT_EQ(sprite_->End(), S_OK);
    EXPECT_EQ(sprite_->End(), D3DERR_INVALIDCALL);
    EXPECT_EQ(pixelAt(0, 0), 0xBF007F00u) << "the sprite blends";

    const TexturedVertex quad[4] = {
        {10, 10, 0, 1, 0, 0}, {14, 10, 0, 1, 1, 0}, {10, 14, 0, 1, 0, 1}, {14, 14, 0, 1, 1, 1}};
    // 24 is the stride of TexturedVertex, matching the vertex shader set before the sprite ran;
    // pixel 11,11 reading the texel 0x80FFFFFF unchanged shows that after End the device draws
    // with its own texture and without blending.
    ASSERT_EQ(device_->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, quad, 24), S_OK);
    EXPECT_EQ(pixelAt(11, 11), 0x80FFFFFFu) << "written, not blended, with the device's texture";
}

}  // namespace
}  // namespace d3d8test
