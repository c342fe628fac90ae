#include "endpoint.h"

#include <poll.h>
#include <sys/eventfd.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <chrono>
#include <cstdio>
#include <cstring>

namespace zekorum {

namespace {

// How long the service loop sleeps when nothing happens: ENet's resends and pings are timed in
// tens of milliseconds and more.
constexpr int idleWaitMs = 5;
// How long a graceful end waits for the peers' acknowledgements.
constexpr auto shutdownLimit = std::chrono::milliseconds(250);
// ENet's bound of buffered data per peer that is not yet handed out (fragments, out-of-order).
constexpr std::size_t maxWaitingData = 1u << 20;
// Reliable data in flight per peer. ENet's own window is 64 KB, thousands of the game's messages:
// a host that sends that much to fifteen machines at once gets most acknowledgements later than
// ENet's retransmission timeout, which on a fast link is a few milliseconds. ENet then sends every
// message in flight again and searches its whole list of messages in flight for each duplicate
// acknowledgement, and the broadcast rate collapses. 8 KB is still hundreds of messages per round
// trip, far above the game's reliable traffic even on a slow link.
constexpr enet_uint32 reliableWindow = 8 * 1024;

void initializeEnet() {
    static std::once_flag once;
    std::call_once(once, [] { enet_initialize(); });
}

}  // namespace

Endpoint::Endpoint() { initializeEnet(); }

bool Endpoint::open(const ENetAddress& address, std::size_t peerCount, const char* caller) {
    if (isOpen()) return false;
    active_ = tuning_;
    ENetHost* host = enet_host_create(&address, peerCount, channelCount, 0, 0);
    if (host == nullptr) {
        // The game's own message names neither the port nor the cause (ENet keeps the socket
        // call's error: what follows the failed bind only frees memory).
        const int error = errno;
        std::fprintf(stderr, "%s: UDP port %u cannot be bound: %s\n", caller,
                     unsigned{address.port}, std::strerror(error));
        return false;
    }
    const int wakeFd = eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC);
    if (wakeFd < 0) {
        std::fprintf(stderr, "%s: no wake-up event: %s\n", caller, std::strerror(errno));
        enet_host_destroy(host);
        return false;
    }
    host->maximumPacketSize = maxMessageLength;
    host->maximumWaitingData = maxWaitingData;
    host_ = host;
    wakeFd_ = wakeFd;
    clock_.emplace(active_.counter, active_.frequency);
    inbox_.setLimits(active_.queueLimitBytes, active_.eventLimit);
    port_ = host->address.port;
    stopping_ = false;
    {
        std::lock_guard lock(outgoingMutex_);
        accepting_ = true;
    }
    open_ = true;
    thread_ = std::thread([this] { run(); });
    return true;
}

void Endpoint::close() {
    if (!isOpen()) return;
    {
        std::lock_guard lock(outgoingMutex_);
        accepting_ = false;
    }
    stopping_ = true;
    const std::uint64_t one = 1;
    [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    thread_.join();
    for (const Outgoing& message : outgoing_) enet_packet_destroy(message.packet);
    outgoing_.clear();
    enet_host_destroy(host_);
    host_ = nullptr;
    ::close(wakeFd_);
    wakeFd_ = -1;
    inbox_.clear();
    port_ = 0;
    open_ = false;
}

void Endpoint::post(const void* bytes, std::uint32_t length, int reliability, int channel,
                    std::uint16_t target, bool broadcast) {
    if (bytes == nullptr || length == 0 || length > maxMessageLength) return;
    if (reliability < 1 || reliability > 3 || channel < 0 || channel >= gameChannels) return;
    const enet_uint32 flags = reliability == 1 ? 0 : ENET_PACKET_FLAG_RELIABLE;
    bool wake = false;
    {
        std::lock_guard lock(outgoingMutex_);
        if (!accepting_) return;
        ENetPacket* packet = enet_packet_create(bytes, length, flags);
        if (packet == nullptr) return;
        wake = outgoing_.empty();
        outgoing_.push_back(Outgoing{packet, static_cast<std::uint8_t>(channel), target, broadcast});
    }
    if (wake) {
        const std::uint64_t one = 1;
        [[maybe_unused]] const auto written = write(wakeFd_, &one, sizeof one);
    }
}

void Endpoint::run() {
    begin();
    while (!stopping_) {
        serviceOnce();
        waitForWork();
    }
    shutDown();
}

void Endpoint::serviceOnce() {
    std::uint64_t wakes = 0;
    [[maybe_unused]] const auto got = read(wakeFd_, &wakes, sizeof wakes);
    dispatchPosted();

    ENetEvent event;
    while (enet_host_service(host_, &event, 0) > 0) {
        handle(event);
        if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
    }
    tick(clock_->fine());
    enet_host_flush(host_);
}

void Endpoint::dispatchPosted() {
    std::vector<Outgoing> batch;
    {
        std::lock_guard lock(outgoingMutex_);
        batch.swap(outgoing_);
    }
    for (const Outgoing& message : batch) {
        dispatch(message.packet, message.channel, message.target, message.broadcast);
        if (message.packet->referenceCount == 0) enet_packet_destroy(message.packet);
    }
}

void Endpoint::shutDown() {
    dispatchPosted();
    leave();
    enet_host_flush(host_);
    const auto deadline = std::chrono::steady_clock::now() + shutdownLimit;
    while (hasLivePeers() && std::chrono::steady_clock::now() < deadline) {
        ENetEvent event;
        while (enet_host_service(host_, &event, 0) > 0) {
            if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
        }
        waitForWork();
    }
}

void Endpoint::waitForWork() {
    pollfd fds[2] = {{host_->socket, POLLIN, 0}, {wakeFd_, POLLIN, 0}};
    poll(fds, 2, idleWaitMs);
}

bool Endpoint::hasLivePeers() const {
    return std::any_of(host_->peers, host_->peers + host_->peerCount,
                       [](const ENetPeer& peer) { return peer.state != ENET_PEER_STATE_DISCONNECTED; });
}

void Endpoint::applyTimeouts(ENetPeer* peer) const {
    if (active_.timeoutMs == 0) return;
    enet_peer_timeout(peer, 0, active_.timeoutMs, active_.timeoutMs);
    enet_peer_ping_interval(peer, std::max<std::uint32_t>(active_.timeoutMs / 4, 10));
}

void Endpoint::startLink(Link& link, ENetPeer* peer) {
    link = Link{};
    link.peer = peer;
    peer->data = &link;
    applyTimeouts(peer);
}

void Endpoint::configureConnected(ENetPeer* peer) {
    // ENet narrows its window of reliable data in flight whenever the round trip varies, which on
    // a busy machine (millisecond readings) holds a burst of messages back by whole round trips.
    // A fixed window instead, on both sides (the throttle setting is sent to the peer too).
    enet_peer_throttle_configure(peer, ENET_PEER_PACKET_THROTTLE_INTERVAL, ENET_PEER_PACKET_THROTTLE_SCALE, 0);
    peer->windowSize = reliableWindow;
}

void Endpoint::sendControl(ENetPeer* peer, const ControlFrame& frame, bool reliable) {
    std::uint8_t bytes[maxControlFrameLength];
    const std::size_t length = encodeControlFrame(frame, bytes);
    ENetPacket* packet =
        enet_packet_create(bytes, length, reliable ? ENET_PACKET_FLAG_RELIABLE : ENET_PACKET_FLAG_UNSEQUENCED);
    if (packet != nullptr && enet_peer_send(peer, controlChannel, packet) < 0) enet_packet_destroy(packet);
}

void Endpoint::requestClock(Link& link, std::int64_t now) {
    if (!link.clock.wantsRequest(now)) return;
    link.clock.requested(now);
    sendControl(link.peer, ControlFrame{FrameType::ClockRequest, 0, now, 0}, false);
}

void Endpoint::handleClockFrame(Link& link, const ControlFrame& frame) {
    if (frame.type == FrameType::ClockRequest) {
        sendControl(link.peer, ControlFrame{FrameType::ClockReply, 0, frame.t0, clock_->fine()}, false);
        // Out at once, so that the answer's time is the time it leaves.
        enet_host_flush(host_);
    } else if (frame.type == FrameType::ClockReply) {
        link.clock.answered(frame.t0, frame.peerTime, clock_->fine());
    }
}

Inbox::Result Endpoint::deliver(Link& link, std::uint16_t sender, ENetPacket* packet) {
    std::uint8_t* bytes = packet->data;
    const std::size_t length = packet->dataLength;
    if (!isGameMessage(bytes, length)) return Inbox::Result::Dropped;
    const bool reliable = (packet->flags & ENET_PACKET_FLAG_RELIABLE) != 0;
    const std::uint32_t arrival = GameClock::ticks(clock_->fine());
    const auto size = static_cast<std::uint32_t>(length);
    if (!link.reported) return hold(link, bytes, size, reliable, arrival);
    return pass(link, sender, bytes, size, reliable, arrival);
}

Inbox::Result Endpoint::report(Link& link, std::uint8_t id, std::uint16_t sender) {
    link.reported = true;
    pushEvent(id, sender);
    std::vector<HeldMessage> held;
    held.swap(link.held);
    link.heldCost = 0;
    for (HeldMessage& message : held) {
        const Inbox::Result result = pass(link, sender, message.bytes.data(),
                                          static_cast<std::uint32_t>(message.bytes.size()), message.reliable,
                                          message.arrival);
        if (result == Inbox::Result::Overflow) return result;
    }
    return Inbox::Result::Queued;
}

Inbox::Result Endpoint::pass(Link& link, std::uint16_t sender, std::uint8_t* bytes, std::uint32_t length,
                             bool reliable, std::uint32_t arrival) {
    if (bytes[0] == NetEvent::Timestamp) writeTimestamp(bytes, link.clock.toLocal(readTimestamp(bytes), arrival));
    return inbox_.push(sender, bytes, length, reliable);
}

Inbox::Result Endpoint::hold(Link& link, const std::uint8_t* bytes, std::uint32_t length, bool reliable,
                             std::uint32_t arrival) {
    const std::uint32_t cost = Inbox::cost(length);
    const Inbox::Result result = Inbox::admit(link.heldCost, cost, reliable, active_.queueLimitBytes);
    if (result != Inbox::Result::Queued) return result;
    link.heldCost += cost;
    link.held.push_back(HeldMessage{std::vector<std::uint8_t>(bytes, bytes + length), arrival, reliable});
    return Inbox::Result::Queued;
}

}  // namespace zekorum
