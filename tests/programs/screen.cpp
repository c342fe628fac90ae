#include "screen.h"

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <thread>

std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[4096];
        std::size_t count;
        while ((count = fread(buffer, 1, sizeof buffer, pipe)) > 0) output.append(buffer, count);
        pclose(pipe);
    }
    return output;
}

std::optional<std::string> windowOf(pid_t pid, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        std::istringstream found(
            commandOutput("xdotool search --pid " + std::to_string(pid) + " 2>/dev/null"));
        std::string window;
        if (found >> window) return window;
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    return std::nullopt;
}

Shot shoot(const std::string& window) {
    // A binary PPM with one byte per channel: "P6 width height 255" and the RGB triples.
    // Another window over it would leave its covered part black: it is raised first, and the
    // game draws it anew in its next frame.
    // Each X command has a time limit: one whose window has just gone would otherwise wait on.
    commandOutput("timeout 20 xdotool windowraise " + window + " sleep 0.1 2>/dev/null");
    const std::string ppm =
        commandOutput("timeout 20 import -window " + window + " -depth 8 ppm:- 2>/dev/null");
    std::istringstream header(ppm);
    std::string magic;
    int width = 0, height = 0, maxValue = 0;
    header >> magic >> width >> height >> maxValue;
    if (magic != "P6" || maxValue != 255 || width <= 0 || height <= 0) return {};
    const auto start = static_cast<std::size_t>(header.tellg()) + 1;
    if (ppm.size() < start + static_cast<std::size_t>(width) * height * 3) return {};
    Shot shot{width, height, {}};
    shot.pixels.reserve(static_cast<std::size_t>(width) * height);
    for (std::size_t i = start; i + 2 < ppm.size(); i += 3) {
        const auto channel = [&](std::size_t at) { return static_cast<std::uint8_t>(ppm[at]); };
        shot.pixels.push_back(channel(i) << 16 | channel(i + 1) << 8 | channel(i + 2));
    }
    return shot;
}

void pressKey(const std::string& window, const std::string& key) {
    // Held for a while, so that the game's fixed steps see it down (under the X server's
    // auto-repeat delay, so that it is one press).
    holdKey(window, key, std::chrono::milliseconds(400));
}

namespace {

// The game takes the keyboard back in its next pass after the focus comes: a key pressed at once
// would go unseen.
const char* const settleAfterFocus = " sleep 0.5";

}  // namespace

void holdKey(const std::string& window, const std::string& key, std::chrono::milliseconds time) {
    const double seconds = static_cast<double>(time.count()) / 1000.0;
    commandOutput("timeout " + std::to_string(seconds + 20.0) + " xdotool windowfocus --sync " +
                  window + settleAfterFocus + " keydown " + key + " sleep " +
                  std::to_string(seconds) + " keyup " + key + " 2>/dev/null");
}

bool holdKeyUntil(const std::string& window, const std::string& key,
                  const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    commandOutput("timeout 20 xdotool windowfocus --sync " + window + settleAfterFocus +
                  " keydown " + key + " 2>/dev/null");
    const auto deadline = std::chrono::steady_clock::now() + limit;
    bool held = condition();
    while (!held && std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
        held = condition();
    }
    // The key goes up wherever the focus is: a key left down would walk on in the next steps.
    commandOutput("timeout 20 xdotool keyup " + key + " 2>/dev/null");
    return held;
}

bool pressKeyUntil(const std::string& window, const std::string& key,
                   const std::function<bool()>& condition, std::chrono::milliseconds limit,
                   std::chrono::milliseconds lookAfterEach) {
    using namespace std::chrono_literals;
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        pressKey(window, key);
        const auto lookUntil = std::min(deadline, std::chrono::steady_clock::now() + lookAfterEach);
        do {
            if (condition()) return true;
            std::this_thread::sleep_for(100ms);
        } while (std::chrono::steady_clock::now() < lookUntil);
    } while (std::chrono::steady_clock::now() < deadline);
    return condition();
}

std::optional<int> quitWithEscape(const std::string& window, const ProgramRun& run,
                                  std::chrono::milliseconds limit) {
    holdKeyUntil(
        window, "Escape", [&] { return hasEnded(run); }, limit);
    return waitForExit(run, std::chrono::seconds(5));
}
