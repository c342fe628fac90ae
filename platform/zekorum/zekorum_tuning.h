// Settings of the library that the game never changes: tests and benchmarks use them to run the
// library against a clock of their own, to find loss within a fraction of a second and to bound
// the receive queue tightly. Settings take effect at the next start or connect.
#pragma once

#include <cstdint>
#include <functional>

#include "zekorum.h"

namespace zekorum {

struct Tuning {
    // The performance counter and its counts per second; empty and 0: QueryPerformanceCounter and
    // QueryPerformanceFrequency, the game clock's own.
    std::function<std::int64_t()> counter;
    std::int64_t frequency = 0;
    // A connection whose peer stays silent this long is lost; 0: ENet's own limits (5 to 30 s).
    std::uint32_t timeoutMs = 0;
    // Bytes of received messages that may wait for the game, per peer (each message counts its
    // length plus a fixed overhead). Above half of it unreliable messages are dropped; a reliable
    // message above all of it ends that peer's connection.
    std::uint32_t queueLimitBytes = 4u << 20;
    // Events that may wait for the game. While this many wait, the host refuses new machines as
    // full, so that machines coming and going cannot grow the queue while the game is busy.
    std::uint32_t eventLimit = 1024;
};

void tune(ZekServerInterface& server, const Tuning& tuning);
void tune(ZekClientInterface& client, const Tuning& tuning);

// The UDP port a running server object listens on (0 when it does not run).
std::uint16_t boundPort(ZekServerInterface& server);

}  // namespace zekorum
