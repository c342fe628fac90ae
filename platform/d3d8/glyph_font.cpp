/*
 * Loads the font file with FreeType once, at construction, and copies the 8-bit grey coverage of
 * each Latin-1 code from 0x20 to 0xFF (except 0x7F to 0x9F) into a fixed table of 256 glyphs,
 * along with line height and ascent. FreeType is released when the constructor ends, so drawing
 * uses only that table. draw walks the text byte by byte with a 64-bit pen and hands each glyph to
 * blend. blend clips each pixel to the surface and mixes the colour in by coverage scaled by
 * alpha.
 */
#include "glyph_font.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <cstring>
#include <memory>
#include <stdexcept>

namespace fonts {

namespace {

struct LibraryCloser {
    void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceCloser {
    void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// FreeType metrics are 26.6 fixed point; adding half a pixel (32) before the shift rounds to
// nearest, e.g. 1000 becomes 1032 >> 6 = 16 (15.625 rounded).
int roundedPixels(FT_Pos sixtyFourths) {
    return static_cast<int>((sixtyFourths + 32) >> 6);
}

}  // namespace

GlyphFont::GlyphFont(const std::string& path, int pixelSize) {
    FT_Library rawLibrary = nullptr;
    if (FT_Init_FreeType(&rawLibrary) != 0) {
        throw std::runtime_error("FreeType could not be initialised");
    }
    // The face's holder is declared after the library's, so on a throw or at the end of the
    // constructor the face is closed before the library.
    const std::unique_ptr<FT_LibraryRec_, LibraryCloser> library(rawLibrary);
    FT_Face rawFace = nullptr;
    if (FT_New_Face(library.get(), path.c_str(), 0, &rawFace) != 0) {
        throw std::runtime_error("no font could be read from \"" + path + "\"");
    }
    const std::unique_ptr<FT_FaceRec_, FaceCloser> face(rawFace);
    if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(pixelSize)) != 0) {
        throw std::runtime_error("\"" + path + "\" has no size of " + std::to_string(pixelSize) +
                                 " pixels");
    }
    lineHeight_ = roundedPixels(face->size->metrics.height);
    ascent_ = roundedPixels(face->size->metrics.ascender);

    // Control characters draw nothing; the C1 range of Latin-1 has no printable characters.
    for (FT_ULong code = 0x20; code < 0x100; ++code) {
        if ((code >= 0x7F && code < 0xA0) || FT_Load_Char(face.get(), code, FT_LOAD_RENDER) != 0) {
            continue;
        }
        const FT_GlyphSlot slot = face->glyph;
        const FT_Bitmap& bitmap = slot->bitmap;
        // Only 8-bit grey bitmaps are kept; a skipped code keeps its default entry, with zero size
        // and advance, so that byte draws nothing and moves nothing.
        if (bitmap.pixel_mode != FT_PIXEL_MODE_GRAY) continue;
        Glyph& glyph = glyphs_[code];
        glyph.left = slot->bitmap_left;
        glyph.top = slot->bitmap_top;
        glyph.advance = roundedPixels(slot->advance.x);
        glyph.width = static_cast<int>(bitmap.width);
        glyph.height = static_cast<int>(bitmap.rows);
        glyph.coverage.resize(std::size_t{bitmap.width} * bitmap.rows);
        // FreeType rows are pitch bytes apart; they are packed tightly here, width bytes per row,
        // as blend indexes them.
        for (unsigned row = 0; row < bitmap.rows; ++row) {
            std::memcpy(glyph.coverage.data() + std::size_t{row} * bitmap.width,
                        bitmap.buffer + static_cast<std::ptrdiff_t>(row) * bitmap.pitch,
                        bitmap.width);
        }
    }
}

int GlyphFont::draw(std::string_view text, int left, int top, std::uint32_t colour,
                    const PixelSurface& surface) const {
    if (text.empty()) return 0;
    // 64-bit pen positions: no rectangle, however far out, can overflow them.
    std::int64_t x = left, baseline = std::int64_t{top} + ascent_;
    int lines = 1;
    for (const char c : text) {
        if (c == '\n') {
            x = left;
            baseline += lineHeight_;
            ++lines;
            continue;
        }
        const Glyph& glyph = glyphs_[static_cast<unsigned char>(c)];
        blend(glyph, x + glyph.left, baseline - glyph.top, colour, surface);
        x += glyph.advance;
    }
    // The height counts lines, not drawn pixels: "ab\n" answers 2 * lineHeight_.
    return lines * lineHeight_;
}

void GlyphFont::blend(const Glyph& glyph, std::int64_t x, std::int64_t y, std::uint32_t colour,
                      const PixelSurface& surface) const {
    // The colour's top byte scales every coverage value; coverage 128 with alpha 255 gives a =
    // (32640 + 127) / 255 = 128.
    const std::uint32_t alpha = colour >> 24;
    for (int row = 0; row < glyph.height; ++row) {
        const std::int64_t sy = y + row;
        // Rows and columns outside the surface are skipped one by one, so a glyph partly off the
        // edge still draws its visible part.
        if (sy < 0 || sy >= surface.height) continue;
        auto* out = reinterpret_cast<std::uint32_t*>(static_cast<std::uint8_t*>(surface.pixels) +
                                                     sy * surface.pitch);
        for (int column = 0; column < glyph.width; ++column) {
            const std::int64_t sx = x + column;
            if (sx < 0 || sx >= surface.width) continue;
            const std::uint32_t coverage =
                glyph.coverage[static_cast<std::size_t>(row) * glyph.width + column];
            const std::uint32_t a = (coverage * alpha + 127) / 255;
            if (a == 0) continue;
            // Source-alpha blending of all four channels, as the device blends sprites.
            const std::uint32_t dst = out[sx];
            std::uint32_t result = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                const std::uint32_t s = (colour >> shift) & 0xFF, d = (dst >> shift) & 0xFF;
                // Each channel, alpha included, becomes (s * a + d * (255 - a)) rounded over 255;
                // white over black at a = 128 gives 32767 / 255 = 128.
                result |= ((s * a + d * (255 - a) + 127) / 255) << shift;
            }
            out[sx] = result;
        }
    }
}

}  // namespace fonts
