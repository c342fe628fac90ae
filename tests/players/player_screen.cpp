#include "player_screen.h"

#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <sstream>
#include <thread>

std::string keepShot(const std::string& window, const std::string& name) {
    const std::string path = (std::filesystem::current_path() / (name + ".png")).string();
    commandOutput("timeout 20 import -window " + window + " '" + path + "' 2>/dev/null");
    std::cout << "screen shot: " << path << std::endl;
    return path;
}

int suitColoursShown(const Shot& shot) {
    int pixels[3] = {};
    for (int y = 120; y < shot.height; ++y)
        for (int x = 0; x < shot.width; ++x) {
            const std::uint32_t colour = shot.at(x, y);
            const int channels[3] = {static_cast<int>(colour >> 16),
                                     static_cast<int>(colour >> 8 & 0xFF),
                                     static_cast<int>(colour & 0xFF)};
            for (int pure = 0; pure < 3; ++pure)
                if (channels[pure] > 120 && channels[(pure + 1) % 3] < 30 &&
                    channels[(pure + 2) % 3] < 30)
                    ++pixels[pure];
        }
    // A figure shows a few hundred pixels of its suit.
    return static_cast<int>(
        std::count_if(std::begin(pixels), std::end(pixels), [](int count) { return count > 150; }));
}

std::string geometryOf(const std::string& window) {
    std::istringstream out(
        commandOutput("xdotool getwindowgeometry --shell " + window + " 2>/dev/null"));
    std::string line, x, y, width, height;
    while (std::getline(out, line)) {
        const auto equals = line.find('=');
        if (equals == std::string::npos) continue;
        const std::string key = line.substr(0, equals), value = line.substr(equals + 1);
        if (key == "X") x = value;
        if (key == "Y") y = value;
        if (key == "WIDTH") width = value;
        if (key == "HEIGHT") height = value;
    }
    if (height.empty()) return "";
    return x + "," + y + " " + width + "x" + height;
}

std::string displaySize() {
    std::string size = commandOutput("xdotool getdisplaygeometry 2>/dev/null");
    while (!size.empty() && size.back() == '\n') size.pop_back();
    const auto space = size.find(' ');
    if (space != std::string::npos) size[space] = 'x';
    return size;
}

namespace {

// Whether a window manager has announced itself on the display (the EWMH check window on the
// root window), as SDL looks for one when a program starts its video.
bool windowManagerAnnounced() {
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) return false;
    const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", False);
    Atom type = 0;
    int format = 0;
    unsigned long items = 0, after = 0;
    unsigned char* value = nullptr;
    const bool announced =
        XGetWindowProperty(display, DefaultRootWindow(display), check, 0, 1, False, XA_WINDOW,
                           &type, &format, &items, &after, &value) == Success &&
        items == 1;
    if (value != nullptr) XFree(value);
    XCloseDisplay(display);
    return announced;
}

}  // namespace

WindowManager::WindowManager() {
    if (commandOutput("command -v evilwm").empty()) return;
    pid = fork();
    if (pid == 0) {
        // Its one built-in X font, and no border that would move the windows it frames.
        execlp("evilwm", "evilwm", "-fn", "cursor", "-bw", "0", static_cast<char*>(nullptr));
        _exit(127);
    }
    // It takes the display before the first program starts: SDL looks for a window manager's
    // announcement when a program starts its video, and one that starts before it takes the
    // display for one without a window manager.
    waitFor(windowManagerAnnounced, std::chrono::seconds(60));
}

WindowManager::~WindowManager() {
    if (pid <= 0) return;
    kill(pid, SIGTERM);
    waitpid(pid, nullptr, 0);
}

std::optional<long> residentKiB(pid_t pid) {
    std::ifstream status("/proc/" + std::to_string(pid) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
    return std::nullopt;
}

bool waitFor(const std::function<bool()>& condition, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    do {
        if (condition()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    } while (std::chrono::steady_clock::now() < deadline);
    return false;
}

void killRemaining(const std::vector<ProgramRun>& runs) {
    for (const ProgramRun& run : runs)
        if (waitpid(run.pid, nullptr, WNOHANG) == 0) {
            kill(run.pid, SIGKILL);
            waitpid(run.pid, nullptr, 0);
        }
}
