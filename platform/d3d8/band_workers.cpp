#include "band_workers.h"

#include <algorithm>
#include <chrono>
#include <cstdlib>

#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

constexpr int kMaxThreads = 64;
// How long a thread spins for what it waits on before it sleeps: long enough to catch the next run
// of a frame (the set-up is followed at once by the drawing), short against a frame.
constexpr auto kSpin = std::chrono::microseconds(10);

void pause() {
#if defined(__x86_64__) || defined(__i386__)
    _mm_pause();
#endif
}

std::uint32_t runOf(std::uint64_t next) {
    return static_cast<std::uint32_t>(next >> 32);
}
std::uint32_t bandOf(std::uint64_t next) {
    return static_cast<std::uint32_t>(next);
}
// The band number of a run that has ended: above every band count.
constexpr std::uint32_t kClosed = 0xFFFFFFFFu;

// Spins until ready() holds or the spin time has passed; answers whether it holds.
template <class Ready>
bool spinFor(Ready ready) {
    const auto until = std::chrono::steady_clock::now() + kSpin;
    for (int i = 0;; ++i) {
        if (ready()) return true;
        pause();
        if (i % 64 == 63 && std::chrono::steady_clock::now() >= until) return ready();
    }
}

}  // namespace

BandWorkers::BandWorkers(int threads) {
    for (int i = 1; i < std::clamp(threads, 1, kMaxThreads); ++i) {
        helpers_.emplace_back([this] { help(); });
    }
}

BandWorkers::~BandWorkers() {
    stopping_.store(true);
    started_.fetch_add(1);
    started_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

int BandWorkers::configuredThreads() {
    if (const char* value = std::getenv("PYRELLE_DRAW_THREADS")) {
        const int threads = std::atoi(value);
        if (threads >= 1 && threads <= kMaxThreads) return threads;
    }
    return 1;
}

void BandWorkers::takeBands(std::uint32_t run) {
    std::uint64_t next = next_.load(std::memory_order_acquire);
    for (;;) {
        if (runOf(next) != run ||
            bandOf(next) >= static_cast<std::uint32_t>(bands_.load(std::memory_order_acquire))) {
            return;
        }
        if (!next_.compare_exchange_weak(next, next + 1, std::memory_order_acquire)) continue;
        const int first = static_cast<int>(bandOf(next)) * band_;
        (*work_)(first, std::min(first + band_, count_));
        if (done_.fetch_add(1, std::memory_order_acq_rel) + 1 ==
            bands_.load(std::memory_order_relaxed)) {
            done_.notify_one();
        }
        next = next_.load(std::memory_order_acquire);
    }
}

void BandWorkers::run(int count, int band, const std::function<void(int, int)>& work) {
    band = std::max(band, 1);
    const int bands = (count + band - 1) / band;
    if (helpers_.empty() || bands <= 1) {
        if (count > 0) work(0, count);
        return;
    }
    // The run's fields are set before its number is published, and stay until every band is done.
    work_ = &work;
    count_ = count;
    band_ = band;
    bands_.store(bands, std::memory_order_release);
    done_.store(0, std::memory_order_relaxed);
    const std::uint32_t run = runOf(next_.load(std::memory_order_relaxed)) + 1;
    next_.store(std::uint64_t{run} << 32, std::memory_order_release);
    started_.store(run, std::memory_order_release);
    started_.notify_all();
    takeBands(run);
    if (!spinFor([&] { return done_.load(std::memory_order_acquire) == bands; })) {
        for (int finished = done_.load(std::memory_order_acquire); finished != bands;
             finished = done_.load(std::memory_order_acquire)) {
            done_.wait(finished, std::memory_order_acquire);
        }
    }
    // The run is closed before the next run's fields change: a helper that still holds this run's
    // last band number (all taken) may find the next run's larger band count, and without the
    // close its exchange would take a band past this run's end, with the next run's fields half
    // written and this call's work gone.
    next_.store(std::uint64_t{run} << 32 | kClosed, std::memory_order_relaxed);
    work_ = nullptr;
}

void BandWorkers::help() {
    std::uint32_t seen = 0;
    for (;;) {
        if (!spinFor([&] { return started_.load(std::memory_order_acquire) != seen; })) {
            started_.wait(seen, std::memory_order_acquire);
        }
        if (stopping_.load()) return;
        seen = started_.load(std::memory_order_acquire);
        takeBands(seen);
    }
}
