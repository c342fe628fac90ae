// Timestamped messages arrive with their send time in the receiver's game clock: the offset of
// the NTP-style exchange, the choice of the fastest round trip, the refusal of absurd samples,
// and the clamp to the arrival; end to end over a link slow enough for a missing sync to show, and
// the round trip that the host measures of each joining machine.
#include <gtest/gtest.h>

#include <time.h>

#include <limits>

#include "net_fixture.h"
#include "platform/zekorum/clock_sync.h"
#include "relay.h"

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

TEST(ZekorumClockSync, IgnoresSamplesOfAnAbsurdOffsetOrRoundTrip) {
    constexpr std::int64_t big = std::numeric_limits<std::int64_t>::max();
    constexpr std::int64_t small = std::numeric_limits<std::int64_t>::min();
    struct Case {
        const char* name;
        std::int64_t t0;
        std::int64_t peerTime;
        std::int64_t t3;
    };
    const Case cases[] = {
        {"the largest peer time", 1000 * tick, big, 1001 * tick},
        {"the smallest peer time", 1000 * tick, small, 1001 * tick},
        {"the smallest peer time, our clock far on", big / 2, small, big / 2 + tick},
        {"the largest peer time, our clock far back", small / 2, big, small / 2 + tick},
        {"an offset past the bound", 0, ClockSync::maxOffset + 1, 0},
        {"an offset past the bound, behind", 0, -ClockSync::maxOffset - 1, 0},
        {"a round trip of minutes", 0, 0, 60 * 1024 * tick},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ClockSync sync;
        sync.requested(c.t0);
        EXPECT_FALSE(sync.answered(c.t0, c.peerTime, c.t3));
        EXPECT_FALSE(sync.synced());
        // The request still waits for its answer.
        EXPECT_TRUE(sync.answered(c.t0, c.t0 + 7 * tick, c.t0));
        EXPECT_EQ(sync.offset(), 7 * tick);
    }
}

TEST(ZekorumClockSync, RepeatsALostFirstRequestSoonerThanLaterOnes) {
    constexpr std::int64_t second = 1024 * tick;
    ClockSync sync;
    sync.requested(0);
    // Before any sample: after a quarter second, then half a second, then a second.
    EXPECT_FALSE(sync.wantsRequest(second / 4 - 1));
    EXPECT_TRUE(sync.wantsRequest(second / 4));
    sync.requested(second / 4);
    EXPECT_FALSE(sync.wantsRequest(second / 4 + second / 2 - 1));
    EXPECT_TRUE(sync.wantsRequest(second / 4 + second / 2));
    sync.requested(second);
    EXPECT_FALSE(sync.wantsRequest(2 * second - 1));
    EXPECT_TRUE(sync.wantsRequest(2 * second));
    ASSERT_TRUE(sync.answered(second, second, second + tick));

    // The burst goes on at once; then a lost request is repeated after a second.
    for (int i = 1; i < ClockSync::burstSamples; ++i) {
        const std::int64_t t0 = 2 * second + i * tick;
        ASSERT_TRUE(sync.wantsRequest(t0));
        sync.requested(t0);
        ASSERT_TRUE(sync.answered(t0, t0, t0 + tick));
    }
    EXPECT_FALSE(sync.wantsRequest(3 * second));
    sync.requested(4 * second);
    EXPECT_FALSE(sync.wantsRequest(5 * second - 1));
    EXPECT_TRUE(sync.wantsRequest(5 * second));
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
    zekorum::Tuning tuning;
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

TEST(ZekorumClock, SendTimesArriveInTheReceiversClockOverASlowLink) {
    struct Case {
        const char* name;
        std::int64_t hostShift;    // counts
        std::int64_t clientShift;  // counts
    };
    // The wrap case: the client's 32-bit clock passes 2^32 during the exchange.
    const std::int64_t wrap = (std::int64_t{1} << 32) * countsPerTick;
    const Case cases[] = {
        {"host an hour ahead", 3600 * frequency, 0},
        {"client a day ahead", 0, 86400 * frequency},
        {"client's clock wraps", 0, wrap - nanoseconds() + frequency},
    };
    // Each way takes 80 ms, that is 82 ticks. Without the clock exchange a send time would be off
    // by all of it (or by the clocks' whole difference); with it, by what the scheduling of the
    // relay and of the library's threads on a busy machine makes uneven between the two ways,
    // which stays well below half of it.
    constexpr auto delay = 80ms;
    const auto delayTicks = static_cast<std::int32_t>(delay.count() * 1024 / 1000);
    constexpr std::int32_t slack = 40;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        zekorum::Tuning hostTuning = shiftedClock(c.hostShift);
        zekorum::Tuning clientTuning = shiftedClock(c.clientShift);
        hostTuning.timeoutMs = clientTuning.timeoutMs = 2000;
        Server server = makeServer(hostTuning);
        const std::uint16_t port = startServer(*server);
        Relay relay(port, delay);
        Client client = makeClient(clientTuning);
        ASSERT_EQ(join(*server, *client, relay.port()), 0);

        // From the first message on: the send time in the receiver's clock, so that the delay the
        // receiver measures is the link's.
        for (int round = 0; round < 3; ++round) {
            std::int64_t sent = nanoseconds();
            client->send(stamped(ticksAt(sent + c.clientShift)).data(), 7, 0, 2, 0);
            const auto atHost = next(*server);
            const std::uint32_t hostNow = ticksAt(nanoseconds() + c.hostShift);
            ASSERT_TRUE(atHost);
            EXPECT_EQ(atHost->bytes[5], 25);
            EXPECT_NEAR(static_cast<std::int32_t>(stampOf(*atHost) - ticksAt(sent + c.hostShift)), 0, slack);
            EXPECT_GE(static_cast<std::int32_t>(hostNow - stampOf(*atHost)), delayTicks - slack);

            sent = nanoseconds();
            server->send(stamped(ticksAt(sent + c.hostShift)).data(), 7, 0, 2, 0, noPlayerId, 1, 0);
            const auto atClient = next(*client);
            const std::uint32_t clientNow = ticksAt(nanoseconds() + c.clientShift);
            ASSERT_TRUE(atClient);
            EXPECT_NEAR(static_cast<std::int32_t>(stampOf(*atClient) - ticksAt(sent + c.clientShift)), 0, slack);
            EXPECT_GE(static_cast<std::int32_t>(clientNow - stampOf(*atClient)), delayTicks - slack);
        }

        // A send time in the future is brought back to the arrival.
        client->send(stamped(ticksAt(nanoseconds() + c.clientShift) + 5000).data(), 7, 0, 2, 0);
        const auto future = next(*server);
        ASSERT_TRUE(future);
        EXPECT_LE(static_cast<std::int32_t>(stampOf(*future) - ticksAt(nanoseconds() + c.hostShift)), 0);
    }
}

// The host measures each joining machine's round trip itself: it is there when the game hears of
// the machine, it holds at least the link's two ways, and it is 0 for an index without a
// connection, also once the machine has left.
TEST(ZekorumClock, HostMeasuresTheRoundTripOfEachJoiningMachine) {
    constexpr auto delay = 100ms;
    const auto linkTicks = static_cast<std::uint32_t>(2 * delay.count() * 1024 / 1000);
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    EXPECT_EQ(server->getRoundTrip(0), 0u);
    Relay relay(port, delay);
    Client client = makeClient();
    ASSERT_EQ(join(*server, *client, relay.port()), 0);
    EXPECT_GE(server->getRoundTrip(0), linkTicks);
    EXPECT_EQ(server->getRoundTrip(1), 0u);
    EXPECT_EQ(server->getRoundTrip(noPlayerId), 0u);

    client->disconnect();
    const auto left = next(*server);
    ASSERT_TRUE(left);
    EXPECT_EQ(left->id(), NetEvent::PlayerDisconnected);
    EXPECT_EQ(server->getRoundTrip(0), 0u);
}

}  // namespace
