// The one top-level window in which the game runs: its class, its handles, and the switch between
// window and full screen.
#pragma once

#include "platform/win32/win32.h"

class GameWindow {
public:
    GameWindow();

    // The window class with windowProc, the system's icons and arrow cursor and a dark grey
    // background.
    ATOM registerClass(HINSTANCE hinstance, const char* className);
    // A window whose client area is clientWidth by clientHeight, at the screen's origin. False
    // when no window results.
    bool create(HINSTANCE hinstance, int nCmdShow, const char* className, const char* title);

    HWND& getHwnd();
    HINSTANCE& getHInstance();
    void setWindowed(int windowed);
    int isWindowed();

    // Resets the device for the other mode; in a window again, the window returns to the place and
    // size it had before full screen. True when the switch failed.
    bool toggleFullscreen();

private:
    RECT savedRect;
    int windowed;
    HWND hwnd;
    HINSTANCE hinstance;
};
