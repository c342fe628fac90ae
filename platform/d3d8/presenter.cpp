#include "presenter.h"

#include <algorithm>
#include <cstring>

#include "platform/win32/win32_sdl.h"

namespace {

// The largest rectangle of the picture's shape that fits the target, centred.
SDL_Rect fitted(int width, int height, int targetWidth, int targetHeight) {
    SDL_Rect rect{0, 0, targetWidth, targetHeight};
    if (std::int64_t{targetWidth} * height > std::int64_t{targetHeight} * width) {
        rect.w = static_cast<int>(std::int64_t{targetHeight} * width / height);
        rect.x = (targetWidth - rect.w) / 2;
    } else {
        rect.h = static_cast<int>(std::int64_t{targetWidth} * height / width);
        rect.y = (targetHeight - rect.h) / 2;
    }
    return rect;
}

// The parts of the target outside the picture, black.
void fillBars(SDL_Surface* target, const SDL_Rect& picture) {
    const Uint32 black = SDL_MapRGB(target->format, 0, 0, 0);
    const SDL_Rect bars[4] = {
        {0, 0, target->w, picture.y},
        {0, picture.y + picture.h, target->w, target->h - picture.y - picture.h},
        {0, picture.y, picture.x, picture.h},
        {picture.x + picture.w, picture.y, target->w - picture.x - picture.w, picture.h}};
    for (const SDL_Rect& bar : bars) {
        if (bar.w > 0 && bar.h > 0) SDL_FillRect(target, &bar, black);
    }
}

// Rows copied as they are into a target of the same size whose pixels are 0x??RRGGBB.
bool copyRows(const std::uint32_t* pixels, int width, int height, SDL_Surface* target) {
    if (SDL_MUSTLOCK(target) && SDL_LockSurface(target) != 0) return false;
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4;
    for (int y = 0; y < height; ++y) {
        std::memcpy(
            static_cast<char*>(target->pixels) + static_cast<std::size_t>(y) * target->pitch,
            pixels + static_cast<std::size_t>(y) * width, rowBytes);
    }
    if (SDL_MUSTLOCK(target)) SDL_UnlockSurface(target);
    return true;
}

}  // namespace

std::unique_ptr<Presenter> Presenter::create(HWND window) {
    SDL_Window* sdl = win32SdlWindow(window);
    if (sdl == nullptr) return nullptr;
    // SDL would otherwise put the window's surface on an OpenGL texture, which loads the GPU
    // driver (a software one where there is no GPU) for a copy that X does as well. The
    // environment may still ask for it.
    SDL_SetHintWithPriority(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0", SDL_HINT_DEFAULT);
    return std::unique_ptr<Presenter>(new Presenter(window, sdl));
}

Presenter::Presenter(HWND window, SDL_Window* sdl) : window_(window), sdl_(sdl) {}

// A window destroyed before the device took its surface with it: nothing is left to free then.
bool Presenter::windowAlive() const {
    return win32SdlWindow(window_) == sdl_;
}

Presenter::~Presenter() {
    if (windowAlive()) win32SetFullScreenClientSize(window_, 0, 0);
}

HRESULT Presenter::configure(int width, int height, bool windowed) {
    if (!windowAlive()) return D3DERR_INVALIDCALL;
    const bool wasFullScreen = (SDL_GetWindowFlags(sdl_) & SDL_WINDOW_FULLSCREEN) != 0;
    // In full screen the game sees a client area of the back buffer's size, as when the display
    // itself changes to that mode: the desktop's size never reaches the window's size messages.
    win32SetFullScreenClientSize(window_, windowed ? 0 : width, windowed ? 0 : height);
    if (!windowed && !wasFullScreen) coverDisplay();
    if (SDL_SetWindowFullscreen(sdl_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        win32SetFullScreenClientSize(window_, 0, 0);
        if (!wasFullScreen) restoreWindowPlace();
        return D3DERR_NOTAVAILABLE;
    }
    if (windowed && wasFullScreen) restoreWindowPlace();
    width_ = width;
    height_ = height;
    return S_OK;
}

// SDL's desktop full screen asks the window manager to cover the display, and from then on takes
// the window for the display's size; a window manager may not do it for a window it has just
// mapped, and without one nobody does. So the window covers the display by itself first.
void Presenter::coverDisplay() {
    SDL_GetWindowPosition(sdl_, &windowPlace_.x, &windowPlace_.y);
    SDL_GetWindowSize(sdl_, &windowPlace_.w, &windowPlace_.h);
    SDL_Rect display;
    if (SDL_GetDisplayBounds(std::max(SDL_GetWindowDisplayIndex(sdl_), 0), &display) != 0) return;
    SDL_SetWindowPosition(sdl_, display.x, display.y);
    SDL_SetWindowSize(sdl_, display.w, display.h);
}

// The window's place and size from before full screen.
void Presenter::restoreWindowPlace() {
    if (windowPlace_.w <= 0 || windowPlace_.h <= 0) return;
    SDL_SetWindowPosition(sdl_, windowPlace_.x, windowPlace_.y);
    SDL_SetWindowSize(sdl_, windowPlace_.w, windowPlace_.h);
}

int Presenter::refreshRate() const {
    if (!windowAlive()) return 0;
    const int display = SDL_GetWindowDisplayIndex(sdl_);
    SDL_DisplayMode mode;
    if (display < 0 || SDL_GetDesktopDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate;
}

HRESULT Presenter::show(const std::uint32_t* pixels) {
    if (!windowAlive() || width_ == 0) return D3DERR_INVALIDCALL;
    // The window's surface follows its size; SDL makes it anew after a change.
    SDL_Surface* target = SDL_GetWindowSurface(sdl_);
    if (target == nullptr) return E_FAIL;
    const bool sameFormat = target->format->format == SDL_PIXELFORMAT_RGB888 ||
                            target->format->format == SDL_PIXELFORMAT_ARGB8888;
    bool shown;
    if (sameFormat && target->w == width_ && target->h == height_) {
        shown = copyRows(pixels, width_, height_, target);
    } else {
        // The back buffer as a surface of its own, its alpha ignored.
        SDL_Surface* source =
            SDL_CreateRGBSurfaceWithFormatFrom(const_cast<std::uint32_t*>(pixels), width_, height_,
                                               32, width_ * 4, SDL_PIXELFORMAT_RGB888);
        if (source == nullptr) return E_FAIL;
        SDL_Rect picture = fitted(width_, height_, target->w, target->h);
        fillBars(target, picture);
        shown = (picture.w == width_ && picture.h == height_)
                    ? SDL_BlitSurface(source, nullptr, target, &picture) == 0
                    : SDL_BlitScaled(source, nullptr, target, &picture) == 0;
        SDL_FreeSurface(source);
    }
    if (!shown || SDL_UpdateWindowSurface(sdl_) != 0) return E_FAIL;
    return S_OK;
}
