#include "band_workers.h"

#include <algorithm>
#include <cstdlib>

namespace {

// Small enough that the threads end together, large enough that a band of rows steps into each
// of its triangles once for many rows.
constexpr int kBandRows = 16;
constexpr int kMaxThreads = 64;

}  // namespace

BandWorkers::BandWorkers(int threads) : threads_(std::clamp(threads, 1, kMaxThreads)) {}

BandWorkers::~BandWorkers() {
    {
        std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    started_.notify_all();
    for (std::thread& helper : helpers_) helper.join();
}

int BandWorkers::configuredThreads() {
    if (const char* value = std::getenv("PYRELLE_DRAW_THREADS")) {
        const int threads = std::atoi(value);
        if (threads >= 1 && threads <= kMaxThreads) return threads;
    }
    return std::clamp(static_cast<int>(std::thread::hardware_concurrency()), 1, kMaxThreads);
}

void BandWorkers::takeBands() {
    for (;;) {
        const int top = nextBand_.fetch_add(kBandRows, std::memory_order_relaxed);
        if (top >= count_) return;
        (*work_)(top, std::min(top + kBandRows, count_));
    }
}

void BandWorkers::run(int count, const std::function<void(int, int)>& work) {
    if (threads_ == 1 || count <= kBandRows) {
        work(0, count);
        return;
    }
    while (static_cast<int>(helpers_.size()) < threads_ - 1) {
        helpers_.emplace_back([this] { help(); });
    }
    {
        std::lock_guard lock(mutex_);
        work_ = &work;
        count_ = count;
        nextBand_.store(0, std::memory_order_relaxed);
        busy_ = static_cast<int>(helpers_.size());
        ++generation_;
    }
    started_.notify_all();
    takeBands();
    std::unique_lock lock(mutex_);
    finished_.wait(lock, [this] { return busy_ == 0; });
    work_ = nullptr;
}

void BandWorkers::help() {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex_);
    for (;;) {
        started_.wait(lock, [&] { return stopping_ || generation_ != seen; });
        if (stopping_) return;
        seen = generation_;
        lock.unlock();
        takeBands();
        lock.lock();
        if (--busy_ == 0) finished_.notify_one();
    }
}
