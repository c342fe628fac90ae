// The reference that the world's benchmarks are read against, measured in the same run: one copy
// of an 800 x 600 back buffer's bytes, the work of showing one frame.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace {

void backBufferCopy(benchmark::State& state) {
    constexpr std::size_t pixels = 800 * 600;
    std::vector<std::uint32_t> from(pixels, 0xFF400000u), to(pixels);
    for (auto _ : state) {
        std::memcpy(to.data(), from.data(), pixels * sizeof(std::uint32_t));
        benchmark::DoNotOptimize(to.data());
        benchmark::ClobberMemory();
    }
}
BENCHMARK(backBufferCopy)->Unit(benchmark::kMillisecond);

}  // namespace
