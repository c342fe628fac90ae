// The library's speed over loopback, with a plain UDP ping-pong on the same machine beside it:
// the one-way latency that the library adds (p50 and p99 of round trips halved), and the
// messages per second that a host broadcasts to fifteen joining machines.
#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "zekorum.h"
#include "zekorum_tuning.h"

namespace {

using Clock = std::chrono::steady_clock;

constexpr int roundTrips = 20000;
constexpr int warmUp = 500;
constexpr std::uint32_t messageLength = 28;  // the game's longest message

struct Percentiles {
    double p50;
    double p99;
};

// Of one-way times in microseconds: half of each round trip.
Percentiles oneWay(std::vector<double> roundTripsUs) {
    std::sort(roundTripsUs.begin(), roundTripsUs.end());
    const auto at = [&](double q) { return roundTripsUs[static_cast<std::size_t>(q * (roundTripsUs.size() - 1))] / 2; };
    return {at(0.50), at(0.99)};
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
std::vector<double> udpPingPong() {
    const int pinger = boundSocket();
    const int ponger = boundSocket();
    const sockaddr_in toPonger = loopback(portOf(ponger));
    const sockaddr_in toPinger = loopback(portOf(pinger));
    std::thread answer([&] {
        std::uint8_t buffer[64];
        for (int i = 0; i < warmUp + roundTrips; ++i) {
            const auto got = recv(ponger, buffer, sizeof buffer, 0);
            sendto(ponger, buffer, static_cast<std::size_t>(got), 0, reinterpret_cast<const sockaddr*>(&toPinger),
                   sizeof toPinger);
        }
    });
    std::vector<double> times;
    std::uint8_t buffer[64] = {20};
    for (int i = 0; i < warmUp + roundTrips; ++i) {
        const auto start = Clock::now();
        sendto(pinger, buffer, messageLength, 0, reinterpret_cast<const sockaddr*>(&toPonger), sizeof toPonger);
        recv(pinger, buffer, sizeof buffer, 0);
        if (i >= warmUp) times.push_back(microsecondsSince(start));
    }
    answer.join();
    close(pinger);
    close(ponger);
    return times;
}

// Takes the next packet, spinning as a game loop that does nothing else would. Nothing within
// ten seconds means the library is broken: the run ends.
template <class Object>
ReceivedPacket* await(Object& object) {
    const auto deadline = Clock::now() + std::chrono::seconds(10);
    while (Clock::now() < deadline) {
        if (ReceivedPacket* packet = object.receive()) return packet;
        std::this_thread::yield();
    }
    std::fprintf(stderr, "no packet within 10 s\n");
    std::exit(1);
}

template <class Object>
void awaitEvent(Object& object) {
    object.releasePacket(await(object));
}

// The library: the host answers each message to its sender, reliably.
std::vector<double> libraryPingPong(int reliability) {
    ZekServerInterface* server = ClientServerFactory::GetZekServerInterface();
    ZekClientInterface* client = ClientServerFactory::GetZekClientInterface();
    server->start(16, 0, 1, 0);
    client->connect("127.0.0.1", zekorum::boundPort(*server), 0, 0, 1);
    awaitEvent(*client);  // accepted
    awaitEvent(*server);  // new connection
    std::atomic<bool> done{false};
    std::thread answer([&] {
        while (!done) {
            ReceivedPacket* packet = server->receive();
            if (packet == nullptr) {
                std::this_thread::yield();
                continue;
            }
            server->send(packet->bytes, packet->length, 0, reliability, 0, packet->sender, 0, 0);
            server->releasePacket(packet);
        }
    });
    std::vector<double> times;
    const std::uint8_t message[messageLength] = {20};
    for (int i = 0; i < warmUp + roundTrips; ++i) {
        const auto start = Clock::now();
        client->send(message, messageLength, 0, reliability, 0);
        client->releasePacket(await(*client));
        if (i >= warmUp) times.push_back(microsecondsSince(start));
    }
    done = true;
    answer.join();
    ClientServerFactory::DestroyZekClientInterface(client);
    ClientServerFactory::DestroyZekServerInterface(server);
    return times;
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
    const Percentiles udp = oneWay(udpPingPong());
    std::printf("one-way latency over loopback, %d round trips of %u bytes (microseconds):\n", roundTrips,
                messageLength);
    std::printf("  plain UDP                     p50 %7.1f   p99 %7.1f\n", udp.p50, udp.p99);
    for (int reliability : {2, 1}) {
        const Percentiles library = oneWay(libraryPingPong(reliability));
        std::printf("  library, reliability %d        p50 %7.1f   p99 %7.1f   added at p99 %7.1f (target < 1000)\n",
                    reliability, library.p50, library.p99, library.p99 - udp.p99);
    }
    const int messages = 20000;
    for (int window : {100, 1000}) {
        std::printf("host broadcast to 15 joining machines, %d reliable messages of %u bytes, at most %d ahead: "
                    "%.0f messages/s\n",
                    messages, messageLength, window, broadcastRate(messages, window));
    }
    return 0;
}
