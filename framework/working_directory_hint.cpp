#include "working_directory_hint.h"

#include <unistd.h>

std::string workingDirectoryHint(const char* path) {
    char folder[4096];
    if (path[0] == '/' || getcwd(folder, sizeof folder) == nullptr) return "";
    return std::string(" (the game's data is looked up in the working directory \"") + folder +
           "\")";
}
