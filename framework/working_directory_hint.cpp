/*
 * Builds the text that file failure messages append: the reason a file could not be opened, and
 * the working directory that relative paths resolve against.
 */
#include "working_directory_hint.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>

std::string workingDirectoryHint(const char* path) {
    char folder[4096];
    // An absolute path, or a failing getcwd, gives no hint.
    if (path[0] == '/' || getcwd(folder, sizeof folder) == nullptr) return "";
    return std::string(" (the game's data is looked up in the working directory \"") + folder +
           "\")";
}

std::string cannotBeOpened(const char* path) {
    // errno is read first, before getcwd can change it.
    const std::string reason = std::string("cannot be opened: ") + std::strerror(errno);
    return reason + workingDirectoryHint(path);
}
