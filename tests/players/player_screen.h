// What a player sees and what a machine spends, beyond the shared screen helpers: waiting for a
// state, shots kept as
// PNG files, the colours of the two figures, the window's place and size, a window manager for
// full screen, and a process's resident memory.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "tests/programs/program_process.h"
#include "tests/programs/screen.h"

// Writes the window's content (the whole display for "root") to "<name>.png" in the working
// directory, prints the file's path and answers it.
std::string keepShot(const std::string& window, const std::string& name);

// The number of figures' suits of different colours in sight below the status panels: a suit is
// pure red, green or blue, where the map's grass mixes its channels and the background is a dark
// red.
int suitColoursShown(const Shot& shot);

// The window's place on the display and its size, as "x,y wxh", or "" when it cannot be read.
std::string geometryOf(const std::string& window);
// The display's size as "wxh".
std::string displaySize();

// A small window manager on the display, so that full screen can be asked of it; ends with the
// object. Not running when none is installed.
class WindowManager {
public:
    WindowManager();
    ~WindowManager();
    WindowManager(const WindowManager&) = delete;
    WindowManager& operator=(const WindowManager&) = delete;
    bool running() const { return pid > 0; }

private:
    pid_t pid = -1;
};

// The process's resident set in KiB, from /proc, or nullopt when it has ended.
std::optional<long> residentKiB(pid_t pid);

// Polls the condition every 200 ms until it holds or the limit has passed.
bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit);
// Kills the programs that are still running, and reaps them.
void killRemaining(const std::vector<ProgramRun>& runs);
