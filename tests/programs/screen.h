// The programs' windows on the X display, as a player sees them: found by process, shot as
// pixels, and typed into with real key events (xdotool and ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

// One shot of a window: width by height pixels, 0xRRGGBB, row by row.
struct Shot {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels;
    std::uint32_t at(int x, int y) const { return pixels[y * width + x]; }
};

// The X window of the process, once it has one within the limit.
std::optional<std::string> windowOf(pid_t pid, std::chrono::milliseconds limit);
// The window's content, or an empty shot when it cannot be taken.
Shot shoot(const std::string& window);
// Gives the window the keyboard focus and presses and releases the key (an X key name).
void pressKey(const std::string& window, const std::string& key);
// The same, holding the key down for the time.
void holdKey(const std::string& window, const std::string& key, std::chrono::milliseconds time);
// The output of a shell command.
std::string commandOutput(const std::string& command);
