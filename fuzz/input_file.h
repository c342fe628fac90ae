// For fuzz targets whose parser reads a file by its name: the fuzzer's bytes written to a file of
// this process's own, rewritten for every input and removed when the process ends normally.
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <string>

namespace fuzzing {

class InputFile {
public:
    // In memory where the system has a memory file system: twenty times faster than on disk.
    InputFile()
        : path_(std::string(std::filesystem::is_directory("/dev/shm") ? "/dev/shm" : "/tmp") +
                "/pyrelle-fuzz-input-" + std::to_string(getpid())) {}
    InputFile(const InputFile&) = delete;
    InputFile& operator=(const InputFile&) = delete;
    ~InputFile() { std::remove(path_.c_str()); }

    // The file's name; the file holds exactly the given bytes.
    const std::string& write(const std::uint8_t* data, std::size_t size) const {
        std::FILE* file = std::fopen(path_.c_str(), "wb");
        if (file == nullptr || std::fwrite(data, 1, size, file) != size || std::fclose(file) != 0) {
            std::perror(path_.c_str());
            __builtin_trap();
        }
        return path_;
    }

private:
    std::string path_;
};

// The file's name; the file holds exactly the given bytes.
inline const std::string& writeInputFile(const std::uint8_t* data, std::size_t size) {
    static const InputFile file;
    return file.write(data, size);
}

}  // namespace fuzzing
