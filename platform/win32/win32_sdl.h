// What the other platform modules need of the Windows layer's SDL side: the SDL window behind a
// window handle, the video subsystem, and the SDL events as the message pump takes them.
// The game's code never includes this header.
#pragma once

#include <SDL.h>

#include <functional>

#include "win32.h"

// Starts SDL's video and events subsystems once; they stay up until the process ends, since a
// video driver that is shut down cannot always be started again in the same process. False, with
// the reason as SDL's error, when no video driver can be had: no display answers, and SDL's
// headless drivers (dummy, offscreen) count only when SDL_VIDEODRIVER names one.
bool win32AcquireVideo();

// The SDL window of a window handle, or null.
SDL_Window* win32SdlWindow(HWND hwnd);
// While the window is in full screen, its size messages report this client size (the back
// buffer's, which the desktop shows scaled) instead of the desktop's; zero sizes end that.
void win32SetFullScreenClientSize(HWND hwnd, int width, int height);

// The window handle whose SDL window has this id, or null.
HWND win32WindowFromSdlId(Uint32 windowId);

// Called on the pumping thread for every SDL event, when the message pump takes it from SDL and
// before it becomes a window message (so key state is current even before the message is
// dispatched). Returns an id for win32RemoveEventObserver.
using Win32EventObserver = std::function<void(const SDL_Event&)>;
int win32AddEventObserver(Win32EventObserver observer);
void win32RemoveEventObserver(int id);

// Takes every pending SDL event and turns it into window messages (what PeekMessageA does when
// its queue is empty). For tests and for modules that need events current at once.
void win32PumpEvents();
