// The locked queue of received packets between a service thread and the game's thread. It is
// bounded per sending peer, so that no peer can grow it without limit while the game is busy.
#pragma once

#include <array>
#include <cstdint>
#include <deque>
#include <mutex>

#include "wire.h"
#include "zekorum.h"

namespace zekorum {

class Inbox {
public:
    enum class Result { Queued, Dropped, Overflow };

    ~Inbox();

    void setLimits(std::uint32_t bytesPerSender, std::uint32_t events);
    // A peer's message. Above half of the limit an unreliable message is dropped; a reliable one
    // above the limit is refused with Overflow. sender is below 16.
    Result push(std::uint16_t sender, const std::uint8_t* bytes, std::uint32_t length, bool reliable);
    // One of the library's events; never refused (there are at most two per connection).
    void pushEvent(std::uint8_t id, std::uint16_t sender);
    // Whether as many events wait as the limit allows.
    bool eventsFull();

    // What push answers for a message of the sender whose messages already cost used.
    static Result admit(std::uint32_t used, std::uint32_t cost, bool reliable, std::uint32_t limit);
    // What a message of the length costs against its sender's share.
    static std::uint32_t cost(std::uint32_t length) { return length + overhead; }
    // Whether a taken packet is one of the library's events.
    static bool isEvent(const ReceivedPacket* packet);

    ReceivedPacket* take();
    static void release(ReceivedPacket* packet);
    // Drops what waits; packets already taken stay valid.
    void clear();

private:
    // Bytes that a queued message costs besides its own.
    static constexpr std::uint32_t overhead = 64;

    std::mutex mutex_;
    std::deque<ReceivedPacket*> queue_;
    std::array<std::uint32_t, maxClients + 1> usage_{};
    std::uint32_t limit_ = 0;
    std::uint32_t events_ = 0;  // waiting
    std::uint32_t eventLimit_ = 0;
};

}  // namespace zekorum
