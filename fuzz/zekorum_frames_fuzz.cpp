// libFuzzer entry point for what a peer can send to the networking library: its control frames
// (acceptance, clock request, clock reply) and its game messages, as one link's service thread
// takes them. Frames are decoded as the endpoint decodes them, clock replies reach the link's
// clock sync with readings of our own clock, and timestamped messages get their send time
// rewritten into our clock.
//
// The input: our clock's start (u32, ticks), then packets, each a time step (u16, ticks), a
// kind byte, a length (u16) and the packet's bytes. Kind bit 0 set: a game message, else a control
// frame; bit 1 set: a peer that answers our outstanding clock request honestly, so the frame's
// time of request (bytes 1-8) is replaced with ours, which the peer has read from the request.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <vector>

#include "platform/zekorum/clock.h"
#include "platform/zekorum/clock_sync.h"
#include "platform/zekorum/wire.h"
#include "platform/zekorum/zekorum.h"

namespace {

using namespace zekorum;

// Reads the fuzzer's bytes front to back; past the end it answers zeros.
class Input {
public:
    Input(const std::uint8_t* data, std::size_t size) : data_(data), size_(size) {}

    bool empty() const { return position_ == size_; }

    std::uint64_t take(std::size_t width) {
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width && position_ < size_; ++i) {
            value |= std::uint64_t{data_[position_++]} << (8 * i);
        }
        return value;
    }

    std::vector<std::uint8_t> bytes(std::size_t count) {
        count = std::min(count, size_ - position_);
        std::vector<std::uint8_t> out(data_ + position_, data_ + position_ + count);
        position_ += count;
        return out;
    }

private:
    const std::uint8_t* data_;
    std::size_t size_;
    std::size_t position_ = 0;
};

constexpr std::int64_t fineTicksPerTick = 65536;

// A frame that decodes is one that the library could have written, byte for byte.
void checkRoundTrip(const ControlFrame& frame, const std::vector<std::uint8_t>& bytes) {
    std::uint8_t encoded[maxControlFrameLength];
    const std::size_t length = encodeControlFrame(frame, encoded);
    if (length != bytes.size() || std::memcmp(encoded, bytes.data(), length) != 0) __builtin_trap();
}

void takeControlFrame(ClockSync& clock, std::vector<std::uint8_t>& bytes, bool honest,
                      std::int64_t pendingT0, std::int64_t now) {
    if (honest && bytes.size() >= 9) {
        for (int i = 0; i < 8; ++i) bytes[1 + i] = static_cast<std::uint8_t>(pendingT0 >> (8 * i));
    }
    const auto frame = decodeControlFrame(bytes.data(), bytes.size());
    if (!frame) return;
    checkRoundTrip(*frame, bytes);
    if (frame->type == FrameType::ClockReply && clock.answered(frame->t0, frame->peerTime, now)) {
        if (clock.roundTrip() < 0) __builtin_trap();
    }
}

void takeGameMessage(const ClockSync& clock, std::vector<std::uint8_t>& bytes, std::int64_t now) {
    if (!isGameMessage(bytes.data(), bytes.size()) || bytes[0] != NetEvent::Timestamp) return;
    const std::uint32_t arrival = GameClock::ticks(now);
    writeTimestamp(bytes.data(), clock.toLocal(readTimestamp(bytes.data()), arrival));
    // Never later than the arrival, compared modulo 2^32 as game clock readings are.
    if (static_cast<std::int32_t>(readTimestamp(bytes.data()) - arrival) > 0) __builtin_trap();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Input input(data, size);
    ClockSync clock;
    std::int64_t now = static_cast<std::int64_t>(input.take(4)) * fineTicksPerTick;
    std::int64_t pendingT0 = 0;
    while (!input.empty()) {
        now += static_cast<std::int64_t>(input.take(2)) * fineTicksPerTick;
        if (clock.wantsRequest(now)) {
            clock.requested(now);
            pendingT0 = now;
        }
        const auto kind = static_cast<std::uint8_t>(input.take(1));
        std::vector<std::uint8_t> bytes = input.bytes(input.take(2));
        if (kind & 1) {
            takeGameMessage(clock, bytes, now);
        } else {
            takeControlFrame(clock, bytes, (kind & 2) != 0, pendingT0, now);
        }
    }
    return 0;
}
