// The game-like frame drawn through our device, and beside it in the same run the references:
// SDL2's software renderer drawing the same calls with the same images, and a plain copy of the
// back buffer's bytes. Sweeps over the back-buffer size and over the number of sprites; Present
// in a window and in full screen.
//
// The game-like frame on one thread and on the default number of threads reports the threads and
// the processor time per frame summed over all of them (cpu_ms_per_frame).
//
// Runs headless on SDL's dummy video driver unless SDL_VIDEODRIVER says otherwise; Present is
// measured for real under Xvfb with SDL_VIDEODRIVER=x11 (the full-screen figure at the size of
// Xvfb's screen).
#include <benchmark/benchmark.h>
#include <time.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>

#include "platform/d3d8/band_workers.h"
#include "platform/d3d8/refresh_pacer.h"
#include "sdl_canvas.h"

namespace {

void drawFrames(benchmark::State& state, const scene::Layout& layout, scene::Canvas& canvas) {
    for (auto _ : state) {
        scene::draw(layout, canvas);
        benchmark::ClobberMemory();
    }
}

void runDevice(benchmark::State& state, const scene::Layout& layout) {
    DeviceCanvas canvas;
    if (!canvas.open(layout)) {
        state.SkipWithError("no device");
        return;
    }
    drawFrames(state, layout, canvas);
}

void runSdl(benchmark::State& state, const scene::Layout& layout) {
    DeviceCanvas images;
    SdlCanvas canvas;
    if (!images.open(layout) || !canvas.open(layout, images)) {
        state.SkipWithError("no renderer");
        return;
    }
    drawFrames(state, layout, canvas);
}

// The process's processor time, all its threads together.
double processCpuSeconds() {
    timespec now{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// The third argument is the number of drawing threads, 0 for the default. Reports the threads
// and the processor time of a frame summed over all of them.
void BM_GameFrame(benchmark::State& state) {
    const char* configured = std::getenv("PYRELLE_DRAW_THREADS");
    const std::string kept = configured != nullptr ? configured : "";
    if (state.range(2) > 0) {
        setenv("PYRELLE_DRAW_THREADS", std::to_string(state.range(2)).c_str(), 1);
    } else {
        unsetenv("PYRELLE_DRAW_THREADS");
    }
    state.counters["threads"] = BandWorkers::configuredThreads();
    const scene::Layout layout = scene::gameFrame(int(state.range(0)), int(state.range(1)));
    DeviceCanvas canvas;
    if (!canvas.open(layout)) {
        state.SkipWithError("no device");
    } else {
        // Loading the images is left out of the processor time.
        const double cpuBefore = processCpuSeconds();
        drawFrames(state, layout, canvas);
        state.counters["cpu_ms_per_frame"] =
            (processCpuSeconds() - cpuBefore) * 1e3 /
            double(std::max<benchmark::IterationCount>(state.iterations(), 1));
    }
    if (configured != nullptr) {
        setenv("PYRELLE_DRAW_THREADS", kept.c_str(), 1);
    } else {
        unsetenv("PYRELLE_DRAW_THREADS");
    }
}

void BM_GameFrameSdlSoftware(benchmark::State& state) {
    runSdl(state, scene::gameFrame(int(state.range(0)), int(state.range(1))));
}

// The reference: copying the back buffer once.
void BM_BackBufferCopy(benchmark::State& state) {
    const std::size_t size = std::size_t(state.range(0)) * std::size_t(state.range(1));
    std::vector<std::uint32_t> from(size, 0xFF400000u), to(size);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), size * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}

void BM_Sprites(benchmark::State& state) {
    runDevice(state, scene::spriteField(800, 600, int(state.range(0))));
}

void BM_SpritesSdlSoftware(benchmark::State& state) {
    runSdl(state, scene::spriteField(800, 600, int(state.range(0))));
}

// Full-screen presents wait for the display's refresh: the benchmark measures the work of a
// Present, so its waits end at once.
class NoWaitClock final : public RefreshClock {
public:
    TimePoint now() override { return std::chrono::steady_clock::now(); }
    void sleepUntil(TimePoint) override {}
};

// Present alone, of a drawn 800 x 600 back buffer, in a window of that size or in full screen
// (without the wait for the refresh).
void BM_Present(benchmark::State& state) {
    NoWaitClock noWait;
    RefreshClock* const kept = RefreshClock::use(&noWait);
    struct Restore {
        RefreshClock* clock;
        ~Restore() { RefreshClock::use(clock); }
    } restore{kept};
    DeviceCanvas canvas;
    if (!canvas.open(scene::spriteField(800, 600, 0), state.range(0) != 0)) {
        state.SkipWithError("no device");
        return;
    }
    for (auto _ : state) {
        // A frame cleared and its pixels drawn, outside the measurement.
        state.PauseTiming();
        canvas.device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF204060, 0.0f, 0);
        benchmark::DoNotOptimize(canvas.backBuffer().data());
        state.ResumeTiming();
        canvas.device()->Present(nullptr, nullptr, nullptr, nullptr);
    }
}

void sizes(benchmark::internal::Benchmark* b) {
    b->Args({800, 600})->Args({1280, 720})->Args({1920, 1080})->Unit(benchmark::kMillisecond);
}

void spriteCounts(benchmark::internal::Benchmark* b) {
    b->Arg(100)->Arg(300)->Arg(1000)->Arg(3000)->Unit(benchmark::kMillisecond);
}

// One thread at every size, two at 800 x 600 and 1920 x 1080, and the default.
BENCHMARK(BM_GameFrame)
    ->ArgNames({"width", "height", "threads"})
    ->Args({800, 600, 1})
    ->Args({800, 600, 2})
    ->Args({800, 600, 0})
    ->Args({1280, 720, 1})
    ->Args({1920, 1080, 1})
    ->Args({1920, 1080, 2})
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();
BENCHMARK(BM_GameFrameSdlSoftware)->Apply(sizes);
BENCHMARK(BM_BackBufferCopy)->Apply(sizes);
BENCHMARK(BM_Sprites)->Apply(spriteCounts);
BENCHMARK(BM_SpritesSdlSoftware)->Apply(spriteCounts);
BENCHMARK(BM_Present)->ArgName("windowed")->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv) {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
