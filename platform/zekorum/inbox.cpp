/*
 * Queues copies of peers' messages and the library's one-byte events in arrival order under one
 * mutex, charging each message's length plus a fixed overhead to its sender's share, which take
 * gives back when the game takes the message. Events are marked uncounted, and only their number
 * is bounded, through eventsFull. A taken packet belongs to the game until release deletes it.
 */
#include "inbox.h"

#include <vector>

namespace zekorum {

namespace {

struct Packet : ReceivedPacket {
    Packet(std::uint16_t from, const std::uint8_t* data, std::uint32_t size, bool isCounted)
        : ReceivedPacket{from, nullptr, size}, storage(data, data + size), counted(isCounted) {
        // bytes is set once storage holds the copy, so it points at the packet's own bytes rather
        // than at the caller's buffer.
        bytes = storage.data();
    }
    std::vector<std::uint8_t> storage;
    bool counted;  // counts against its sender's share of the queue
};

}  // namespace

Inbox::~Inbox() { clear(); }

void Inbox::setLimits(std::uint32_t bytesPerSender, std::uint32_t events) {
    std::lock_guard lock(mutex_);
    limit_ = bytesPerSender;
    eventLimit_ = events;
}

Inbox::Result Inbox::admit(std::uint32_t used, std::uint32_t cost, bool reliable, std::uint32_t limit) {
    // With a limit of 1000 and 400 used, a 100-byte message costs 164: 564 exceeds 500, so an
    // unreliable one is dropped while a reliable one is queued.
    if (!reliable && used + cost > limit / 2) return Result::Dropped;
    if (used + cost > limit) return Result::Overflow;
    return Result::Queued;
}

bool Inbox::isEvent(const ReceivedPacket* packet) { return !static_cast<const Packet*>(packet)->counted; }

Inbox::Result Inbox::push(std::uint16_t sender, const std::uint8_t* bytes, std::uint32_t length,
                          bool reliable) {
    std::lock_guard lock(mutex_);
    std::uint32_t& used = usage_.at(sender);
    const Result result = admit(used, cost(length), reliable, limit_);
    if (result != Result::Queued) return result;
    used += cost(length);
    queue_.push_back(new Packet(sender, bytes, length, true));
    return Result::Queued;
}

void Inbox::pushEvent(std::uint8_t id, std::uint16_t sender) {
    std::lock_guard lock(mutex_);
    queue_.push_back(new Packet(sender, &id, 1, false));
    ++events_;
}

bool Inbox::eventsFull() {
    std::lock_guard lock(mutex_);
    return events_ >= eventLimit_;
}

ReceivedPacket* Inbox::take() {
    std::lock_guard lock(mutex_);
    if (queue_.empty()) return nullptr;
    auto* packet = static_cast<Packet*>(queue_.front());
    queue_.pop_front();
    if (packet->counted) {
        usage_.at(packet->sender) -= cost(packet->length);
    } else {
        --events_;
    }
    return packet;
}

void Inbox::release(ReceivedPacket* packet) { delete static_cast<Packet*>(packet); }

void Inbox::clear() {
    std::lock_guard lock(mutex_);
    for (ReceivedPacket* packet : queue_) release(packet);
    queue_.clear();
    usage_.fill(0);
    events_ = 0;
}

}  // namespace zekorum
