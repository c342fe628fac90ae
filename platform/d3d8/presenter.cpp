#include "presenter.h"

#include "win32_sdl.h"

std::unique_ptr<Presenter> Presenter::create(HWND window) {
    SDL_Window* sdl = win32SdlWindow(window);
    if (sdl == nullptr) return nullptr;
    SDL_Renderer* renderer = SDL_CreateRenderer(sdl, -1, 0);
    if (renderer == nullptr) return nullptr;
    return std::unique_ptr<Presenter>(new Presenter(window, sdl, renderer));
}

Presenter::Presenter(HWND window, SDL_Window* sdl, SDL_Renderer* renderer)
    : window_(window), sdl_(sdl), renderer_(renderer) {}

// A window destroyed before the device took its renderer with it: nothing is left to free then.
bool Presenter::windowAlive() const {
    return win32SdlWindow(window_) == sdl_;
}

Presenter::~Presenter() {
    if (!windowAlive()) return;
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    SDL_DestroyRenderer(renderer_);
}

HRESULT Presenter::configure(int width, int height, bool windowed) {
    if (!windowAlive()) return D3DERR_INVALIDCALL;
    SDL_Texture* texture = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_ARGB8888,
                                             SDL_TEXTUREACCESS_STREAMING, width, height);
    if (texture == nullptr) return D3DERR_OUTOFVIDEOMEMORY;
    if (SDL_SetWindowFullscreen(sdl_, windowed ? 0 : SDL_WINDOW_FULLSCREEN_DESKTOP) != 0) {
        SDL_DestroyTexture(texture);
        return D3DERR_NOTAVAILABLE;
    }
    // Vsync is a wish: a renderer that cannot change it still presents.
    SDL_RenderSetVSync(renderer_, windowed ? 0 : 1);
    if (texture_ != nullptr) SDL_DestroyTexture(texture_);
    texture_ = texture;
    width_ = width;
    return S_OK;
}

HRESULT Presenter::show(const std::uint32_t* pixels) {
    if (!windowAlive() || texture_ == nullptr) return D3DERR_INVALIDCALL;
    if (SDL_UpdateTexture(texture_, nullptr, pixels, width_ * 4) != 0 ||
        SDL_RenderClear(renderer_) != 0 ||
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr) != 0) {
        return E_FAIL;
    }
    SDL_RenderPresent(renderer_);
    return S_OK;
}
