/*
 * Encodes and decodes the library's control frames as a type byte followed by little-endian
 * fields, and checks which of a peer's messages may reach the game. Decoding refuses short,
 * overlong or unknown frames. Reader and Writer each move a position through a byte buffer: Reader
 * stops at its end, while Writer relies on the caller for room. The timestamp helpers read and
 * rewrite the four send-time bytes that follow the marker byte of a timestamped message.
 */
#include "wire.h"

#include "zekorum.h"

namespace zekorum {

namespace {

// Reads little-endian fields and refuses to read past the end.
class Reader {
public:
    Reader(const std::uint8_t* bytes, std::size_t length) : bytes_(bytes), length_(length) {}

    // The subtraction cannot wrap, since position_ only grows by widths that fitted. Bytes 0x34
    // 0x12 with width 2 give 0x1234.
    std::optional<std::uint64_t> take(std::size_t width) {
        if (length_ - position_ < width) return std::nullopt;
        std::uint64_t value = 0;
        for (std::size_t i = 0; i < width; ++i) {
            value |= static_cast<std::uint64_t>(bytes_[position_ + i]) << (8 * i);
        }
        position_ += width;
        return value;
    }

    bool atEnd() const { return position_ == length_; }

private:
    const std::uint8_t* bytes_;
    std::size_t length_;
    std::size_t position_ = 0;
};

class Writer {
public:
    explicit Writer(std::uint8_t* out) : out_(out) {}

    void put(std::uint64_t value, std::size_t width) {
        // Stays inside the caller's buffer only because every frame type fits in
        // maxControlFrameLength: 1 + 8 + 8 = 17 bytes for the longest.
        for (std::size_t i = 0; i < width; ++i) out_[length_++] = static_cast<std::uint8_t>(value >> (8 * i));
    }

    std::size_t length() const { return length_; }

private:
    std::uint8_t* out_;
    std::size_t length_ = 0;
};

// Every library event id except Timestamp, which marks a game message and is checked on its own.
bool isEventId(std::uint8_t id) {
    switch (id) {
    case NetEvent::PlayerDisconnected:
    case NetEvent::ConnectionLost:
    case NetEvent::Kicked:
    case NetEvent::ConnectionAccepted:
    case NetEvent::ServerFull:
    case NetEvent::Event10:
    case NetEvent::Event12:
    case NetEvent::NewConnection:
        return true;
    default:
        return false;
    }
}

}  // namespace

std::size_t encodeControlFrame(const ControlFrame& frame, std::uint8_t (&out)[maxControlFrameLength]) {
    Writer writer(out);
    writer.put(static_cast<std::uint8_t>(frame.type), 1);
    switch (frame.type) {
    case FrameType::Accept:
        writer.put(frame.index, 2);
        break;
    case FrameType::ClockRequest:
        writer.put(static_cast<std::uint64_t>(frame.t0), 8);
        break;
    case FrameType::ClockReply:
        writer.put(static_cast<std::uint64_t>(frame.t0), 8);
        writer.put(static_cast<std::uint64_t>(frame.peerTime), 8);
        break;
    }
    return writer.length();
}

std::optional<ControlFrame> decodeControlFrame(const std::uint8_t* bytes, std::size_t length) {
    Reader reader(bytes, length);
    const auto type = reader.take(1);
    if (!type) return std::nullopt;
    ControlFrame frame;
    frame.type = static_cast<FrameType>(*type);
    // The type byte is cast before it is checked; an unknown value lands in the default case.
    switch (frame.type) {
    case FrameType::Accept: {
        const auto index = reader.take(2);
        if (!index) return std::nullopt;
        frame.index = static_cast<std::uint16_t>(*index);
        break;
    }
    case FrameType::ClockRequest: {
        const auto t0 = reader.take(8);
        if (!t0) return std::nullopt;
        frame.t0 = static_cast<std::int64_t>(*t0);
        break;
    }
    case FrameType::ClockReply: {
        const auto t0 = reader.take(8);
        const auto peerTime = reader.take(8);
        if (!t0 || !peerTime) return std::nullopt;
        frame.t0 = static_cast<std::int64_t>(*t0);
        frame.peerTime = static_cast<std::int64_t>(*peerTime);
        break;
    }
    default:
        return std::nullopt;
    }
    // A frame with bytes left over is refused, for example a four-byte Accept.
    if (!reader.atEnd()) return std::nullopt;
    return frame;
}

bool isGameMessage(const std::uint8_t* bytes, std::size_t length) {
    if (length == 0 || length > maxMessageLength || isEventId(bytes[0])) return false;
    if (bytes[0] != NetEvent::Timestamp) return true;
    // A timestamped message carries its kind after the send time: the game reads it there, so
    // it may not pose as an event either.
    return length >= zekTimestampHeaderLength && !isEventId(bytes[zekTimestampHeaderLength - 1]);
}

std::uint32_t readTimestamp(const std::uint8_t* message) {
    // A fresh four-byte Reader always holds four bytes, so the optional is always filled; the
    // caller must supply at least five bytes.
    return static_cast<std::uint32_t>(*Reader(message + 1, 4).take(4));
}

void writeTimestamp(std::uint8_t* message, std::uint32_t ticks) {
    Writer(message + 1).put(ticks, 4);
}

}  // namespace zekorum
