// Shows the back buffer in the SDL window of the device window: an SDL renderer with a streaming
// texture, scaled to the window's client area. Full screen is SDL's desktop full screen with vsync.
#pragma once

#include <SDL.h>

#include <cstdint>
#include <memory>

#include "d3d8.h"

class Presenter {
public:
    // Null when the window has no SDL window or no renderer can be made for it.
    static std::unique_ptr<Presenter> create(HWND window);
    ~Presenter();
    Presenter(const Presenter&) = delete;
    Presenter& operator=(const Presenter&) = delete;

    // A back buffer of this size, shown in a window or in full screen.
    HRESULT configure(int width, int height, bool windowed);
    // pixels: width x height values 0xAARRGGBB, rows packed; the alpha is not shown.
    HRESULT show(const std::uint32_t* pixels);
    HWND window() const { return window_; }

private:
    Presenter(HWND window, SDL_Window* sdl, SDL_Renderer* renderer);
    bool windowAlive() const;

    HWND window_;
    SDL_Window* sdl_;
    SDL_Renderer* renderer_;
    SDL_Texture* texture_ = nullptr;
    int width_ = 0;
};
