// Timestamped messages arrive with their send time in the receiver's game clock: the offset of
// the NTP-style exchange, the choice of the fastest round trip, and the clamp to the arrival.
#include <gtest/gtest.h>

#include <time.h>

#include "clock_sync.h"
#include "net_fixture.h"

using namespace nettest;
using zekorum::ClockSync;

namespace {

constexpr std::int64_t tick = 65536;  // one game clock tick in fine units

TEST(ZekorumClockSync, RewritesIntoOurClockAndNeverPastTheArrival) {
    struct Case {
        const char* name;
        std::int64_t peerAhead;  // fine ticks; 0 with synced false: no sample taken
        bool synced;
        std::uint32_t peerTicks;
        std::uint32_t arrival;
        std::uint32_t expected;
    };
    const Case cases[] = {
        {"before any sample: the arrival", 0, false, 5000, 7000, 7000},
        {"peer ahead", 1000 * tick, true, 11000, 10500, 10000},
        {"peer behind", -1000 * tick, true, 9000, 10500, 10000},
        {"rounded to the nearest tick", 1000 * tick + tick / 2 + 1, true, 11000, 10500, 9999},
        {"later than the arrival: the arrival", 1000 * tick, true, 11800, 10500, 10500},
        {"across the wrap of the 32-bit clock", -100 * tick, true, 0xFFFFFFF0u, 0x80u, 0x54u},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockSync sync;
        if (c.synced) {
            // A request at our 1000 ticks, answered at once: round trip 0.
            sync.requested(1000 * tick);
            ASSERT_TRUE(sync.answered(1000 * tick, 1000 * tick + c.peerAhead, 1000 * tick));
        }
        EXPECT_EQ(sync.toLocal(c.peerTicks, c.arrival), c.expected);
    }
}

TEST(ZekorumClockSync, KeepsTheFastestRoundTripAndRefusesUnaskedAnswers) {
    ClockSync sync;
    EXPECT_TRUE(sync.wantsRequest(0));
    EXPECT_FALSE(sync.answered(100, 500, 120)) << "nothing was asked";

    sync.requested(100 * tick);
    EXPECT_FALSE(sync.answered(99 * tick, 500 * tick, 120 * tick)) << "another request's answer";
    // Round trip 2 ticks: the peer is 400 ticks ahead.
    ASSERT_TRUE(sync.answered(100 * tick, 501 * tick, 102 * tick));
    EXPECT_EQ(sync.offset(), 400 * tick);
    EXPECT_FALSE(sync.answered(100 * tick, 501 * tick, 102 * tick)) << "answered twice";

    // Round trip 40 ticks, skewed by the delay: worse, not taken.
    sync.requested(200 * tick);
    ASSERT_TRUE(sync.answered(200 * tick, 630 * tick, 240 * tick));
    EXPECT_EQ(sync.offset(), 400 * tick);
    EXPECT_EQ(sync.roundTrip(), 2 * tick);
}

// A clock of its own for each object: the monotonic clock in nanoseconds, shifted.
std::int64_t nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
constexpr std::int64_t frequency = 1000000000;
constexpr std::int64_t countsPerTick = frequency >> 10;

zekorum::Tuning shiftedClock(std::int64_t shift) {
    zekorum::Tuning tuning = fastTuning();
    tuning.counter = [shift] { return nanoseconds() + shift; };
    tuning.frequency = frequency;
    return tuning;
}

std::uint32_t ticksAt(std::int64_t counts) { return static_cast<std::uint32_t>(counts / countsPerTick); }

std::vector<std::uint8_t> stamped(std::uint32_t ticks) {
    return {NetEvent::Timestamp, static_cast<std::uint8_t>(ticks), static_cast<std::uint8_t>(ticks >> 8),
            static_cast<std::uint8_t>(ticks >> 16), static_cast<std::uint8_t>(ticks >> 24), 25, 7};
}

std::uint32_t stampOf(const Message& message) {
    return message.bytes.at(1) | message.bytes.at(2) << 8 | message.bytes.at(3) << 16 |
           static_cast<std::uint32_t>(message.bytes.at(4)) << 24;
}

TEST(ZekorumClock, SendTimesArriveInTheReceiversClockWithinTwoTicks) {
    struct Case {
        const char* name;
        std::int64_t hostShift;    // counts
        std::int64_t clientShift;  // counts
    };
    // The wrap case: the client's 32-bit clock passes 2^32 during the exchange.
    const std::int64_t wrap = (std::int64_t{1} << 32) * countsPerTick;
    const Case cases[] = {
        {"host far ahead", 3600 * frequency, 0},
        {"client far ahead", 0, 86400 * frequency},
        {"client's clock wraps", 0, wrap - nanoseconds() + frequency / 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Server server = makeServer(shiftedClock(c.hostShift));
        const std::uint16_t port = startServer(*server);
        Client client = makeClient(shiftedClock(c.clientShift));
        ASSERT_EQ(join(*server, *client, port), 0);
        // The exchanges at connection take a few round trips.
        std::this_thread::sleep_for(50ms);

        for (int round = 0; round < 5; ++round) {
            std::int64_t now = nanoseconds();
            client->send(stamped(ticksAt(now + c.clientShift)).data(), 7, 0, 2, 0);
            const auto atHost = next(*server);
            const std::uint32_t hostNow = ticksAt(nanoseconds() + c.hostShift);
            ASSERT_TRUE(atHost);
            EXPECT_EQ(atHost->bytes[5], 25);
            EXPECT_LE(std::abs(static_cast<std::int32_t>(stampOf(*atHost) - ticksAt(now + c.hostShift))), 1);
            EXPECT_LE(static_cast<std::int32_t>(stampOf(*atHost) - hostNow), 0);

            now = nanoseconds();
            server->send(stamped(ticksAt(now + c.hostShift)).data(), 7, 0, 2, 0, noPlayerId, 1, 0);
            const auto atClient = next(*client);
            const std::uint32_t clientNow = ticksAt(nanoseconds() + c.clientShift);
            ASSERT_TRUE(atClient);
            EXPECT_LE(std::abs(static_cast<std::int32_t>(stampOf(*atClient) - ticksAt(now + c.clientShift))), 1);
            EXPECT_LE(static_cast<std::int32_t>(stampOf(*atClient) - clientNow), 0);
        }

        // A send time in the future is brought back to the arrival.
        client->send(stamped(ticksAt(nanoseconds() + c.clientShift) + 5000).data(), 7, 0, 2, 0);
        const auto future = next(*server);
        ASSERT_TRUE(future);
        EXPECT_LE(static_cast<std::int32_t>(stampOf(*future) - ticksAt(nanoseconds() + c.hostShift)), 0);
    }
}

}  // namespace
