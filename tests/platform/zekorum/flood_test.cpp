// A machine that floods the host with connection requests it never completes keeps nobody out.
#include <arpa/inet.h>
#include <enet/enet.h>
#include <gtest/gtest.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <vector>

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

// Connection requests, each with a connection id of its own, from a number of UDP sockets in turn
// (each on a port of its own), in bursts with a pause between them, until the given number is sent
// or the flood is stopped; the sockets never read the answers.
class Flood {
public:
    struct Pace {
        int sockets;
        int requests;
        int burst;
        std::chrono::microseconds pause;
    };

    Flood(std::uint16_t port, Pace pace) : pace_(pace) {
        thread_ = std::thread([this, port] {
            std::vector<int> fds;
            for (int i = 0; i < pace_.sockets; ++i) fds.push_back(socket(AF_INET, SOCK_DGRAM, 0));
            sockaddr_in host{};
            host.sin_family = AF_INET;
            host.sin_port = htons(port);
            host.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
            for (int i = 0; i < pace_.requests && !stop_; ++i) {
                const auto datagram = connectionRequest(0x10000u + static_cast<std::uint32_t>(i));
                sendto(fds[static_cast<std::size_t>(i % pace_.sockets)], datagram.data(),
                       datagram.size(), 0, reinterpret_cast<const sockaddr*>(&host), sizeof host);
                ++sent_;
                if (i % pace_.burst == pace_.burst - 1) std::this_thread::sleep_for(pace_.pause);
            }
            for (const int fd : fds) ::close(fd);
        });
    }
    ~Flood() { stop(); }

    int sent() const { return sent_; }
    void wait() {
        if (thread_.joinable()) thread_.join();
    }
    void stop() {
        stop_ = true;
        wait();
    }

private:
    Pace pace_;
    std::atomic<int> sent_{0};
    std::atomic<bool> stop_{false};
    std::thread thread_;
};

// From one socket, 2,500 a second, for up to a minute: until the machines have come, however long
// a busy machine makes them take.
constexpr Flood::Pace oneSocket{1, 150000, 5, 2000us};
// From 200 ports of one address, above 400 a second, for up to a minute: far longer than any
// handshake may last, so that every ENet peer of the host is held by one at all times.
constexpr Flood::Pace manyPorts{200, 30000, 2, 4000us};

TEST(ZekorumFlood, RequestsFromOneAddressThatNeverCompleteKeepNobodyOut) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server, 2);  // one joining machine
    ASSERT_NE(port, 0);
    Flood flood(port, oneSocket);
    ASSERT_TRUE(waitUntil([&] { return flood.sent() >= 1250; }));

    // In the middle of the flood a machine joins, and the next one is told that the host is full:
    // requests that held the host's places would keep both waiting for as long as it lasts.
    Client client = makeClient();
    const std::uint16_t index = join(*server, *client, port);
    Client refused = makeClient();
    ASSERT_TRUE(refused->connect("127.0.0.1", port, 0, 0, 1));
    const auto answer = next(*refused);
    const int sentMeanwhile = flood.sent();
    flood.stop();
    EXPECT_EQ(index, 0);
    ASSERT_TRUE(answer);
    EXPECT_EQ(answer->id(), NetEvent::ServerFull);
    EXPECT_LT(sentMeanwhile, oneSocket.requests) << "the flood ended before the machines came";

    // None of the requests made a player, and the host still serves.
    EXPECT_TRUE(drain(*server, 100ms).empty());
    const std::uint8_t message[] = {20};
    client->send(message, 1, 0, 2, 0);
    const auto got = next(*server);
    ASSERT_TRUE(got);
    EXPECT_EQ(got->sender, 0);
}

TEST(ZekorumFlood, RequestsFromManyPortsOfOneAddressKeepNobodyOut) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    ASSERT_NE(port, 0);
    const auto floodStart = std::chrono::steady_clock::now();
    Flood flood(port, manyPorts);
    // Past the handshake limit: requests hold every peer that a machine could take.
    ASSERT_TRUE(waitUntil([&] { return flood.sent() >= 1200; }, 10000ms));

    // Three machines of the same address join at once in the middle of the flood.
    const auto start = std::chrono::steady_clock::now();
    std::vector<Client> clients;
    for (int i = 0; i < 3; ++i) {
        clients.push_back(makeClient());
        ASSERT_TRUE(clients.back()->connect("127.0.0.1", port, 0, 0, 1));
    }
    std::vector<std::chrono::steady_clock::duration> waited;
    for (const Client& client : clients) {
        EXPECT_TRUE(accepted(*client, 10000ms));
        waited.push_back(std::chrono::steady_clock::now() - start);
    }
    EXPECT_LT(flood.sent(), manyPorts.requests) << "the flood ended before the machines came";
    const double floodSeconds =
        std::chrono::duration<double>(std::chrono::steady_clock::now() - floodStart).count();
    const int floodSent = flood.sent();
    flood.stop();
    for (const auto& wait : waited) {
        std::printf("accepted during a flood of %.0f requests a second after %.0f ms\n",
                    floodSent / floodSeconds, std::chrono::duration<double, std::milli>(wait).count());
    }

    // The host told its game of the three, and of nobody else.
    const auto joined = drain(*server, 200ms);
    ASSERT_EQ(joined.size(), 3u);
    for (const Message& message : joined) EXPECT_EQ(message.id(), NetEvent::NewConnection);
}

}  // namespace
