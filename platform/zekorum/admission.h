// Keeps machines that open connections and never finish them from holding the host's ENet peers.
// A connection is unfinished until the game has been told of it: ENet's handshake, the library's
// own (acceptance and first clock sample) and a refusal that the other end never acknowledges all
// count. At most a few are unfinished per source address (IP and port): further connection
// requests from it are dropped unread. Each unfinished connection ends after a time limit.
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <vector>

namespace zekorum {

class Admission {
public:
    using Clock = std::chrono::steady_clock;
    // Whether the game has been told of the connection of the peer.
    using Finished = bool (*)(const ENetPeer& peer);

    static constexpr int maxUnfinishedPerAddress = 2;
    static constexpr Clock::duration handshakeLimit = std::chrono::seconds(2);

    explicit Admission(Finished finished) : finished_(finished) {}
    Admission(const Admission&) = delete;
    Admission& operator=(const Admission&) = delete;

    // Becomes the filter of the host's incoming datagrams. From here on, only the calling thread
    // (the one that services the host) may service the host.
    void attach(ENetHost* host);
    // Ends each unfinished connection that has run past the limit with end (which must leave the
    // peer disconnected); call on every pass of the service loop.
    template <class End>
    void expire(Clock::time_point now, End end) {
        for (std::size_t i = 0; i < since_.size(); ++i) {
            ENetPeer& peer = host_->peers[i];
            if (peer.state == ENET_PEER_STATE_DISCONNECTED) {
                since_[i] = {};
            } else if (finished_(peer) || since_[i] == Clock::time_point{}) {
                // A finished connection that ends from here on gets the whole limit to do so.
                since_[i] = now;
            } else if (now - since_[i] > handshakeLimit) {
                end(&peer);
                since_[i] = {};
            }
        }
    }

private:
    static int intercept(ENetHost* host, ENetEvent* event);
    bool refuses(const ENetAddress& from, const enet_uint8* data, std::size_t length) const;

    Finished finished_;
    ENetHost* host_ = nullptr;
    std::vector<Clock::time_point> since_;  // per ENet peer: unfinished since, or zero
};

}  // namespace zekorum
