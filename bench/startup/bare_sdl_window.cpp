// The reference for start-up: SDL's video, an 800 x 600 window and its first frame shown through
// the window's surface, as the game presents (the window's own framebuffer, not a renderer's
// texture: without the hint, SDL may set up OpenGL for it, which the game does not).
#include <SDL.h>

int main(int, char**) {
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    if (SDL_Init(SDL_INIT_VIDEO) != 0) return 1;
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, 800, 600, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface == nullptr) return 1;
    SDL_FillRect(surface, nullptr, 0x400000);
    SDL_UpdateWindowSurface(window);
    SDL_DestroyWindow(window);
    SDL_Quit();
    return 0;
}
