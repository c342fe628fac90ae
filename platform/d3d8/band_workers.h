// Threads that share out work on many items, as the rows of a picture: the items are cut into
// bands, which the calling thread and the helper threads take one at a time until none is left.
// The calling thread takes bands too and waits only for bands that a helper has begun, never for a
// helper that has not woken yet (on a busy machine it may not run for a while): so a run is never
// much slower than the calling thread doing all of it alone. Helpers spin briefly for the next
// run, then sleep.
#pragma once

#include <atomic>
#include <cstdint>
#include <functional>
#include <thread>
#include <vector>

class BandWorkers {
public:
    // threads in all, the calling thread among them; 1 draws on the calling thread alone.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return static_cast<int>(helpers_.size()) + 1; }
    // Calls work(first, last) for bands of `band` items (the last may be shorter) that cover the
    // items 0 to count - 1 once each, and returns when every band is done. Work of a single band
    // is done on the calling thread alone.
    void run(int count, int band, const std::function<void(int, int)>& work);

    // The number of threads a device draws with: PYRELLE_DRAW_THREADS where it is set (1 to 64),
    // otherwise one. A frame takes one thread a few milliseconds, and sharing it costs more
    // processor time in all than it saves in wall time (each band walks the frame's triangles,
    // the copies and blends wait on memory that the threads share, and the threads wake and
    // wait); on a machine busy with other work, where a helper waits for its turn, it often
    // costs wall time too.
    static int configuredThreads();

private:
    void help();
    // Takes bands of the run until none is left; false at once when the run is no longer `run`.
    void takeBands(std::uint32_t run);

    std::vector<std::thread> helpers_;
    // The current run's number (high half) and its next band (low half), changed together so that
    // a helper that wakes late takes no band of a later run.
    std::atomic<std::uint64_t> next_{0};
    std::atomic<std::uint32_t> started_{0};  // the number of the latest run; helpers wait on it
    std::atomic<int> done_{0};               // bands of the current run finished
    std::atomic<bool> stopping_{false};
    std::atomic<int> bands_{0};  // read by helpers that may have woken for an earlier run
    // Read only by a thread that has taken a band of the run.
    const std::function<void(int, int)>* work_ = nullptr;
    int count_ = 0;
    int band_ = 1;
};
