#include <gtest/gtest.h>

#include <algorithm>

#include "device_fixture.h"
#include "platform/d3d8/d3dx8.h"
#include "platform/d3d8/font.h"

namespace {

constexpr D3DCOLOR kBlack = 0xFF000000, kWhite = 0xFFFFFFFF;

class FontOnDevice : public d3d8test::DeviceFixture {
protected:
    void SetUp() override {
        DeviceFixture::SetUp();
        ASSERT_EQ(D3DXCreateFont(device_, GetStockObject(DEVICE_DEFAULT_FONT), &font_), S_OK);
        clearTo(kBlack);
    }
    void TearDown() override {
        if (font_) font_->Release();
        DeviceFixture::TearDown();
    }

    // The box around every pixel that is no longer black; empty (right < left) when none.
    RECT inkBox() {
        const std::vector<std::uint32_t> pixels = backBufferPixels();
        RECT box{static_cast<LONG>(kWidth), static_cast<LONG>(kHeight), -1, -1};
        for (LONG y = 0; y < static_cast<LONG>(kHeight); ++y) {
            for (LONG x = 0; x < static_cast<LONG>(kWidth); ++x) {
                if ((pixels[y * kWidth + x] & 0xFFFFFF) == 0) continue;
                box = {std::min(box.left, x), std::min(box.top, y), std::max(box.right, x),
                       std::max(box.bottom, y)};
            }
        }
        return box;
    }

    ID3DXFont* font_ = nullptr;
};

// The frame-rate text: a rectangle of no height, and the text still shows below its top edge,
// beginning at its left edge, in the colour given.
TEST_F(FontOnDevice, UnclippedTextShowsAtTheRectanglesTopLeft) {
    RECT rect{20, 20, 200, 20};
    EXPECT_GT(font_->DrawTextA("60", -1, &rect, DT_NOCLIP, kWhite), 0);
    const RECT box = inkBox();
    EXPECT_GE(box.left, 20);
    EXPECT_LE(box.left, 23);
    EXPECT_GE(box.top, 20);
    EXPECT_LE(box.bottom, 20 + 16);
    EXPECT_LE(box.right, 20 + 2 * 9);
    const std::vector<std::uint32_t> pixels = backBufferPixels();
    EXPECT_NE(std::find(pixels.begin(), pixels.end(), kWhite), pixels.end());
}

// Text wider than the rectangle is not wrapped, and text running off the back buffer is cut
// at its edge.
TEST_F(FontOnDevice, TextIsNeitherWrappedNorWrittenOffTheBackBuffer) {
    RECT narrow{10, 10, 20, 20};
    font_->DrawTextA("Connected and waiting", -1, &narrow, DT_NOCLIP, kWhite);
    const RECT box = inkBox();
    EXPECT_GT(box.right, 100);
    EXPECT_LT(box.bottom, 10 + 16);

    RECT corner{static_cast<LONG>(kWidth) - 10, static_cast<LONG>(kHeight) - 5, 0, 0};
    font_->DrawTextA("Off the edge", -1, &corner, DT_NOCLIP, kWhite);
    EXPECT_EQ(inkBox().right, static_cast<LONG>(kWidth) - 1);
}

TEST_F(FontOnDevice, CountLimitsTheText) {
    RECT rect{10, 10, 10, 10};
    font_->DrawTextA("12", -1, &rect, DT_NOCLIP, kWhite);
    const std::vector<std::uint32_t> whole = backBufferPixels();
    clearTo(kBlack);
    font_->DrawTextA("12345", 2, &rect, DT_NOCLIP, kWhite);
    EXPECT_EQ(backBufferPixels(), whole);
}

using FontFile = d3d8test::DeviceFixture;

TEST_F(FontFile, MissingFontFailsWithTheReason) {
    ::testing::internal::CaptureStderr();
    ID3DXFont* font = nullptr;
    EXPECT_TRUE(FAILED(createFontFromFile(device_, "/nonexistent/font.ttf", 13, &font)));
    EXPECT_EQ(font, nullptr);
    EXPECT_NE(::testing::internal::GetCapturedStderr().find("/nonexistent/font.ttf"),
              std::string::npos);
}

}  // namespace
