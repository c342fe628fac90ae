// The programs' windows on the X display, as a player sees them: found by process, shot as
// pixels, and typed into with real key events (xdotool and ImageMagick's import).
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "program_process.h"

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
// The same, holding the key down until the condition holds (looked at every tenth of a second)
// or the limit has passed, and releasing it at once; answers whether the condition held. A hold
// whose outcome matters waits for that outcome: a busy program runs few fixed steps in a time.
bool holdKeyUntil(const std::string& window, const std::string& key,
                  const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Presses the key (as pressKey) until the condition holds, looking for it for a while after each
// press (five seconds unless said), within the limit; answers whether it held. For keys whose
// press a busy program may miss, where a press shorter than one of its passes goes unseen; a key
// whose outcome takes time to show (a bomb's flight) looks for it long enough that a press that
// acted is not pressed again.
bool pressKeyUntil(const std::string& window, const std::string& key,
                   const std::function<bool()>& condition, std::chrono::milliseconds limit,
                   std::chrono::milliseconds lookAfterEach = std::chrono::seconds(5));
// Holds Escape on the program's window until the program ends (a press shorter than a busy
// program's frame goes unseen), and answers its exit code, or nullopt when it runs on past the
// limit (it is then killed).
std::optional<int> quitWithEscape(const std::string& window, const ProgramRun& run,
                                  std::chrono::milliseconds limit);
// The output of a shell command.
std::string commandOutput(const std::string& command);
