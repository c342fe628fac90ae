/*
 * A small X11 window manager that runs beside a test on its own display connection. The
 * constructor claims substructure redirect on the root window; if another client already holds it,
 * the error handler records the refusal and no thread starts. Otherwise a background thread runs
 * an event loop that puts each window asking to be mapped into a new plain frame window and passes
 * configure requests through unchanged. Frames stay unmapped until framesShown is set, and then
 * all of them are mapped at once. The loop checks stopping between polls, so the destructor can
 * join the thread before it closes the display.
 */
#include "framing_window_manager.h"

#include <poll.h>

#include <vector>

namespace {

// Set only by noteRefusal; it lives at file scope because an X error handler is a plain function
// that cannot reach the object.
bool refused = false;

int noteRefusal(Display*, XErrorEvent*) {
    refused = true;
    return 0;
}

}  // namespace

FramingWindowManager::FramingWindowManager() {
    display = XOpenDisplay(nullptr);
    if (display == nullptr) return;
    // Only one client may redirect the root window's mapping: another window manager refuses it.
    XErrorHandler previous = XSetErrorHandler(noteRefusal);
    XSelectInput(display, DefaultRootWindow(display), SubstructureRedirectMask);
    // XSync makes the server process the request, so a refusal reaches noteRefusal before the
    // previous handler is put back.
    XSync(display, False);
    XSetErrorHandler(previous);
    if (refused) return;
    thread = std::thread([this] { run(); });
}

FramingWindowManager::~FramingWindowManager() {
    stopping = true;
    // The thread is joined before XCloseDisplay because run uses the display until it returns.
    if (thread.joinable()) thread.join();
    if (display != nullptr) XCloseDisplay(display);
}

void FramingWindowManager::run() {
    const Window root = DefaultRootWindow(display);
    std::vector<Window> frames;
    bool shown = false;
    while (!stopping) {
        // All queued events are handled before the loop waits again.
        while (XPending(display) > 0) {
            XEvent event;
            XNextEvent(display, &event);
            if (event.type == MapRequest) {
                XWindowAttributes attributes;
                XGetWindowAttributes(display, event.xmaprequest.window, &attributes);
                // The frame takes the client's current position and size.
                const Window frame =
                    XCreateSimpleWindow(display, root, attributes.x, attributes.y,
                                        static_cast<unsigned>(attributes.width),
                                        static_cast<unsigned>(attributes.height), 0, 0, 0);
                // Given back to the root window when this manager's connection closes.
                XAddToSaveSet(display, event.xmaprequest.window);
                XReparentWindow(display, event.xmaprequest.window, frame, 0, 0);
                XMapWindow(display, event.xmaprequest.window);
                // Until framesShown is set, the client is mapped inside a frame that stays hidden.
                if (shown) XMapWindow(display, frame);
                frames.push_back(frame);
                ++framedCount;
            } else if (event.type == ConfigureRequest) {
                const XConfigureRequestEvent& request = event.xconfigurerequest;
                XWindowChanges changes{};
                changes.x = request.x;
                changes.y = request.y;
                changes.width = request.width;
                changes.height = request.height;
                changes.border_width = request.border_width;
                changes.sibling = request.above;
                changes.stack_mode = request.detail;
                // The request's value mask is passed on, so only the fields the client asked for
                // change.
                XConfigureWindow(display, request.window, static_cast<unsigned>(request.value_mask),
                                 &changes);
            }
        }
        // The first time framesShown is seen, every frame made so far is mapped; later frames are
        // mapped as they are made.
        if (framesShown && !shown) {
            shown = true;
            for (const Window frame : frames) XMapWindow(display, frame);
        }
        // poll only watches the socket, so queued requests must be flushed first or they may never
        // reach the server.
        XFlush(display);
        pollfd connection{ConnectionNumber(display), POLLIN, 0};
        // The wait is capped at 10 ms so that stopping and framesShown are noticed soon.
        poll(&connection, 1, 10);
    }
}
