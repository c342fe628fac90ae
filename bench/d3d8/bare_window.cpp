// The reference for the game's peak memory: a bare SDL window of the game's size that fills its
// surface and shows it, frame after frame, until it is ended.
#include <SDL.h>

int main(int, char**) {
    // Through the window's own surface, without a GPU driver, as the game presents.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("bare window", 0, 0, 800, 600, SDL_WINDOW_SHOWN);
    if (window == nullptr) return 1;
    for (Uint8 shade = 0;; ++shade) {
        SDL_Event event;
        while (SDL_PollEvent(&event)) {
            if (event.type == SDL_QUIT) return 0;
        }
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (surface == nullptr) return 1;
        SDL_FillRect(surface, nullptr, SDL_MapRGB(surface->format, shade, 0, 0));
        SDL_UpdateWindowSurface(window);
        SDL_Delay(16);
    }
}
