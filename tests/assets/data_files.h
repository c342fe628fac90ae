// Access to the generated data tree for the tests: paths, whole-file reads, little-endian fields.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace assets_test {

// The run directory that the build generated the data into.
std::string runDir();
std::string runPath(const std::string& relative);

bool fileExists(const std::string& path);
std::vector<std::uint8_t> readBytes(const std::string& path);
std::string readText(const std::string& path);

std::uint16_t u16At(const std::vector<std::uint8_t>& b, std::size_t offset);
std::uint32_t u32At(const std::vector<std::uint8_t>& b, std::size_t offset);
std::string tagAt(const std::vector<std::uint8_t>& b, std::size_t offset, std::size_t length = 4);

}  // namespace assets_test
