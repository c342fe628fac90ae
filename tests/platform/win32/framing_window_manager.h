// A window manager for tests that frames every window asked to be mapped and maps the window
// inside its frame at once, but the frames only when told: until then each window is mapped and
// yet not viewable, as on a busy X server whose window manager has not yet come to map the frame.
// It does not announce itself (no _NET_SUPPORTING_WM_CHECK), so SDL takes the display for one
// without a window manager. It runs on a thread of its own with a display connection of its own.
#pragma once

#include <X11/Xlib.h>

#include <atomic>
#include <thread>

class FramingWindowManager {
public:
    FramingWindowManager();
    ~FramingWindowManager();
    FramingWindowManager(const FramingWindowManager&) = delete;
    FramingWindowManager& operator=(const FramingWindowManager&) = delete;

    // Whether it manages the display (false without a display or beside another window manager).
    bool running() const { return thread.joinable(); }
    // How many windows it has mapped inside frames so far.
    int framed() const { return framedCount; }
    // Maps the frames, those made so far and those to come.
    void mapFrames() { framesShown = true; }

private:
    void run();

    Display* display = nullptr;
    std::atomic<bool> stopping{false};
    std::atomic<bool> framesShown{false};
    std::atomic<int> framedCount{0};
    std::thread thread;
};
