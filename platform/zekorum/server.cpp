#include "server.h"

#include <algorithm>

namespace zekorum {

namespace {

// ENet peers beyond the player slots, so that a machine that comes when all slots are taken can
// still be told that the host is full.
constexpr std::size_t sparePeers = 8;

}  // namespace

ZekServer::~ZekServer() { stop(); }

bool ZekServer::start(int maxPlayers, int, int, std::uint16_t port) {
    if (isRunning()) return false;
    // maxPlayers counts the host's own player.
    slots_ = static_cast<std::size_t>(std::clamp(maxPlayers - 1, 0, int{maxClients}));
    links_ = {};
    ENetAddress address{};
    address.host = ENET_HOST_ANY;
    address.port = port;
    return open(address, slots_ + sparePeers, "ZekServerInterface::start");
}

void ZekServer::stop() { close(); }

void ZekServer::send(const void* bytes, std::uint32_t length, int, int reliability, int channel,
                     std::uint16_t target, int broadcast, int) {
    post(bytes, length, reliability, channel, target, broadcast != 0);
}

ReceivedPacket* ZekServer::receive() { return takeReceived(); }

void ZekServer::releasePacket(ReceivedPacket* packet) { Inbox::release(packet); }

std::uint16_t ZekServer::getHostIdBase() { return hostPlayer - 1; }

bool ZekServer::isRunning() { return isOpen(); }

bool ZekServer::postStart() { return isRunning(); }

std::uint32_t ZekServer::getRoundTrip(std::uint16_t player) {
    if (player >= roundTrips_.size()) return 0;
    return roundTrips_[player].load(std::memory_order_relaxed);
}

void ZekServer::begin() { admission_.attach(host_); }

void ZekServer::handle(const ENetEvent& event) {
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:
        onConnect(event.peer, event.data);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        onDisconnect(event.peer, event.data);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        onReceive(event.peer, event.channelID, event.packet);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void ZekServer::onConnect(ENetPeer* peer, std::uint32_t data) {
    peer->data = nullptr;
    if (data != connectMagic || peer->channelCount != channelCount) {
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Reason::Lost));
        return;
    }
    endLinkFrom(peer->address);
    const auto free = std::find_if(links_.begin(), links_.begin() + slots_,
                                   [](const Link& link) { return link.peer == nullptr; });
    if (free == links_.begin() + slots_ || eventsFull()) {
        enet_peer_disconnect(peer, static_cast<enet_uint32>(Reason::Full));
        return;
    }
    // The slot is held while the clock exchange runs; the machine is accepted after its first
    // sample (tick sends the requests), so that its first timestamped message is already placed
    // in our clock.
    startLink(*free, peer);
    configureConnected(peer);
}

void ZekServer::endLinkFrom(const ENetAddress& address) {
    // One UDP port holds one connection: a new one from the address and port of a machine that
    // is still linked comes from a program that took the port over after the old one ended
    // without a word (it was killed, or its machine restarted). The old connection is lost at
    // once, rather than at ENet's time-out, and silently: its resends and pings would reach the
    // new program, whose ENet peer takes them as its own, and the old player would hold its
    // index and figure meanwhile.
    for (Link& link : links_) {
        if (link.peer == nullptr || link.peer->address.host != address.host ||
            link.peer->address.port != address.port)
            continue;
        ENetPeer* old = link.peer;
        if (link.reported) pushEvent(NetEvent::ConnectionLost, indexOf(link));
        unlink(link);
        enet_peer_reset(old);
    }
}

void ZekServer::acceptWhenSynced(Link& link) {
    if (link.reported || !link.clock.synced()) return;
    const std::uint16_t index = indexOf(link);
    sendControl(link.peer, ControlFrame{FrameType::Accept, index, 0, 0}, true);
    if (report(link, NetEvent::NewConnection, index) == Inbox::Result::Overflow) drop(link);
}

void ZekServer::onDisconnect(ENetPeer* peer, std::uint32_t data) {
    auto* link = static_cast<Link*>(peer->data);
    if (link == nullptr) return;
    // The game never heard of a machine that leaves before it is accepted.
    if (link->reported) {
        const bool left = data == static_cast<std::uint32_t>(Reason::Leave);
        pushEvent(left ? NetEvent::PlayerDisconnected : NetEvent::ConnectionLost, indexOf(*link));
    }
    unlink(*link);
}

void ZekServer::onReceive(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet) {
    auto* link = static_cast<Link*>(peer->data);
    if (link == nullptr) return;
    if (channel == controlChannel) {
        // A joining machine has no business sending Accept; such frames fall through unhandled.
        if (const auto frame = decodeControlFrame(packet->data, packet->dataLength)) {
            handleClockFrame(*link, *frame);
            if (link->clock.synced())
                roundTrips_[indexOf(*link)].store(GameClock::ticks(link->clock.roundTrip()),
                                                  std::memory_order_relaxed);
            acceptWhenSynced(*link);
        }
        return;
    }
    if (deliver(*link, indexOf(*link), packet) == Inbox::Result::Overflow) drop(*link);
}

void ZekServer::drop(Link& link) {
    // What the game sent the machine before goes out first; ENet drops what waits otherwise.
    enet_peer_disconnect_later(link.peer, static_cast<enet_uint32>(Reason::Kicked));
    if (link.reported) pushEvent(NetEvent::ConnectionLost, indexOf(link));
    unlink(link);
}

void ZekServer::dispatch(ENetPacket* packet, std::uint8_t channel, std::uint16_t target, bool broadcast) {
    for (Link& link : links_) {
        if (!link.reported) continue;
        const bool isTarget = indexOf(link) == target;
        if (broadcast == isTarget) continue;
        enet_peer_send(link.peer, channel, packet);
    }
}

void ZekServer::tick(std::int64_t now) {
    for (Link& link : links_) {
        if (link.peer != nullptr) requestClock(link, now);
    }
    admission_.expire(Admission::Clock::now(), [this](ENetPeer* peer) {
        if (auto* link = static_cast<Link*>(peer->data)) unlink(*link);
        enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Reason::Lost));
    });
}

void ZekServer::leave() {
    for (Link& link : links_) {
        if (link.peer == nullptr) continue;
        enet_peer_disconnect_later(link.peer, static_cast<enet_uint32>(Reason::Stop));
        unlink(link);
    }
}

bool ZekServer::isReported(const ENetPeer& peer) {
    const auto* link = static_cast<const Link*>(peer.data);
    return link != nullptr && link->reported;
}

std::uint16_t ZekServer::indexOf(const Link& link) const {
    return static_cast<std::uint16_t>(&link - links_.data());
}

void ZekServer::unlink(Link& link) {
    roundTrips_[indexOf(link)].store(0, std::memory_order_relaxed);
    link.peer->data = nullptr;
    link = Link{};
}

}  // namespace zekorum
