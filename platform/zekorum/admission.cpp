#include "admission.h"

#include <algorithm>

namespace zekorum {

namespace {

// The admission of the host that the calling thread services.
thread_local const Admission* serviced = nullptr;

// The peer id of a datagram's header (big-endian, below the flag and session bits); ENet's
// datagrams that ask for a new connection carry the id that no peer has.
constexpr enet_uint16 peerIdMask =
    static_cast<enet_uint16>(~(ENET_PROTOCOL_HEADER_FLAG_MASK | ENET_PROTOCOL_HEADER_SESSION_MASK));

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

bool Admission::refuses(const ENetAddress& from, const enet_uint8* data, std::size_t length) const {
    if (length < 2) return false;  // ENet drops it itself
    const auto peerId = static_cast<enet_uint16>((data[0] << 8 | data[1]) & peerIdMask);
    if (peerId != ENET_PROTOCOL_MAXIMUM_PEER_ID) return false;
    const auto unfinished =
        std::count_if(host_->peers, host_->peers + host_->peerCount, [&](const ENetPeer& peer) {
            return peer.state != ENET_PEER_STATE_DISCONNECTED && peer.address.host == from.host &&
                   peer.address.port == from.port && !finished_(peer);
        });
    return unfinished >= maxUnfinishedPerAddress;
}

}  // namespace zekorum
