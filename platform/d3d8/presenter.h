// Shows the back buffer in the SDL window of the device window, through the window's own surface:
// no renderer and no GPU driver. Where the window's client area has the back buffer's size the
// rows are copied once; otherwise (full screen, or a window resized until the next reset) the
// picture is scaled to fit with its shape kept, black bars on the sides it does not fill. Full
// screen is SDL's desktop full screen, with the window covering the display with or without a
// window manager; leaving it puts the window back where it was.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "d3d8.h"

class Presenter {
public:
    // Null when the window has no SDL window.
    static std::unique_ptr<Presenter> create(HWND window);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // A back buffer of this size, shown in a window or in full screen.
    HRESULT configure(int width, int height, bool windowed);
    // pixels: width x height values 0xAARRGGBB, rows packed; the alpha is not shown.
    HRESULT show(const std::uint32_t* pixels);
    HWND window() const { return window_; }
    // The refresh rate of the display that shows the window, in hertz; 0 when it is not known.
    int refreshRate() const;

private:
    Presenter(HWND window, SDL_Window* sdl);
    bool windowAlive() const;
    void coverDisplay();
    void restoreWindowPlace();

    HWND window_;
    SDL_Window* sdl_;
    int width_ = 0;
    int height_ = 0;
    SDL_Rect windowPlace_{0, 0, 0, 0};  // the window's place in a window, kept over full screen
};
