// JPEG through libjpeg: greyscale and colour, baseline and progressive.
#include <cstdio>
// jpeglib.h needs size_t and FILE declared before it.
#include <jerror.h>
#include <jpeglib.h>

#include <csetjmp>

#include "image_decoder.h"

namespace imaging {

namespace {

// libjpeg's own working memory (whole-image buffers of progressive files) is capped as well.
constexpr long kMaxDecoderMemory = 512L << 20;

// libjpeg's error manager with the jump target of jpegError. Trivially destructible, since
// libjpeg leaves its frames by longjmp.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
    char message[JMSG_LENGTH_MAX];
};

[[noreturn]] void jpegError(j_common_ptr info) {
    auto* errors = reinterpret_cast<JpegErrors*>(info->err);
    info->err->format_message(info, errors->message);
    std::longjmp(errors->jump, 1);
}

// A warning that scan data is missing is an error: libjpeg would pad the missing rows, so that a
// few bytes could declare a huge image and still decode. Other warnings (for example about
// extraneous bytes) leave the image readable and are not printed, nor are trace messages.
void jpegMessage(j_common_ptr info, int level) {
    const int code = info->err->msg_code;
    if (level < 0 && (code == JWRN_HIT_MARKER || code == JWRN_JPEG_EOF)) {
        jpegError(info);
    }
}

// The source is the whole file in memory. Running out of it is an error: libjpeg's own memory
// source would pad a truncated file with an end marker and answer a partly grey image.
void initSource(j_decompress_ptr) {}
void termSource(j_decompress_ptr) {}
boolean fillInput(j_decompress_ptr info) {
    ERREXIT(info, JERR_INPUT_EOF);
    return FALSE;
}
void skipInput(j_decompress_ptr info, long count) {
    if (count <= 0) return;
    if (static_cast<unsigned long>(count) > info->src->bytes_in_buffer) {
        ERREXIT(info, JERR_INPUT_EOF);
    }
    info->src->next_input_byte += count;
    info->src->bytes_in_buffer -= static_cast<std::size_t>(count);
}

// The one function that libjpeg's errors jump into. It holds no object with a destructor, so the
// jump skips no C++ clean-up; `rgb` belongs to the caller.
bool readJpeg(jpeg_decompress_struct& info, JpegErrors& errors, jpeg_source_mgr& source,
              std::vector<std::uint8_t>& rgb) {
    if (setjmp(errors.jump)) {
        return false;
    }
    jpeg_create_decompress(&info);
    info.src = &source;
    info.mem->max_memory_to_use = kMaxDecoderMemory;
    jpeg_read_header(&info, TRUE);
    // No libjpeg frame is below this one, so the refusal may leave as an exception.
    checkImageSize(info.image_width, info.image_height);
    info.out_color_space = JCS_RGB;
    jpeg_start_decompress(&info);
    const std::size_t rowBytes = std::size_t{info.output_width} * 3;
    // Rows are appended as they are decoded, so a truncated file fails before the whole image
    // is allocated.
    while (info.output_scanline < info.output_height) {
        rgb.resize(rgb.size() + rowBytes);
        JSAMPROW row = rgb.data() + rgb.size() - rowBytes;
        jpeg_read_scanlines(&info, &row, 1);
    }
    jpeg_finish_decompress(&info);
    return true;
}

// Owns libjpeg's state; destroyed in decodeJpeg's frame, which no jump of libjpeg skips.
struct JpegReader {
    jpeg_decompress_struct info{};
    JpegErrors errors{};
    jpeg_source_mgr source{};
    ~JpegReader() { jpeg_destroy_decompress(&info); }
};

}  // namespace

DecodedImage decodeJpeg(std::span<const std::uint8_t> bytes) {
    JpegReader reader;
    reader.info.err = jpeg_std_error(&reader.errors.manager);
    reader.errors.manager.error_exit = jpegError;
    reader.errors.manager.emit_message = jpegMessage;
    reader.source.next_input_byte = bytes.data();
    reader.source.bytes_in_buffer = bytes.size();
    reader.source.init_source = initSource;
    reader.source.fill_input_buffer = fillInput;
    reader.source.skip_input_data = skipInput;
    reader.source.resync_to_restart = jpeg_resync_to_restart;
    reader.source.term_source = termSource;

    std::vector<std::uint8_t> rgb;
    if (!readJpeg(reader.info, reader.errors, reader.source, rgb)) {
        throw ImageDecodeError(reader.errors.message);
    }

    const std::uint32_t width = reader.info.output_width, height = reader.info.output_height;
    DecodedImage image{width, height, std::vector<std::uint32_t>(std::size_t{width} * height)};
    for (std::size_t i = 0; i < image.argb.size(); ++i) {
        const std::uint8_t* p = rgb.data() + i * 3;
        image.argb[i] = 0xFF000000u | p[0] << 16 | p[1] << 8 | p[2];
    }
    return image;
}

}  // namespace imaging
