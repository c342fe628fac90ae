// Threads that share out work on many items, as the rows of a picture: the items are cut into
// bands, which the calling thread and the helper threads take one at a time until none is left.
#pragma once

#include <atomic>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

class BandWorkers {
public:
    // threads in all, the calling thread among them; 1 draws on the calling thread alone. The
    // helpers start with the first run that shares out work, not before: a program that loads
    // its data after creating its device does so with one thread.
    explicit BandWorkers(int threads);
    ~BandWorkers();
    BandWorkers(const BandWorkers&) = delete;
    BandWorkers& operator=(const BandWorkers&) = delete;

    int threads() const { return threads_; }
    // Calls work(first, last) for bands that cover the items 0 to count - 1 once each, and
    // returns when every band is done.
    void run(int count, const std::function<void(int, int)>& work);

    // The number of threads a device draws with: PYRELLE_DRAW_THREADS where it is set (1 to 64),
    // otherwise one for each processor.
    static int configuredThreads();

private:
    void help();
    void takeBands();

    int threads_;
    std::vector<std::thread> helpers_;
    std::mutex mutex_;
    std::condition_variable started_, finished_;
    std::uint64_t generation_ = 0;  // counts the runs
    int busy_ = 0;                  // helpers still in the current run
    bool stopping_ = false;
    const std::function<void(int, int)>* work_ = nullptr;
    int count_ = 0;
    std::atomic<int> nextBand_{0};
};
