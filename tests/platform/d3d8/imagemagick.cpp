/*
 * Lets the decoder tests compare against ImageMagick. It runs ImageMagick's convert and identify
 * through the shell and turns their 8-bit RGBA output into A8R8G8B8 DecodedImage pixels. It can
 * also read a decoding kept in the test data folder, which has a short size header before the same
 * RGBA bytes. ScratchFolder gives each test process its own folder for the files it makes, and
 * sameImage compares two decodings channel by channel within a tolerance.
 */
#include "imagemagick.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>

namespace imaging::test {

namespace {

// The single quotes keep a path with spaces together as one shell word.
std::string shellQuoted(const std::string& text) {
    return "'" + text + "'";
}

// The 16-byte buffer holds "0x", eight hex digits and the terminator, as in 0xFF336699.
std::string hex(std::uint32_t value) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%08X", value);
    return text;
}

// Reads the command's standard output in 64 KiB chunks until fread gives 0. If popen fails, or
// nothing is printed, the result is empty. The exit status is not examined, so callers judge the
// result by its length.
std::string capture(const std::string& command) {
    std::string output;
    FILE* pipe = popen(command.c_str(), "r");
    if (!pipe) return output;
    char buffer[65536];
    std::size_t count;
    while ((count = std::fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
    pclose(pipe);
    return output;
}

// The arguments go in unquoted, so a caller can pass several options at once; only the output path
// is quoted.
bool convert(const std::string& arguments, const std::string& output) {
    return std::system(("convert " + arguments + " " + shellQuoted(output)).c_str()) == 0;
}

// Appends 8-bit R, G, B, A pixels to the image as A8R8G8B8.
void addRgba(DecodedImage& image, const std::uint8_t* rgba, std::size_t size) {
    // Bytes in groups of four become one pixel, and a shorter tail is ignored. For example, R
    // 0x33, G 0x66, B 0x99, A 0xFF gives 0xFF336699.
    for (std::size_t i = 0; i + 3 < size; i += 4)
        image.argb.push_back(std::uint32_t{rgba[i + 3]} << 24 | rgba[i] << 16 | rgba[i + 1] << 8 |
                             rgba[i + 2]);
}

}  // namespace

// The process id in the folder name keeps test processes that run at the same time apart.
ScratchFolder::ScratchFolder()
    : folder_(std::filesystem::temp_directory_path() /
              ("pyrelle-imaging-" + std::to_string(getpid()))) {
    std::filesystem::create_directories(folder_);
}

// Deletes the folder and every file made in it.
ScratchFolder::~ScratchFolder() {
    std::filesystem::remove_all(folder_);
}

std::filesystem::path ScratchFolder::make(const std::string& arguments,
                                          const std::string& target) const {
    // The target is split at its first colon. Given "png24:a.png", the writer is "png24:" and the
    // file is a.png in this folder. With no colon, npos + 1 wraps to 0, so the whole target is the
    // name and the writer is empty.
    const auto colon = target.find(':');
    const auto path = file(target.substr(colon + 1));
    const std::string writer = colon == std::string::npos ? "" : target.substr(0, colon + 1);
    // EXPECT rather than ASSERT, so the path comes back even when convert failed.
    EXPECT_TRUE(convert(arguments, writer + path.string())) << arguments << " " << target;
    return path;
}

DecodedImage referenceDecode(const std::filesystem::path& file) {
    // "[0]" picks the first frame of a file with several images. identify prints the width and
    // height separated by a space.
    const std::string first = shellQuoted(file.string() + "[0]");
    std::istringstream size(capture("identify -format '%w %h' " + first));
    DecodedImage image;
    size >> image.width >> image.height;
    const std::string rgba = capture("convert " + first + " -depth 8 rgba:-");
    // Output whose length is not width × height × 4 bytes is reported, and an empty image is
    // returned.
    if (rgba.size() != std::size_t{image.width} * image.height * 4) {
        ADD_FAILURE() << "ImageMagick could not decode " << file;
        return {};
    }
    addRgba(image, reinterpret_cast<const std::uint8_t*>(rgba.data()), rgba.size());
    return image;
}

std::filesystem::path storedFile(const std::string& name) {
    const char* data = std::getenv("PYRELLE_TEST_DATA");
    EXPECT_NE(data, nullptr) << "PYRELLE_TEST_DATA names the test data folder";
    // Without the variable, the failure is recorded and the path is resolved from the current
    // folder.
    return std::filesystem::path(data ? data : ".") / "images" / name;
}

DecodedImage storedDecode(const std::string& name) {
    // The kept decoding sits beside the image with the extension .rgba. It starts with the width
    // and height as 32-bit little-endian numbers, followed by the RGBA bytes. A missing file reads
    // as no bytes and fails here.
    const std::vector<std::uint8_t> bytes =
        readBytes(storedFile(name).replace_extension(".rgba"));
    DecodedImage image;
    if (bytes.size() < 8) {
        ADD_FAILURE() << "no stored decoding of " << name;
        return image;
    }
    // Reads little-endian, so the bytes 0x20 0x01 0x00 0x00 give 288.
    const auto number = [&](std::size_t at) {
        return std::uint32_t{bytes[at]} | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               std::uint32_t{bytes[at + 3]} << 24;
    };
    image.width = number(0);
    image.height = number(4);
    // The product is taken as std::size_t to match the byte count it is checked against.
    if (bytes.size() != 8 + std::size_t{image.width} * image.height * 4) {
        ADD_FAILURE() << "the stored decoding of " << name << " is not " << image.width << " by "
                      << image.height << " pixels";
        return {};
    }
    addRgba(image, bytes.data() + 8, bytes.size() - 8);
    return image;
}

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes) {
    // The temporary stream writes and closes at the end of the statement.
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

::testing::AssertionResult sameImage(const DecodedImage& actual, const DecodedImage& expected,
                                     int tolerance) {
    // Checking the sizes first keeps the per-pixel loop within both pixel vectors.
    if (actual.width != expected.width || actual.height != expected.height ||
        actual.argb.size() != expected.argb.size()) {
        return ::testing::AssertionFailure()
               << "size " << actual.width << "x" << actual.height << ", expected " << expected.width
               << "x" << expected.height;
    }
    for (std::size_t i = 0; i < actual.argb.size(); ++i) {
        // Shifts of 0, 8, 16 and 24 take blue, green, red and alpha. With a tolerance of 2,
        // 0xFF336699 against 0xFF33669C fails on blue, which differs by 3. The failure reports the
        // pixel as (i % width, i / width).
        for (int shift = 0; shift < 32; shift += 8) {
            const int a = (actual.argb[i] >> shift) & 0xFF, e = (expected.argb[i] >> shift) & 0xFF;
            if (std::abs(a - e) > tolerance) {
                return ::testing::AssertionFailure()
                       << "pixel (" << i % actual.width << ", " << i / actual.width << ") is "
                       << hex(actual.argb[i]) << ", expected " << hex(expected.argb[i]);
            }
        }
    }
    return ::testing::AssertionSuccess();
}

}  // namespace imaging::test
