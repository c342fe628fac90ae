// The window objects behind HWND, shared by the window functions and the message queue.
#pragma once

#include <SDL.h>

#include <string>
#include <thread>
#include <vector>

#include "win32.h"

struct Win32Window {
    SDL_Window* sdl = nullptr;
    WNDPROC procedure = nullptr;
    DWORD style = 0;
    std::thread::id thread;  // the thread that created the window and pumps its messages
    // In full screen: the client size that the window's messages report (zero: the real size).
    int fullScreenWidth = 0;
    int fullScreenHeight = 0;
};

struct Win32DC {};

namespace win32 {

// Every live window, by SDL window id; null when none has it.
HWND findWindow(Uint32 sdlWindowId);
bool isWindow(HWND hwnd);
std::vector<HWND> liveWindows();

// Whether the SDL video driver shows nothing to anyone (dummy, offscreen): SDL falls back to
// these when no display answers.
bool isHeadlessDriver(const char* driver);

// The window frame that a style adds around the client area.
RECT frameOf(DWORD style);

// Queues a message for the pumping thread (input, posted and quit messages).
void postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);

// Turns one SDL event into window messages.
void translateEvent(const SDL_Event& event);

}  // namespace win32
