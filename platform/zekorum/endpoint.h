// What the server and the client objects share: one ENet host, the service thread that owns it,
// the locked queues to and from the game's thread, the clock exchange with each peer and the
// checks on what peers send.
#pragma once

#include <enet/enet.h>

#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "clock.h"
#include "clock_sync.h"
#include "inbox.h"
#include "wire.h"
#include "zekorum_tuning.h"

namespace zekorum {

// A peer's game message that came before the game was told of the connection.
struct HeldMessage {
    std::vector<std::uint8_t> bytes;
    std::uint32_t arrival;  // game clock ticks
    bool reliable;
};

// One connection: its ENet peer, the clock offset to it, and whether the game has been told of it
// (NewConnection on the host, ConnectionAccepted on a joining machine). Until it has, the peer's
// game messages are held, so that the game sees them after that event and in the order they came.
struct Link {
    ENetPeer* peer = nullptr;
    ClockSync clock;
    bool reported = false;
    std::vector<HeldMessage> held;
    std::uint32_t heldCost = 0;  // as the receive queue counts it
};

class Endpoint {
public:
    Endpoint(const Endpoint&) = delete;
    Endpoint& operator=(const Endpoint&) = delete;

    // Game thread; takes effect at the next open.
    void setTuning(const Tuning& tuning) { tuning_ = tuning; }
    // The bound UDP port while open, else 0.
    std::uint16_t port() const { return port_.load(); }

protected:
    Endpoint();
    // Derived classes close in their own destructors, while their overrides still exist.
    ~Endpoint() = default;

    // ---- game thread ----
    // Binds the socket and starts the service thread; false when already open or not bound (why
    // goes to standard error, after the caller's name).
    bool open(const ENetAddress& address, std::size_t peerCount, const char* caller);
    // Ends the connections gracefully, after what the game sent before (within a bounded time),
    // stops the service thread, closes the socket and drops what waits in the queues. Safe when
    // not open and repeated.
    void close();
    bool isOpen() const { return open_.load(); }
    // Hands a message to the service thread, which gives it to dispatch. Ignored when not open or
    // when a value is out of range.
    void post(const void* bytes, std::uint32_t length, int reliability, int channel,
              std::uint16_t target, bool broadcast);
    ReceivedPacket* takeReceived() { return inbox_.take(); }

    // ---- service thread ----
    virtual void begin() {}
    // The packet of a receive event is destroyed after handle returns.
    virtual void handle(const ENetEvent& event) = 0;
    // Sends the packet to the peers it is for (each send takes a reference).
    virtual void dispatch(ENetPacket* packet, std::uint8_t channel, std::uint16_t target,
                          bool broadcast) = 0;
    // Called on every pass of the service loop with the fine time.
    virtual void tick(std::int64_t now) = 0;
    // Starts ending every connection gracefully; events that follow are not handed to handle.
    virtual void leave() = 0;

    void startLink(Link& link, ENetPeer* peer);
    // Sets what ENet negotiates at its handshake: call once the peer is connected.
    static void configureConnected(ENetPeer* peer);
    void sendControl(ENetPeer* peer, const ControlFrame& frame, bool reliable);
    // Sends a clock request when the link wants one.
    void requestClock(Link& link, std::int64_t now);
    // Answers a clock request and takes a clock reply; other frames are left to the caller.
    void handleClockFrame(Link& link, const ControlFrame& frame);
    // Hands a peer's game message to the game, its send time rewritten into our clock, or holds it
    // while the link is not reported; drops it when it is not a game message or the queue is full
    // of unreliable ones.
    Inbox::Result deliver(Link& link, std::uint16_t sender, ENetPacket* packet);
    // Tells the game of the link with the event, then hands it the messages held until now.
    Inbox::Result report(Link& link, std::uint8_t id, std::uint16_t sender);
    void pushEvent(std::uint8_t id, std::uint16_t sender) { inbox_.pushEvent(id, sender); }
    bool eventsFull() { return inbox_.eventsFull(); }

    ENetHost* host_ = nullptr;

private:
    struct Outgoing {
        ENetPacket* packet;
        std::uint8_t channel;
        std::uint16_t target;
        bool broadcast;
    };

    Inbox::Result pass(Link& link, std::uint16_t sender, std::uint8_t* bytes, std::uint32_t length,
                       bool reliable, std::uint32_t arrival);
    Inbox::Result hold(Link& link, const std::uint8_t* bytes, std::uint32_t length, bool reliable,
                       std::uint32_t arrival);
    void applyTimeouts(ENetPeer* peer) const;
    void run();
    void serviceOnce();
    // Hands what the game has posted to dispatch.
    void dispatchPosted();
    void shutDown();
    void waitForWork();
    bool hasLivePeers() const;

    Tuning tuning_;  // game thread
    Tuning active_;  // what the service thread runs with, fixed at open
    std::optional<GameClock> clock_;
    Inbox inbox_;
    std::thread thread_;
    int wakeFd_ = -1;
    std::atomic<bool> open_{false};
    std::atomic<bool> stopping_{false};
    std::atomic<std::uint16_t> port_{0};

    std::mutex outgoingMutex_;
    std::vector<Outgoing> outgoing_;
    bool accepting_ = false;  // guarded by outgoingMutex_
};

}  // namespace zekorum
