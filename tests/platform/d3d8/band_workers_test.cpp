// The threads that share out a run's bands: run after run, with band counts that grow and shrink,
// each item is done once and before its run returns. A helper that still held the end of one run
// could once take a band past it with the next run's half-written fields: an item done twice, or a
// call of a work that was gone.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <atomic>

#include "platform/d3d8/band_workers.h"

TEST(BandWorkers, EachItemOfEveryRunIsDoneOnceBeforeTheRunReturns) {
    constexpr int kMost = 64;
    for (const int threads : {2, 3, 8}) {
        BandWorkers workers(threads);
        std::array<std::atomic<int>, kMost> hits{};
        for (int round = 0; round < 20000; ++round) {
            const int count = round % 2 == 1 ? kMost : 2 + round % 7;
            for (auto& hit : hits) hit.store(0, std::memory_order_relaxed);
            std::atomic<int> outside{0};
            workers.run(count, 1, [&](int first, int last) {
                if (first < 0 || last > count || first >= last) outside.fetch_add(1);
                for (int item = std::max(first, 0); item < std::min(last, kMost); ++item)
                    hits[item].fetch_add(1);
            });
            ASSERT_EQ(outside.load(), 0) << threads << " threads, run " << round;
            for (int item = 0; item < kMost; ++item)
                ASSERT_EQ(hits[item].load(), item < count ? 1 : 0)
                    << threads << " threads, run " << round << ", item " << item;
        }
    }
}
