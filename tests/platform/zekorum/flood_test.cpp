// A machine that floods the host with connection requests it never completes keeps nobody out.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>

#include "net_fixture.h"
#include "platform/zekorum/wire.h"

using namespace nettest;

namespace {

void putBigEndian(std::vector<std::uint8_t>& out, std::uint32_t value, int width) {
    for (int i = width - 1; i >= 0; --i) out.push_back(static_cast<std::uint8_t>(value >> (8 * i)));
}

// ENet's datagram that asks for a new connection, as a library peer sends it but for its own
// connection id: a header for no peer yet, and one connect command.
std::vector<std::uint8_t> connectionRequest(std::uint32_t connectId) {
    std::vector<std::uint8_t> datagram;
    putBigEndian(datagram,
                 std::uint32_t{ENET_PROTOCOL_HEADER_FLAG_SENT_TIME} | ENET_PROTOCOL_MAXIMUM_PEER_ID,
                 2);
    putBigEndian(datagram, 0, 2);  // sent time
    datagram.push_back(std::uint8_t{ENET_PROTOCOL_COMMAND_CONNECT} |
                       std::uint8_t{ENET_PROTOCOL_COMMAND_FLAG_ACKNOWLEDGE});
    datagram.push_back(0xFF);          // channel: none
    putBigEndian(datagram, 1, 2);      // reliable sequence number
    putBigEndian(datagram, 0, 2);      // the asker's peer id
    datagram.push_back(0xFF);          // incoming session
    datagram.push_back(0xFF);          // outgoing session
    putBigEndian(datagram, 1400, 4);   // MTU
    putBigEndian(datagram, 65536, 4);  // window
    putBigEndian(datagram, zekorum::channelCount, 4);
    putBigEndian(datagram, 0, 4);     // incoming bandwidth
    putBigEndian(datagram, 0, 4);     // outgoing bandwidth
    putBigEndian(datagram, 5000, 4);  // throttle interval
    putBigEndian(datagram, 2, 4);     // throttle acceleration
    putBigEndian(datagram, 2, 4);     // throttle deceleration
    putBigEndian(datagram, connectId, 4);
    putBigEndian(datagram, zekorum::connectMagic, 4);
    return datagram;
}

// Connection requests from one UDP socket, five every 2 ms, with connection ids of their own;
// the socket never reads the answers.
class Flood {
public:
    static constexpr int requests = 5000;

    explicit Flood(std::uint16_t port) {
        thread_ = std::thread([this, port] {
            const int fd = socket(AF_INET, SOCK_DGRAM, 0);
            sockaddr_in host{};
            host.sin_family = AF_INET;
            host.sin_port = htons(port);
            host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int i = 0; i < requests; ++i) {
                const auto datagram = connectionRequest(0x10000u + static_cast<std::uint32_t>(i));
                sendto(fd, datagram.data(), datagram.size(), 0,
                       reinterpret_cast<const sockaddr*>(&host), sizeof host);
                ++sent_;
                if (i % 5 == 4) std::this_thread::sleep_for(2ms);
            }
            ::close(fd);
        });
    }
    ~Flood() { wait(); }

    int sent() const { return sent_; }
    void wait() {
        if (thread_.joinable()) thread_.join();
    }

private:
    std::atomic<int> sent_{0};
    std::thread thread_;
};

TEST(ZekorumFlood, RequestsFromOneAddressThatNeverCompleteKeepNobodyOut) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server, 2);  // one joining machine
    ASSERT_NE(port, 0);
    Flood flood(port);
    ASSERT_TRUE(waitUntil([&] { return flood.sent() >= Flood::requests / 4; }, 5000ms));

    // In the middle of the flood a machine joins within a second, and the next one is told
    // within a second that the host is full.
    const auto start = std::chrono::steady_clock::now();
    Client client = makeClient();
    const std::uint16_t index = join(*server, *client, port, 1000ms);
    const auto joinedAfter = std::chrono::steady_clock::now() - start;
    Client refused = makeClient();
    ASSERT_TRUE(refused->connect("127.0.0.1", port, 0, 0, 1));
    const auto answer = next(*refused, 1000ms);
    const auto refusedAfter = std::chrono::steady_clock::now() - start - joinedAfter;
    const int sentMeanwhile = flood.sent();
    flood.wait();
    EXPECT_EQ(index, 0);
    EXPECT_LT(joinedAfter, 1000ms);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id(), NetEvent::ServerFull);
    EXPECT_LT(refusedAfter, 1000ms);
    EXPECT_LT(sentMeanwhile, Flood::requests) << "the flood ended before the machines came";

    // None of the requests made a player, and the host still serves.
    EXPECT_TRUE(drain(*server, 100ms).empty());
    const std::uint8_t message[] = {20};
    client->send(message, 1, 0, 2, 0);
    const auto got = next(*server);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sender, 0);
}

}  // namespace
