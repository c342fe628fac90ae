// PNG through libpng: every colour type and bit depth, palette transparency as alpha, 16-bit
// channels scaled to 8 bits.
#include <png.h>

#include <algorithm>
#include <csetjmp>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "image_decoder.h"

namespace imaging {

namespace {

// Deflate never packs more than about 1032 bytes into one. An image whose decoded pixels (four
// bytes each, whatever the file's bit depth) take more than this many times the file's size is
// refused before the pixels are allocated: it is truncated, or it would expand a small file into
// a huge allocation (a one-bit image grows 32-fold on top of deflate's ratio).
constexpr std::uint64_t kMaxDeflateRatio = 1032;
// libpng takes the memory for a chunk's data before it reads it, as large as the chunk says (a
// chunk too large for its own limit is only warned of). No chunk read can be larger than the
// file, and none of libpng's own buffers is larger than a few rows: an allocation above the
// file's size, or above this where the file is smaller, is refused, and the chunk is then cut
// short by the end of the file.
constexpr std::size_t kMinAllocationLimit = std::size_t{1} << 20;

// What libpng's callbacks see. Trivially destructible, since libpng leaves its frames by longjmp.
struct PngSource {
    const std::uint8_t* data;
    std::size_t size;
    std::size_t offset;
    char message[256];
};

png_voidp allocate(png_structp png, png_alloc_size_t size) {
    const auto* source = static_cast<const PngSource*>(png_get_mem_ptr(png));
    if (size > std::max(source->size, kMinAllocationLimit)) return nullptr;
    return std::malloc(size);
}

void release(png_structp, png_voidp pointer) {
    std::free(pointer);
}

void readBytes(png_structp png, png_bytep out, std::size_t count) {
    auto* source = static_cast<PngSource*>(png_get_io_ptr(png));
    if (count > source->size - source->offset) {
        png_error(png, "truncated file");
    }
    std::memcpy(out, source->data + source->offset, count);
    source->offset += count;
}

// Keeps the message and jumps back to the setjmp in readPng (were it to return, libpng would
// print the message before jumping).
[[noreturn]] void recordError(png_structp png, png_const_charp message) {
    auto* source = static_cast<PngSource*>(png_get_error_ptr(png));
    std::snprintf(source->message, sizeof source->message, "%s", message);
    png_longjmp(png, 1);
}

void ignoreWarning(png_structp, png_const_charp) {}

// The one function that libpng's errors jump into. It holds no object with a destructor, so the
// jump skips no C++ clean-up; `rgba` and `rows` belong to the caller.
bool readPng(png_structp png, png_infop info, std::vector<std::uint8_t>& rgba,
             std::vector<png_bytep>& rows, png_uint_32& width, png_uint_32& height) {
    if (setjmp(png_jmpbuf(png))) {
        return false;
    }
    png_read_info(png, info);
    width = png_get_image_width(png, info);
    height = png_get_image_height(png, info);
    // No libpng frame is below this one, so the refusal may leave as an exception.
    checkImageSize(width, height);
    const auto* source = static_cast<const PngSource*>(png_get_io_ptr(png));
    if (std::uint64_t{width} * height * 4 > kMaxDeflateRatio * source->size) {
        png_error(png, "file too short for its image size");
    }
    png_set_expand(png);
    png_set_scale_16(png);
    png_set_gray_to_rgb(png);
    png_set_filler(png, 0xFF, PNG_FILLER_AFTER);
    png_set_interlace_handling(png);
    png_read_update_info(png, info);

    rgba.resize(std::size_t{width} * height * 4);
    rows.resize(height);
    for (png_uint_32 y = 0; y < height; ++y) {
        rows[y] = rgba.data() + std::size_t{y} * width * 4;
    }
    png_read_image(png, rows.data());
    png_read_end(png, nullptr);
    return true;
}

// Owns libpng's structures; destroyed in decodePng's frame, which no jump of libpng skips.
struct PngReader {
    png_structp png = nullptr;
    png_infop info = nullptr;
    ~PngReader() { png_destroy_read_struct(&png, &info, nullptr); }
};

}  // namespace

DecodedImage decodePng(std::span<const std::uint8_t> bytes) {
    PngSource source{bytes.data(), bytes.size(), 0, ""};
    PngReader reader;
    reader.png = png_create_read_struct_2(PNG_LIBPNG_VER_STRING, &source, recordError,
                                          ignoreWarning, &source, allocate, release);
    reader.info = reader.png ? png_create_info_struct(reader.png) : nullptr;
    if (!reader.info) {
        throw ImageDecodeError("out of memory");
    }
    png_set_read_fn(reader.png, &source, readBytes);

    std::vector<std::uint8_t> rgba;
    std::vector<png_bytep> rows;
    png_uint_32 width = 0, height = 0;
    if (!readPng(reader.png, reader.info, rgba, rows, width, height)) {
        throw ImageDecodeError(source.message);
    }

    DecodedImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint8_t* p = rgba.data() + i * 4;
        image.argb[i] = static_cast<std::uint32_t>(p[3]) << 24 | p[0] << 16 | p[1] << 8 | p[2];
    }
    return image;
}

}  // namespace imaging
