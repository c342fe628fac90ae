// A joining machine's acceptance: the game hears of it only once the machine can place the host's
// send times in its own clock, and the host's messages that overtake it are handed after it.
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <time.h>

#include <limits>

#include "net_fixture.h"
#include "raw_peer.h"
#include "relay.h"

using namespace nettest;
using zekorum::ControlFrame;
using zekorum::FrameType;

namespace {

std::uint16_t bigEndian16(const std::uint8_t* bytes) {
    return static_cast<std::uint16_t>(bytes[0] << 8 | bytes[1]);
}

// Whether an ENet datagram carries a reliable message on the channel whose first byte is first.
// A datagram is a header (the peer id, and the sent time when its top bit says so) and commands,
// each with its fixed part and, for the sending commands, the message.
bool carriesReliable(const std::uint8_t* data, std::size_t length, std::uint8_t channel,
                     std::uint8_t first) {
    if (length < 2) return false;
    std::size_t at = (bigEndian16(data) & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    while (at + 4 <= length) {
        const std::uint8_t command = data[at] & ENET_PROTOCOL_COMMAND_MASK;
        const std::size_t size = enet_protocol_command_size(command);
        if (size == 0 || at + size > length) return false;
        std::size_t message = 0;
        switch (command) {
            case ENET_PROTOCOL_COMMAND_SEND_RELIABLE:
                message = bigEndian16(data + at + 4);
                if (data[at + 1] == channel && message > 0 && at + size < length &&
                    data[at + size] == first)
                    return true;
                break;
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE:
            case ENET_PROTOCOL_COMMAND_SEND_UNSEQUENCED:
            case ENET_PROTOCOL_COMMAND_SEND_FRAGMENT:
            case ENET_PROTOCOL_COMMAND_SEND_UNRELIABLE_FRAGMENT:
                message = bigEndian16(data + at + 6);
                break;
            default:
                break;
        }
        at += size + message;
    }
    return false;
}

TEST(ZekorumHandshake, MessagesThatOvertakeTheAcceptanceAreHandedAfterIt) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    // The datagram that carries the host's Accept frame is lost once; ENet sends it again later,
    // after the host's game has sent the new player the round's first messages.
    bool lost = false;
    Relay relay(port, 0ms,
                [&lost](Relay::Direction direction, const std::uint8_t* data, std::size_t length) {
                    if (lost || direction != Relay::Direction::ToClient) return false;
                    lost = carriesReliable(data, length, zekorum::controlChannel,
                                           static_cast<std::uint8_t>(FrameType::Accept));
                    return lost;
                });
    Client client = makeClient();
    ASSERT_TRUE(client->connect("127.0.0.1", relay.port(), 0, 0, 1));

    const auto joined = next(*server);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->id(), NetEvent::NewConnection);
    const std::vector<std::uint8_t> roundStart = {22, 3, 0, 1};
    const std::vector<std::uint8_t> spawn = {23, 0, 5, 5};
    server->send(roundStart.data(), 4, 1, 2, 0, joined->sender, 0, 0);
    server->send(spawn.data(), 4, 1, 2, 0, joined->sender, 0, 0);

    const auto got = collect(*client, 3);
    EXPECT_EQ(relay.dropped(), 1);
    ASSERT_EQ(got.size(), 3u);
    EXPECT_EQ(got[0].id(), NetEvent::ConnectionAccepted);
    EXPECT_EQ(got[1].bytes, roundStart);
    EXPECT_EQ(got[2].bytes, spawn);
    EXPECT_TRUE(client->isConnected());
}

// The game clock of the process in fine ticks (1/65536 of a tick), as the library reads it.
constexpr std::int64_t countsPerTick = 1000000000 >> 10;
std::int64_t nanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return static_cast<std::int64_t>(now.tv_sec) * 1000000000 + now.tv_nsec;
}
std::int64_t fineNow() {
    const std::int64_t count = nanoseconds();
    return count / countsPerTick * 65536 + (count % countsPerTick) * 65536 / countsPerTick;
}

TEST(ZekorumHandshake, TheAcceptanceWaitsForAFirstSaneClockSample) {
    RawPeer host(true);
    Client client = makeClient();
    ASSERT_TRUE(client->connect("127.0.0.1", host.port(), 0, 0, 1));
    ASSERT_TRUE(host.accept());

    // The host's clock is an hour ahead; its first two answers are the extremes of the field.
    const std::int64_t ahead = std::int64_t{3600} * 1024 * 65536;
    int answers = 0;
    host.clockTime = [&](std::int64_t) {
        ++answers;
        if (answers == 1) return std::numeric_limits<std::int64_t>::max();
        if (answers == 2) return std::numeric_limits<std::int64_t>::min();
        return fineNow() + ahead;
    };
    host.sendFrame(ControlFrame{FrameType::Accept, 2, 0, 0});
    ASSERT_TRUE(host.serviceUntil([&](const ENetEvent&) { return answers == 2; }));
    host.idle(20ms);
    EXPECT_TRUE(drain(*client, 20ms).empty()) << "accepted before any sane clock sample";
    EXPECT_FALSE(client->isConnected());

    ASSERT_TRUE(host.serviceUntil([&](const ENetEvent&) { return answers == 3; }));
    host.idle(20ms);
    ASSERT_TRUE(accepted(*client));
    EXPECT_EQ(client->getOwnPlayerIndex(), 2);

    // The first timestamped message, sent 10 ticks ago by the host's clock, is placed in ours:
    // the hour's offset taken out, to within the round trips of a busy machine (a second).
    const auto now = static_cast<std::uint32_t>(fineNow() >> 16);
    const std::uint32_t sent = now + static_cast<std::uint32_t>(ahead >> 16) - 10;
    host.send(0, {NetEvent::Timestamp, static_cast<std::uint8_t>(sent),
                  static_cast<std::uint8_t>(sent >> 8), static_cast<std::uint8_t>(sent >> 16),
                  static_cast<std::uint8_t>(sent >> 24), 26});
    host.idle(20ms);
    const auto stamped = next(*client);
    ASSERT_TRUE(stamped);
    ASSERT_EQ(stamped->bytes.size(), 6u);
    const std::uint32_t local = stamped->bytes[1] | stamped->bytes[2] << 8 |
                                stamped->bytes[3] << 16 |
                                static_cast<std::uint32_t>(stamped->bytes[4]) << 24;
    EXPECT_NEAR(static_cast<std::int32_t>(local - now), -10, 1024);
}

}  // namespace
