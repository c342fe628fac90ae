// The library's speed over loopback. Latency: round trips of the library and of plain UDP on the
// same machine, taken in turns, so that each library round trip has a UDP one beside it under the
// same load; the one-way latency the library adds is half of each difference, given as percentiles
// of those differences. Throughput: the messages per second that a host broadcasts to fifteen
// joining machines while it keeps at most a window of messages ahead of the slowest.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/prctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "platform/zekorum/zekorum.h"
#include "platform/zekorum/zekorum_tuning.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int roundTrips = 20000;
constexpr int warmUp = 500;
constexpr std::uint32_t messageLength = 28;  // the game's longest message

struct Percentiles {
    double p50;
    double p99;
    double p999;
};

Percentiles percentiles(std::vector<double> values) {
    std::sort(values.begin(), values.end());
    const auto at = [&](double q) { return values[static_cast<std::size_t>(q * (values.size() - 1))]; };
    return {at(0.50), at(0.99), at(0.999)};
}

double microsecondsSince(Clock::time_point start) {
    return std::chrono::duration<double, std::micro>(Clock::now() - start).count();
}

sockaddr_in loopback(std::uint16_t port) {
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_port = htons(port);
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    return address;
}

int boundSocket() {
    const int fd = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in address = loopback(0);
    bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
    return fd;
}

std::uint16_t portOf(int fd) {
    sockaddr_in address{};
    socklen_t length = sizeof address;
    getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
    return ntohs(address.sin_port);
}

// The reference: blocking UDP sockets, one thread answering each datagram at once.
class UdpEcho {
public:
    UdpEcho() : pinger_(boundSocket()), ponger_(boundSocket()), toPonger_(loopback(portOf(ponger_))) {
        answer_ = std::thread([this] {
            const sockaddr_in toPinger = loopback(portOf(pinger_));
            std::uint8_t buffer[64];
            for (;;) {
                const auto got = recv(ponger_, buffer, sizeof buffer, 0);
                if (got <= 0 || buffer[0] == 0) return;  // the stop datagram
                sendto(ponger_, buffer, static_cast<std::size_t>(got), 0, reinterpret_cast<const sockaddr*>(&toPinger),
                       sizeof toPinger);
            }
        });
    }
    ~UdpEcho() {
        const std::uint8_t stop = 0;
        sendto(pinger_, &stop, 1, 0, reinterpret_cast<const sockaddr*>(&toPonger_), sizeof toPonger_);
        answer_.join();
        close(pinger_);
        close(ponger_);
    }

    double roundTrip() {
        std::uint8_t buffer[64] = {20};
        const auto start = Clock::now();
        sendto(pinger_, buffer, messageLength, 0, reinterpret_cast<const sockaddr*>(&toPonger_), sizeof toPonger_);
        recv(pinger_, buffer, sizeof buffer, 0);
        return microsecondsSince(start);
    }

private:
    int pinger_;
    int ponger_;
    sockaddr_in toPonger_;
    std::thread answer_;
};

// How often a waiting game thread asks for packets: often enough to add only tens of
// microseconds, rarely enough to leave the cores to the service threads (a thread that spins holds
// a core that a woken service thread may wait for whole scheduler ticks to get on a busy machine).
constexpr auto pollInterval = std::chrono::microseconds(20);

// Takes the next packet. Nothing within ten seconds means the library is broken: the run ends.
template <class Object>
ReceivedPacket* await(Object& object) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (ReceivedPacket* packet = object.receive()) return packet;
        std::this_thread::sleep_for(pollInterval);
    }
    std::fprintf(stderr, "no packet within 10 s\n");
    std::exit(1);
}

template <class Object>
void awaitEvent(Object& object) {
    object.releasePacket(await(object));
}

// The library: the host's game thread answers each message to its sender, with the same
// reliability; the joining machine's game thread waits for the answer.
class LibraryEcho {
public:
    explicit LibraryEcho(int reliability)
        : reliability_(reliability),
          server_(ClientServerFactory::GetZekServerInterface()),
          client_(ClientServerFactory::GetZekClientInterface()) {
        server_->start(16, 0, 1, 0);
        client_->connect("127.0.0.1", zekorum::boundPort(*server_), 0, 0, 1);
        awaitEvent(*client_);  // accepted
        awaitEvent(*server_);  // new connection
        answer_ = std::thread([this] {
            while (!done_) {
                ReceivedPacket* packet = server_->receive();
                if (packet == nullptr) {
                    std::this_thread::sleep_for(pollInterval);
                    continue;
                }
                server_->send(packet->bytes, packet->length, 0, reliability_, 0, packet->sender, 0, 0);
                server_->releasePacket(packet);
            }
        });
    }
    ~LibraryEcho() {
        done_ = true;
        answer_.join();
        ClientServerFactory::DestroyZekClientInterface(client_);
        ClientServerFactory::DestroyZekServerInterface(server_);
    }

    double roundTrip() {
        const std::uint8_t message[messageLength] = {20};
        const auto start = Clock::now();
        client_->send(message, messageLength, 0, reliability_, 0);
        client_->releasePacket(await(*client_));
        return microsecondsSince(start);
    }

private:
    int reliability_;
    ZekServerInterface* server_;
    ZekClientInterface* client_;
    std::atomic<bool> done_{false};
    std::thread answer_;
};

struct Latency {
    Percentiles udp;    // one-way, of plain UDP
    Percentiles added;  // one-way, library minus plain UDP
};

Latency latency(int reliability) {
    UdpEcho udp;
    LibraryEcho library(reliability);
    std::vector<double> udpOneWay;
    std::vector<double> added;
    for (int i = 0; i < warmUp + roundTrips; ++i) {
        const double reference = udp.roundTrip();
        const double ours = library.roundTrip();
        if (i < warmUp) continue;
        udpOneWay.push_back(reference / 2);
        added.push_back((ours - reference) / 2);
    }
    return {percentiles(udpOneWay), percentiles(added)};
}

// Messages per second that reach all fifteen joining machines. The host keeps at most a window of
// messages ahead of the slowest machine, as a game sends in bursts of a frame's worth.
double broadcastRate(int messages, int window) {
    ZekServerInterface* server = ClientServerFactory::GetZekServerInterface();
    server->start(16, 0, 1, 0);
    const std::uint16_t port = zekorum::boundPort(*server);
    std::vector<ZekClientInterface*> clients;
    for (int i = 0; i < 15; ++i) {
        clients.push_back(ClientServerFactory::GetZekClientInterface());
        clients.back()->connect("127.0.0.1", port, 0, 0, 1);
        awaitEvent(*clients.back());
        awaitEvent(*server);
    }
    std::vector<std::thread> readers;
    std::vector<std::atomic<int>> received(clients.size());
    for (std::size_t c = 0; c < clients.size(); ++c) {
        readers.emplace_back([&, c] {
            // Each machine takes what has come, then pauses as a game between two frames would
            // (and leaves the cores to the service threads).
            const auto deadline = Clock::now() + std::chrono::seconds(60);
            while (received[c] < messages && Clock::now() < deadline) {
                while (ReceivedPacket* packet = clients[c]->receive()) {
                    clients[c]->releasePacket(packet);
                    ++received[c];
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        });
    }
    const auto slowest = [&] {
        int least = messages;
        for (const auto& count : received) least = std::min(least, count.load());
        return least;
    };
    const std::uint8_t message[messageLength] = {26};
    const auto start = Clock::now();
    for (int i = 0; i < messages; ++i) {
        while (i - slowest() >= window) std::this_thread::sleep_for(std::chrono::microseconds(50));
        server->send(message, messageLength, 1, 2, 0, noPlayerId, 1, 0);
    }
    for (std::thread& reader : readers) reader.join();
    const double seconds = microsecondsSince(start) / 1e6;
    for (ZekClientInterface* client : clients) ClientServerFactory::DestroyZekClientInterface(client);
    ClientServerFactory::DestroyZekServerInterface(server);
    return messages / seconds;
}

}  // namespace

int main() {
    std::setvbuf(stdout, nullptr, _IOLBF, 0);
    // Sleeps as short as asked (the default slack adds 50 microseconds to each); the threads
    // started from here on inherit it.
    prctl(PR_SET_TIMERSLACK, 1UL);
    std::printf("one-way latency over loopback, %d round trips of %u bytes in turns with plain UDP (microseconds):\n",
                roundTrips, messageLength);
    for (int reliability : {2, 1}) {
        const Latency measured = latency(reliability);
        std::printf("  reliability %d: plain UDP p50 %6.1f p99 %6.1f; added by the library p50 %6.1f p99 %6.1f "
                    "p99.9 %6.1f (target p99.9 <= 1000)\n",
                    reliability, measured.udp.p50, measured.udp.p99, measured.added.p50, measured.added.p99,
                    measured.added.p999);
    }
    const int messages = 20000;
    std::printf("host broadcast to 15 joining machines, %d reliable messages of %u bytes:\n", messages, messageLength);
    const double near = broadcastRate(messages, 100);
    std::printf("  at most  100 ahead: %7.0f messages/s\n", near);
    const double far = broadcastRate(messages, 1000);
    std::printf("  at most 1000 ahead: %7.0f messages/s (%.2f of the rate at 100 ahead; target >= 0.5)\n", far,
                far / near);
    return 0;
}
