#include "admission.h"

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <optional>

#include "wire.h"

namespace zekorum {

namespace {

// The admission of the host that the calling thread services.
thread_local Admission* serviced = nullptr;

// The peer id of a datagram's header (big-endian, below the flag and session bits); ENet's
// datagrams that ask for a new connection carry the id that no peer has.
constexpr enet_uint16 peerIdMask =
    static_cast<enet_uint16>(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));

// The connection id of a datagram that asks for a new connection: a header for no peer and a
// whole connect command. Nothing for any other datagram, which ENet handles (or drops) itself.
std::optional<enet_uint32> requestedConnection(const enet_uint8* data, std::size_t length) {
    if (length < 2) return std::nullopt;
    const auto header = static_cast<enet_uint16>(data[0] << 8 | data[1]);
    if ((header & peerIdMask) != ENET_PROTOCOL_MAXIMUM_PEER_ID) return std::nullopt;
    const std::size_t at = (header & ENET_PROTOCOL_HEADER_FLAG_SENT_TIME) != 0 ? 4 : 2;
    if (length < at + sizeof(ENetProtocolConnect) ||
        (data[at] & ENET_PROTOCOL_COMMAND_MASK) != ENET_PROTOCOL_COMMAND_CONNECT)
        return std::nullopt;
    // Kept as it travels, as ENet keeps it on the peer.
    enet_uint32 connectId = 0;
    std::memcpy(&connectId, data + at + offsetof(ENetProtocolConnect, connectID), sizeof connectId);
    return connectId;
}

}  // namespace

void Admission::attach(ENetHost* host) {
    host_ = host;
    since_.assign(host->peerCount, Clock::time_point{});
    serviced = this;
    host->intercept = &Admission::intercept;
}

int Admission::intercept(ENetHost* host, ENetEvent*) {
    if (serviced == nullptr || serviced->host_ != host) return 0;
    return serviced->refuses(host->receivedAddress, host->receivedData, host->receivedDataLength)
               ? 1
               : 0;
}

bool Admission::refuses(const ENetAddress& from, const enet_uint8* data, std::size_t length) {
    const auto connectId = requestedConnection(data, length);
    if (!connectId) return false;
    const auto peers = host_->peers;
    const auto end = host_->peers + host_->peerCount;
    const auto fromAddress = [&](const ENetPeer& peer) {
        return peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == from.host;
    };
    const auto fromSocket = [&](const ENetPeer& peer) {
        return fromAddress(peer) && peer.address.port == from.port;
    };
    // A request sent again for a connection under way: ENet ignores it itself.
    if (std::any_of(peers, end, [&](const ENetPeer& peer) {
            return fromSocket(peer) && peer.connectID == *connectId;
        }))
        return false;
    if (std::count_if(peers, end, [&](const ENetPeer& p) {
            return fromSocket(p) && unfinished(p);
        }) >= maxUnfinishedPerSocket)
        return true;
    if (std::count_if(peers, end, [&](const ENetPeer& p) {
            return fromAddress(p) && unfinished(p);
        }) >= maxUnfinishedPerAddress) {
        ENetPeer* oldest = oldestSilent(fromAddress);
        if (oldest == nullptr) return true;
        giveWay(oldest);
    }
    const auto isFree = [](const ENetPeer& peer) {
        return peer.state == ENET_PEER_STATE_DISCONNECTED;
    };
    if (std::none_of(peers, end, isFree)) {
        if (ENetPeer* oldest = oldestSilent([](const ENetPeer&) { return true; })) giveWay(oldest);
    }
    stampFreePeer(Clock::now());
    return false;
}

bool Admission::unfinished(const ENetPeer& peer) const {
    return peer.state != ENET_PEER_STATE_DISCONNECTED && !finished_(peer);
}

template <class Filter>
ENetPeer* Admission::oldestSilent(Filter filter) const {
    ENetPeer* oldest = nullptr;
    for (std::size_t i = 0; i < since_.size(); ++i) {
        ENetPeer& peer = host_->peers[i];
        // The host has answered the request and waits for the acknowledgement.
        if (peer.state != ENET_PEER_STATE_ACKNOWLEDGING_CONNECT || !filter(peer)) continue;
        if (oldest == nullptr || since_[i] < since_[oldest - host_->peers]) oldest = &peer;
    }
    return oldest;
}

void Admission::giveWay(ENetPeer* peer) {
    enet_peer_disconnect_now(peer, static_cast<enet_uint32>(Reason::Busy));
    since_[peer - host_->peers] = {};
}

void Admission::stampFreePeer(Clock::time_point now) {
    // ENet takes the first free peer for a new connection.
    for (std::size_t i = 0; i < since_.size(); ++i) {
        if (host_->peers[i].state == ENET_PEER_STATE_DISCONNECTED) {
            since_[i] = now;
            return;
        }
    }
}

}  // namespace zekorum
