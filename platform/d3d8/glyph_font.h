// Text drawn from glyph bitmaps that FreeType renders once, for the D3DX font.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace fonts {

// 32-bit A8R8G8B8 pixels, `pitch` bytes from one row to the next.
struct PixelSurface {
    void* pixels;
    int pitch;
    int width;
    int height;
};

class GlyphFont {
public:
    // Renders the glyphs of the font file at the given pixel size; throws std::runtime_error
    // with the reason when the file cannot be read as a font.
    GlyphFont(const std::string& path, int pixelSize);

    int lineHeight() const { return lineHeight_; }

    // Blends the text in `colour` (0xAARRGGBB, its alpha scaling the glyphs' coverage) into
    // the surface. (left, top) is the top-left corner of the first line; each '\n' starts
    // another line. The text is neither clipped to a rectangle nor wrapped; only pixels outside
    // the surface are left out. Answers the height of the text.
    int draw(std::string_view text, int left, int top, std::uint32_t colour,
             const PixelSurface& surface) const;

private:
    struct Glyph {
        int left = 0;     // from the pen position to the bitmap's left edge
        int top = 0;      // from the baseline up to the bitmap's top edge
        int advance = 0;  // pen movement, whole pixels
        int width = 0;
        int height = 0;
        std::vector<std::uint8_t> coverage;
    };

    void blend(const Glyph& glyph, std::int64_t x, std::int64_t y, std::uint32_t colour,
               const PixelSurface& surface) const;

    // Indexed by the text's bytes, read as Latin-1.
    std::array<Glyph, 256> glyphs_;
    int lineHeight_ = 0;
    int ascent_ = 0;
};

}  // namespace fonts
