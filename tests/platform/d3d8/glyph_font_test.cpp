/*
 * Tests GlyphFont drawing into a PixelSurface with a font file read from disk. Text blends in its
 * colour, so an alpha of 0x80 on black leaves half-bright channels. draw returns the height of the
 * lines it covered, and a new line moves down one line height. Nothing lands outside the surface,
 * even when the text starts far off it. A missing file throws an error that names its path.
 */
#include "platform/d3d8/glyph_font.h"

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <algorithm>

namespace fonts {
namespace {

const char* const kFontPath = "/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf";

// A surface inside a larger buffer: the rows are longer than the surface is wide and there are
// rows below it, all holding a marker that drawing must never change.
class Canvas {
public:
    // Rows are 48 pixels apart but only 40 belong to the surface, and 4 rows lie below its 20, so
    // any write past the right or bottom edge lands on a marked pixel.
    static constexpr int kWidth = 40, kHeight = 20, kStride = 48, kRows = 24;
    static constexpr std::uint32_t kMarker = 0x5A5A5A5A;

    Canvas() : buffer_(kStride * kRows, kMarker) {
        for (int y = 0; y < kHeight; ++y) std::fill_n(&buffer_[y * kStride], kWidth, 0xFF000000u);
    }
    // The pitch is in bytes, 4 per pixel.
    PixelSurface surface() { return {buffer_.data(), kStride * 4, kWidth, kHeight}; }
    std::uint32_t at(int x, int y) const { return buffer_[y * kStride + x]; }

    bool outsideUntouched() const {
        for (int y = 0; y < kRows; ++y) {
            for (int x = 0; x < kStride; ++x) {
                if ((x >= kWidth || y >= kHeight) && at(x, y) != kMarker) return false;
            }
        }
        return true;
    }
    // The largest value of one channel (shift 16 red, 0 blue) inside the surface.
    std::uint32_t brightest(int shift) const {
        std::uint32_t best = 0;
        for (int y = 0; y < kHeight; ++y) {
            for (int x = 0; x < kWidth; ++x) best = std::max(best, (at(x, y) >> shift) & 0xFF);
        }
        return best;
    }

private:
    std::vector<std::uint32_t> buffer_;
};

TEST(GlyphFont, BlendsTextInItsColour) {
    const GlyphFont font(kFontPath, 13);
    const struct {
        std::uint32_t colour;
        std::uint32_t red, blue;  // the brightest red and blue that the text leaves
    } cases[] = {{0xFFFFFFFF, 0xFF, 0xFF}, {0xFFFF0000, 0xFF, 0}, {0x80FF00FF, 0x80, 0x80}};
    for (const auto& c : cases) {
        Canvas canvas;
        EXPECT_EQ(font.draw("|H|", 2, 2, c.colour, canvas.surface()), font.lineHeight());
        EXPECT_EQ(canvas.brightest(16), c.red) << std::hex << c.colour;
        EXPECT_EQ(canvas.brightest(0), c.blue) << std::hex << c.colour;
    }
}

TEST(GlyphFont, NeverWritesOutsideTheSurface) {
    const GlyphFont font(kFontPath, 13);
    const struct {
        int left, top;
    } places[] = {{-6, -8}, {30, 12}, {38, -3}, {-3, 15}, {-2000000000, 2000000000}};
    for (const auto& place : places) {
        Canvas canvas;
        font.draw("WWWWWW\nWWWWWW", place.left, place.top, 0xFFFFFFFF, canvas.surface());
        EXPECT_TRUE(canvas.outsideUntouched()) << place.left << ", " << place.top;
    }
}

TEST(GlyphFont, NewLineStartsALowerLine) {
    const GlyphFont font(kFontPath, 13);
    Canvas canvas;
    // The empty first line still counts, so two line heights come back and the first line's rows
    // stay black.
    EXPECT_EQ(font.draw("\nH", 0, 0, 0xFFFFFFFF, canvas.surface()), 2 * font.lineHeight());
    for (int y = 0; y < font.lineHeight(); ++y) {
        for (int x = 0; x < Canvas::kWidth; ++x) ASSERT_EQ(canvas.at(x, y), 0xFF000000u);
    }
    EXPECT_EQ(canvas.brightest(16), 0xFFu);
}

TEST(GlyphFont, MissingFileIsReported) {
    EXPECT_THAT([] { GlyphFont("/nonexistent/font.ttf", 13); },
                ::testing::ThrowsMessage<std::runtime_error>(
                    ::testing::HasSubstr("/nonexistent/font.ttf")));
}

}  // namespace
}  // namespace fonts
