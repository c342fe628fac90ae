// Keeps machines that open connections and never finish them from holding the host's ENet peers.
// A connection is unfinished until the game has been told of it: ENet's handshake, the library's
// own (acceptance and first clock sample) and a refusal that the other end never acknowledges all
// count. Connection requests are admitted by their source:
// - from one UDP socket (address and port), at most a few unfinished connections;
// - from one address, at most a few more (several programs behind one address still join at once);
//   a request beyond that takes the place of that address's oldest connection that has not answered
//   the host at all, or is dropped unread when every one of them has;
// - when every ENet peer is taken, the oldest connection that has not answered gives way, so that
//   requests from many addresses cannot keep a newcomer out either.
// A connection that gives way is told so (Reason::Busy), and its machine asks again. A connection
// that has answered never gives way to a request; each unfinished connection ends after a time
// limit.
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

    static constexpr int maxUnfinishedPerSocket = 2;
    static constexpr int maxUnfinishedPerAddress = 4;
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
    // Whether the datagram is to be dropped unread; makes room for a request that is admitted.
    bool refuses(const ENetAddress& from, const enet_uint8* data, std::size_t length);
    bool unfinished(const ENetPeer& peer) const;
    // The oldest connection that has not answered the host and whose peer passes the filter.
    template <class Filter>
    ENetPeer* oldestSilent(Filter filter) const;
    void giveWay(ENetPeer* peer);
    // Notes the admission time on the peer that ENet takes for the request it is about to read.
    void stampFreePeer(Clock::time_point now);

    Finished finished_;
    ENetHost* host_ = nullptr;
    std::vector<Clock::time_point> since_;  // per ENet peer: unfinished since, or zero
};

}  // namespace zekorum
