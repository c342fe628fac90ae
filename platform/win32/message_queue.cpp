// The message queue of the pumping (main) thread. Input messages come from SDL's events, which
// are taken whenever the queue runs empty; posted messages and WM_QUIT follow Windows' rules; a
// message sent to a window from another thread waits in a list of its own and goes straight to the
// window procedure on the window's thread at its next PeekMessageA or GetMessageA.
#include <condition_variable>
#include <deque>
#include <map>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

#include "win32_sdl.h"
#include "window_internal.h"

namespace {

std::mutex queueLock;
std::condition_variable queueChanged;
std::deque<MSG> posted;
std::deque<MSG> sent;
bool quitPosted = false;
int quitCode = 0;

std::mutex observersLock;
std::map<int, Win32EventObserver> observers;
int nextObserverId = 1;

MSG makeMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    return MSG{hwnd, message, wParam, lParam, SDL_WasInit(SDL_INIT_TIMER) ? SDL_GetTicks() : 0u,
               POINT{}};
}

// Wakes a GetMessageA that waits in SDL for events.
void wakePump() {
    queueChanged.notify_all();
    if (SDL_WasInit(SDL_INIT_EVENTS)) {
        SDL_Event wake{};
        wake.type = SDL_USEREVENT;
        SDL_PushEvent(&wake);
    }
}

void dispatchSentMessages() {
    for (;;) {
        MSG msg;
        {
            std::lock_guard lock(queueLock);
            if (sent.empty()) return;
            msg = sent.front();
            sent.pop_front();
        }
        if (win32::isWindow(msg.hwnd)) msg.hwnd->procedure(msg.hwnd, msg.message, msg.wParam, msg.lParam);
    }
}

bool inFilter(const MSG& msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (hwnd != nullptr && msg.hwnd != hwnd) return false;
    if (filterMin == 0 && filterMax == 0) return true;
    return msg.message >= filterMin && msg.message <= filterMax;
}

// Takes the first posted message that passes the filter; WM_QUIT only once nothing else waits.
bool takeMessage(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, bool remove) {
    std::lock_guard lock(queueLock);
    for (auto it = posted.begin(); it != posted.end(); ++it) {
        if (!inFilter(*it, hwnd, filterMin, filterMax)) continue;
        *msg = *it;
        if (remove) posted.erase(it);
        return true;
    }
    if (quitPosted) {
        *msg = makeMessage(nullptr, WM_QUIT, static_cast<WPARAM>(quitCode), 0);
        if (remove) quitPosted = false;
        return true;
    }
    return false;
}

}  // namespace

namespace win32 {

void postMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    {
        std::lock_guard lock(queueLock);
        posted.push_back(makeMessage(hwnd, message, wParam, lParam));
    }
    wakePump();
}

}  // namespace win32

int win32AddEventObserver(Win32EventObserver observer) {
    std::lock_guard lock(observersLock);
    int id = nextObserverId++;
    observers[id] = std::move(observer);
    return id;
}

void win32RemoveEventObserver(int id) {
    std::lock_guard lock(observersLock);
    observers.erase(id);
}

void win32PumpEvents() {
    if (!SDL_WasInit(SDL_INIT_EVENTS)) return;
    SDL_Event event;
    while (SDL_PollEvent(&event)) {
        std::vector<Win32EventObserver> current;
        {
            std::lock_guard lock(observersLock);
            for (auto& [id, observer] : observers) current.push_back(observer);
        }
        for (auto& observer : current) observer(event);
        win32::translateEvent(event);
    }
}

BOOL PeekMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) return FALSE;
    dispatchSentMessages();
    bool remove = (removeMsg & PM_REMOVE) != 0;
    if (takeMessage(msg, hwnd, filterMin, filterMax, remove)) return TRUE;
    win32PumpEvents();
    dispatchSentMessages();
    return takeMessage(msg, hwnd, filterMin, filterMax, remove) ? TRUE : FALSE;
}

BOOL GetMessageA(MSG* msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return FALSE;
    for (;;) {
        if (PeekMessageA(msg, hwnd, filterMin, filterMax, PM_REMOVE)) {
            return msg->message == WM_QUIT ? FALSE : TRUE;
        }
        // Sleep until SDL has an event or another thread posts or sends; the time-out only
        // bounds the wait should a wake-up come between the check above and the wait.
        if (SDL_WasInit(SDL_INIT_EVENTS)) {
            SDL_WaitEventTimeout(nullptr, 50);
        } else {
            std::unique_lock lock(queueLock);
            queueChanged.wait_for(lock, std::chrono::milliseconds(50),
                                  [] { return !posted.empty() || !sent.empty() || quitPosted; });
        }
    }
}

BOOL TranslateMessage(const MSG* msg) {
    return msg != nullptr && (msg->message == WM_KEYDOWN || msg->message == WM_KEYUP) ? TRUE
                                                                                     : FALSE;
}

LRESULT DispatchMessageA(const MSG* msg) {
    if (msg == nullptr || !win32::isWindow(msg->hwnd)) return 0;
    return msg->hwnd->procedure(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

void PostQuitMessage(int exitCode) {
    {
        std::lock_guard lock(queueLock);
        quitPosted = true;
        quitCode = exitCode;
    }
    wakePump();
}

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (hwnd != nullptr && !win32::isWindow(hwnd)) return FALSE;
    win32::postMessage(hwnd, message, wParam, lParam);
    return TRUE;
}

BOOL SendNotifyMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (!win32::isWindow(hwnd)) return FALSE;
    if (hwnd->thread == std::this_thread::get_id()) {
        hwnd->procedure(hwnd, message, wParam, lParam);
        return TRUE;
    }
    {
        std::lock_guard lock(queueLock);
        sent.push_back(makeMessage(hwnd, message, wParam, lParam));
    }
    wakePump();
    return TRUE;
}

UINT RegisterWindowMessageA(LPCSTR name) {
    if (name == nullptr || *name == '\0') return 0;
    static std::mutex lock;
    static std::map<std::string, UINT> registered;
    std::lock_guard guard(lock);
    auto [entry, added] =
        registered.emplace(name, static_cast<UINT>(0xC000 + registered.size()));
    return entry->second;
}
