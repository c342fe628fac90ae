// A frame of the busiest view of each shipped map drawn through Game::draw and shown with Present,
// as the main loop draws it, beside its references in the same run: a copy of the 800 x 600 back
// buffer, and SDL2's software renderer drawing the game-like frame of bench/d3d8 (tiles, 16
// figures, 100 bombs, explosions, particles and panels from the same images) beside our device
// drawing that frame. Before the benchmarks: the time from start-up to the first frame beside a
// bare SDL window's first frame, and at the end the process's peak memory beside the peak after
// that bare window.
//
// The busiest view of a map is the one whose 800 x 600 screen holds the most tile faces (tops,
// and one side face per height unit): the local figure, which the view follows, is put on that
// tile's centre.
#include <SDL.h>
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/d3d8/sdl_canvas.h"
#include "framework/game_dx.h"
#include "framework/globals.h"
#include "match/game.h"
#include "platform/d3d8/d3d8.h"
#include "programs/start_up.h"
#include "world/character.h"
#include "world/map.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int width = 800, height = 600;

// "VmHWM" (peak) or "VmRSS" of this process in MiB.
double memoryMiB(const char* field) {
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(field, 0) == 0)
            return std::stod(line.substr(std::strlen(field) + 1)) / 1024.0;
    return 0.0;
}

double millisecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// The reference for start-up: SDL's video, an 800 x 600 window and its first frame shown.
double bareWindowFirstFrame() {
    const auto start = Clock::now();
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return -1.0;
    SDL_Window* window = SDL_CreateWindow("reference", 0, 0, width, height, 0);
    SDL_Surface* surface = window ? SDL_GetWindowSurface(window) : nullptr;
    if (surface) {
        SDL_FillRect(surface, nullptr, 0x400000);
        SDL_UpdateWindowSurface(window);
    }
    const double elapsed = millisecondsSince(start);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    return elapsed;
}

void drawFrame() {
    IDirect3DDevice8* device = gameDX->getDevice();
    device->BeginScene();
    game->draw();
    device->EndScene();
    device->Present(nullptr, nullptr, nullptr, nullptr);
}

// The game started as pyrelle-local starts it, and its first frame drawn.
double gameFirstFrame() {
    const auto start = Clock::now();
    if (chdir(PYRELLE_RUN_DIR) != 0) throw std::runtime_error("no run directory");
    startUp(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
    drawFrame();
    return millisecondsSince(start);
}

// The tile faces that the 800 x 600 view centred on tile (column, row) shows.
int facesInView(Map& map, int column, int row) {
    int faces = 0;
    for (int r = 0; r < map.getRows(); ++r)
        for (int c = 0; c < map.getCols(); ++c) {
            const float centre[2] = {c + 0.5f, r + 0.5f};
            const int tileHeight = map.heightAt(centre);
            const int dx = c - column, dy = r - row;
            const int sx = 64 * (dx - dy), sy = 32 * (dx + dy) - 16 * tileHeight;
            if (sx > -width / 2 - 64 && sx < width / 2 + 64 && sy > -height / 2 - 64 &&
                sy < height / 2 + 64 + 16 * tileHeight)
                faces += 1 + tileHeight;
        }
    return faces;
}

// Loads the map and puts the local figure on the centre of its busiest view's tile.
void showBusiestView(int mapNumber, benchmark::State& state) {
    const bool loadFailed = game->loadMap(mapNumber);
    if (loadFailed) throw std::runtime_error("map " + std::to_string(mapNumber));
    Map& map = *game->getMap();
    int bestColumn = 0, bestRow = 0, bestFaces = -1;
    for (int r = 0; r < map.getRows(); ++r)
        for (int c = 0; c < map.getCols(); ++c)
            if (const int faces = facesInView(map, c, r); faces > bestFaces) {
                bestFaces = faces;
                bestColumn = c;
                bestRow = r;
            }
    Rect* place = game->getCharacter(static_cast<int>(game->playerIdAt(0)))->getPosition();
    place->x = bestColumn + 0.5f - place->w / 2;
    place->y = bestRow + 0.5f - place->h / 2;
    state.counters["faces"] = bestFaces;
    state.counters["tiles"] = map.getCols() * map.getRows();
}

void BM_MapView(benchmark::State& state) {
    showBusiestView(static_cast<int>(state.range(0)), state);
    drawFrame();
    for (auto _ : state) drawFrame();
}

// The references.
void BM_BackBufferCopy(benchmark::State& state) {
    std::vector<std::uint32_t> from(width * height, 0xFF400000u), to(width * height);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), to.size() * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

// The game-like frame of bench/d3d8 through our device and through SDL2's software renderer,
// from the same images: the like-for-like pair beside the map views.
void drawGameFrame(benchmark::State& state, scene::Canvas& canvas, const scene::Layout& layout) {
    for (auto _ : state) {
        scene::draw(layout, canvas);
        benchmark::ClobberMemory();
    }
}

void BM_GameFrameDevice(benchmark::State& state) {
    const scene::Layout layout = scene::gameFrame(width, height);
    DeviceCanvas canvas;
    if (!canvas.open(layout)) {
        state.SkipWithError("no device");
        return;
    }
    drawGameFrame(state, canvas, layout);
}

void BM_GameFrameSdlSoftware(benchmark::State& state) {
    const scene::Layout layout = scene::gameFrame(width, height);
    DeviceCanvas images;
    SdlCanvas canvas;
    if (!images.open(layout) || !canvas.open(layout, images)) {
        state.SkipWithError("no renderer");
        return;
    }
    drawGameFrame(state, canvas, layout);
}

BENCHMARK(BM_MapView)->ArgName("map")->DenseRange(0, 9)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_BackBufferCopy)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameDevice)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_GameFrameSdlSoftware)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    const double bare = bareWindowFirstFrame();
    const double barePeak = memoryMiB("VmHWM:");
    const double game = gameFirstFrame();
    std::printf("start-up to the first frame: game %.1f ms, bare SDL window %.1f ms\n", game, bare);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    std::printf("peak memory: game %.1f MiB (after every map), bare SDL window %.1f MiB\n",
                memoryMiB("VmHWM:"), barePeak);
    return 0;
}
