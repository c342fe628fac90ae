// A UDP relay on 127.0.0.1 between one joining machine and a host, to give the library a link
// that is slow or loses what a test chooses. The joining machine connects to the relay's port; the
// relay forwards what it sends to the host from a socket of its own and the host's answers back,
// each datagram after its delay unless the filter drops it or the link is cut. The delay may differ
// from one datagram to the next, so that a later datagram can overtake an earlier one.
#pragma once

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <thread>
#include <vector>

namespace nettest {

class Relay {
public:
    enum class Direction { ToHost, ToClient };
    // Answers true for a datagram to drop. Runs on the relay's thread.
    using Filter = std::function<bool(Direction, const std::uint8_t* data, std::size_t length)>;
    // Answers the delay of each datagram it lets through. Runs on the relay's thread.
    using Delay = std::function<std::chrono::nanoseconds(Direction)>;

    // Between ports of 127.0.0.1: the relay's own, chosen by the system, and the host's.
    explicit Relay(std::uint16_t hostPort,
                   std::chrono::milliseconds delay = std::chrono::milliseconds(0),
                   Filter filter = {})
        : Relay(
              0, loopback(hostPort), boundSocket(loopback(0)),
              [delay](Direction) { return std::chrono::nanoseconds(delay); }, std::move(filter)) {}

    // The joining machine's side on the given port of 127.0.0.1 (0: one the system chooses); the
    // host is reached at its address through the given socket, which the relay takes and closes.
    Relay(std::uint16_t port, const sockaddr_in& host, int hostSide, Delay delay, Filter filter)
        : host_(host), delay_(std::move(delay)), filter_(std::move(filter)) {
        front_ = boundSocket(loopback(port));
        back_ = hostSide;
        thread_ = std::thread([this] { run(); });
    }

    ~Relay() {
        stop_ = true;
        thread_.join();
        ::close(front_);
        ::close(back_);
    }

    Relay(const Relay&) = delete;
    Relay& operator=(const Relay&) = delete;

    // Where the joining machine connects.
    std::uint16_t port() const {
        sockaddr_in address{};
        socklen_t length = sizeof address;
        getsockname(front_, reinterpret_cast<sockaddr*>(&address), &length);
        return ntohs(address.sin_port);
    }

    // From now on nothing passes, either way: to both ends the other has vanished.
    void cut() { cut_ = true; }
    // Datagrams that the filter dropped.
    int dropped() const { return dropped_; }

private:
    using Clock = std::chrono::steady_clock;

    struct Datagram {
        Clock::time_point due;
        Direction direction;
        std::vector<std::uint8_t> bytes;
    };

    static sockaddr_in loopback(std::uint16_t port) {
        sockaddr_in address{};
        address.sin_family = AF_INET;
        address.sin_port = htons(port);
        address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        return address;
    }

    static int boundSocket(const sockaddr_in& address) {
        const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_NONBLOCK | SOCK_CLOEXEC, 0);
        bind(fd, reinterpret_cast<const sockaddr*>(&address), sizeof address);
        return fd;
    }

    // Takes every datagram waiting on the socket into the queue.
    void receive(int fd, Direction direction) {
        std::uint8_t buffer[4096];
        for (;;) {
            sockaddr_in from{};
            socklen_t length = sizeof from;
            const auto got =
                recvfrom(fd, buffer, sizeof buffer, 0, reinterpret_cast<sockaddr*>(&from), &length);
            if (got < 0) return;
            if (direction == Direction::ToHost) client_ = from;
            const auto size = static_cast<std::size_t>(got);
            if (cut_) continue;
            if (filter_ && filter_(direction, buffer, size)) {
                ++dropped_;
                continue;
            }
            const auto due = Clock::now() + delay_(direction);
            const auto later = std::upper_bound(
                queue_.begin(), queue_.end(), due,
                [](Clock::time_point time, const Datagram& queued) { return time < queued.due; });
            queue_.insert(later, Datagram{due, direction, {buffer, buffer + size}});
        }
    }

    void run() {
        while (!stop_) {
            const auto now = Clock::now();
            while (!queue_.empty() && queue_.front().due <= now) {
                const Datagram& datagram = queue_.front();
                const bool toHost = datagram.direction == Direction::ToHost;
                const sockaddr_in& to = toHost ? host_ : client_;
                if (!cut_) {
                    sendto(toHost ? back_ : front_, datagram.bytes.data(), datagram.bytes.size(), 0,
                           reinterpret_cast<const sockaddr*>(&to), sizeof to);
                }
                queue_.pop_front();
            }
            // Wakes for the next datagram due, and at least every millisecond to see stop_.
            auto wait = std::chrono::nanoseconds(std::chrono::milliseconds(1));
            if (!queue_.empty())
                wait = std::min(wait, std::chrono::nanoseconds(queue_.front().due - now));
            const timespec timeout{0, static_cast<long>(wait.count())};
            pollfd fds[2] = {{front_, POLLIN, 0}, {back_, POLLIN, 0}};
            ppoll(fds, 2, &timeout, nullptr);
            receive(front_, Direction::ToHost);
            receive(back_, Direction::ToClient);
        }
    }

    const sockaddr_in host_;
    const Delay delay_;
    Filter filter_;
    int front_ = -1;  // the joining machine's side
    int back_ = -1;   // the host's side
    sockaddr_in client_{};
    std::deque<Datagram> queue_;  // in due order
    std::atomic<bool> stop_{false};
    std::atomic<bool> cut_{false};
    std::atomic<int> dropped_{0};
    std::thread thread_;
};

}  // namespace nettest
