// The X errors that a program outlives. Xlib's default handler ends the process at any error.
// Where SDL sees no window manager, showing a window asks the server for the keyboard focus, and
// the server refuses it (BadMatch) when the window is not viewable at that moment: mapped inside
// the frame of a window manager that has not yet mapped the frame (one that started after the
// program, or that a busy machine holds up). The focus then comes from the window manager or the
// player's click; the program goes on. Every other error goes to the handler that was there.
#include "x11_errors.h"

#include <X11/Xlib.h>
#include <X11/Xproto.h>

namespace {

XErrorHandler previousHandler = nullptr;

int handleError(Display* display, XErrorEvent* error) {
    if (error->request_code == X_SetInputFocus && error->error_code == BadMatch) return 0;
    return previousHandler != nullptr ? previousHandler(display, error) : 0;
}

}  // namespace

void win32::outliveRefusedFocus() {
    const XErrorHandler previous = XSetErrorHandler(handleError);
    if (previous != handleError) previousHandler = previous;
}
