// Image files made and decoded by ImageMagick, so that the decoders are checked against files and
// pixels that this project did not produce: at test time, or once by tests/data/images/make.py,
// whose files and decodings are kept with the test data.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

#include "platform/d3d8/image_decoder.h"

namespace imaging::test {

// A folder of its own for this test process, removed with the object.
class ScratchFolder {
public:
    ScratchFolder();
    ~ScratchFolder();
    std::filesystem::path file(const std::string& name) const { return folder_ / name; }
    // Makes the file `target` ("name" or "writer:name", as convert takes it) with convert's
    // arguments; answers its path. A failure of ImageMagick fails the test.
    std::filesystem::path make(const std::string& arguments, const std::string& target) const;

private:
    std::filesystem::path folder_;
};

// ImageMagick's own decoding of the file's first image, as 8-bit A8R8G8B8.
DecodedImage referenceDecode(const std::filesystem::path& file);

// A file that tests/data/images/make.py made ("PngRgb.png"), and ImageMagick's decoding of it
// that the script kept beside it.
std::filesystem::path storedFile(const std::string& name);
DecodedImage storedDecode(const std::string& name);

std::vector<std::uint8_t> readBytes(const std::filesystem::path& file);
void writeBytes(const std::filesystem::path& file, const std::vector<std::uint8_t>& bytes);

// Equal sizes, and every channel of every pixel within the tolerance; otherwise names the first
// pixel that differs.
::testing::AssertionResult sameImage(const DecodedImage& actual, const DecodedImage& expected,
                                     int tolerance);

}  // namespace imaging::test
