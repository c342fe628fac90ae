/*
 * Writes whole buffers to disk in binary mode, creating missing parent folders first and
 * truncating any existing file. A failure to open or to close becomes a std::runtime_error naming
 * the path.
 */
#include "byte_writer.h"

#include <filesystem>
#include <fstream>
#include <stdexcept>

namespace assets {

namespace {

std::ofstream openForWriting(const std::string& path) {
    const std::filesystem::path parent = std::filesystem::path(path).parent_path();
    // A bare file name has no parent, so no folder is created for it.
    if (!parent.empty()) std::filesystem::create_directories(parent);
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) throw std::runtime_error("cannot write " + path);
    return out;
}

void finish(std::ofstream& out, const std::string& path) {
    // The check comes after closing, so it also catches errors that only show when buffered bytes
    // are flushed.
    out.close();
    if (!out) throw std::runtime_error("cannot write " + path);
}

}  // namespace

void writeFile(const std::string& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream out = openForWriting(path);
    out.write(reinterpret_cast<const char*>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    finish(out, path);
}

void writeTextFile(const std::string& path, const std::string& text) {
    std::ofstream out = openForWriting(path);
    out.write(text.data(), static_cast<std::streamsize>(text.size()));
    finish(out, path);
}

}  // namespace assets
