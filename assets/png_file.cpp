/*
 * Encodes an Image as PNG bytes in memory with libpng. encodePng packs the pixels into 8-bit RGBA
 * rows with one row pointer per line. encodeRows then drives libpng, whose write callback appends
 * the output to the caller's vector instead of a file. The libpng structs are created and
 * destroyed in encodePng, outside the setjmp frame, so they are freed whether or not encoding
 * fails.
 */
#include <png.h>

#include <stdexcept>

#include "image_files.h"

namespace assets {

namespace {

// The io pointer is the vector passed to png_set_write_fn, and chunks arrive in order, so the
// vector ends up holding the complete file.
void appendToVector(png_structp png, png_bytep data, png_size_t length) {
    auto* out = static_cast<std::vector<std::uint8_t>*>(png_get_io_ptr(png));
    out->insert(out->end(), data, data + length);
}

void noFlush(png_structp) {}

// libpng reports errors by longjmp, so this frame holds no object with a destructor.
bool encodeRows(png_structp png, png_infop info, png_bytepp rows, png_uint_32 width, png_uint_32 height,
                std::vector<std::uint8_t>* out) {
    // When libpng longjmps on an error, setjmp returns nonzero here and the function reports
    // false.
    if (setjmp(png_jmpbuf(png))) return false;
    png_set_write_fn(png, out, appendToVector, noFlush);
    png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGBA, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_set_filter(png, PNG_FILTER_TYPE_BASE, PNG_FILTER_NONE);
    png_set_compression_level(png, 9);
    png_write_info(png, info);
    png_write_image(png, rows);
    png_write_end(png, info);
    return true;
}

}  // namespace

std::vector<std::uint8_t> encodePng(const Image& image) {
    // libpng takes rows of R, G, B, A bytes.
    const std::size_t rowBytes = static_cast<std::size_t>(image.width()) * 4;
    std::vector<png_byte> pixels(rowBytes * static_cast<std::size_t>(image.height()));
    std::vector<png_bytep> rows(static_cast<std::size_t>(image.height()));
    for (int y = 0; y < image.height(); ++y) {
        png_bytep row = pixels.data() + rowBytes * static_cast<std::size_t>(y);
        rows[static_cast<std::size_t>(y)] = row;
        for (int x = 0; x < image.width(); ++x) {
            const Rgba8 p = image.at(x, y);
            row[x * 4 + 0] = p.r;
            row[x * 4 + 1] = p.g;
            row[x * 4 + 2] = p.b;
            row[x * 4 + 3] = p.a;
        }
    }
    png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!png) throw std::runtime_error("libpng: cannot create a writer");
    png_infop info = png_create_info_struct(png);
    std::vector<std::uint8_t> out;
    const bool ok = info && encodeRows(png, info, rows.data(), static_cast<png_uint_32>(image.width()),
                                       static_cast<png_uint_32>(image.height()), &out);
    // info is null if its creation failed, and then only the writer is released.
    png_destroy_write_struct(&png, info ? &info : nullptr);
    if (!ok) throw std::runtime_error("libpng: cannot encode an image");
    return out;
}

}  // namespace assets
