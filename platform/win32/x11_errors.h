// The X errors that the window layer outlives; kept apart from the layer's Windows names, which
// clash with Xlib's.
#pragma once

namespace win32 {

// Lets the process live on when the X server refuses a window the keyboard focus; called once
// SDL's X11 video driver has started (SDL sets its own handler then, which this one passes
// every other error on to).
void outliveRefusedFocus();

}  // namespace win32
