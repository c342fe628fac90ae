// For fuzz targets whose parser reads a file by its name: the fuzzer's bytes written to a file of
// this process's own, rewritten for every input.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzzing {

// The file's name; the file holds exactly the given bytes.
inline const std::string& writeInputFile(const std::uint8_t* data, std::size_t size) {
    // In memory where the system has a memory file system: twenty times faster than on disk.
    static const std::string path =
        std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
        "/pyrelle-fuzz-input-" + std::to_string(getpid());
    std::FILE* file = std::fopen(path.c_str(), "wb");
    if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
        std::perror(path.c_str());
        __builtin_trap();
    }
    return path;
}

}  // namespace fuzzing
