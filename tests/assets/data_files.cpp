/*
 * Helpers shared by the asset tests. runDir and runPath resolve paths under the folder named by
 * the PYRELLE_RUN_DIR environment variable. readBytes and readText load a whole file. u16At, u32At
 * and tagAt read little-endian numbers and fixed-length tags from the loaded bytes, and throw
 * rather than read past the end.
 */
#include "data_files.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <stdexcept>

namespace assets_test {

std::string runDir() {
    const char* dir = std::getenv("PYRELLE_RUN_DIR");
    // Throws instead of building a std::string from a null pointer.
    if (!dir) throw std::runtime_error("PYRELLE_RUN_DIR is not set");
    return dir;
}

std::string runPath(const std::string& relative) { return runDir() + "/" + relative; }

bool fileExists(const std::string& path) { return std::filesystem::is_regular_file(path); }

std::vector<std::uint8_t> readBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    // The stream iterators copy every byte up to end of file, and binary mode keeps line ends as
    // they are.
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

std::string readText(const std::string& path) {
    const auto bytes = readBytes(path);
    return {bytes.begin(), bytes.end()};
}

std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t o) {
    if (o + 2 > b.size()) throw std::out_of_range("read past the end of the file");
    // Byte o is the low half, so the bytes {0x34, 0x12} give 0x1234.
    return static_cast<std::uint16_t>(b[o] | (b[o + 1] << 8));
}

std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t o) {
    // Built from two 16-bit reads, so the bounds check in u16At also guards all four bytes.
    return u16At(b, o) | (static_cast<std::uint32_t>(u16At(b, o + 2)) << 16);
}

std::string tagAt(const std::vector<std::uint8_t>& b, std::size_t o, std::size_t length) {
    if (o + length > b.size()) throw std::out_of_range("read past the end of the file");
    return {b.begin() + static_cast<std::ptrdiff_t>(o), b.begin() + static_cast<std::ptrdiff_t>(o + length)};
}

}  // namespace assets_test
