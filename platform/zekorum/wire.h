// What travels between the library's peers, apart from the game's messages: the channel plan, the
// connection handshake values and the library's own control frames, little-endian.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>

namespace zekorum {

// Channels 0 to 3 carry game messages; channel 4 the library's control frames.
inline constexpr std::uint8_t gameChannels = 4;
inline constexpr std::uint8_t controlChannel = 4;
inline constexpr std::size_t channelCount = 5;

// The data of ENet's connect command: a peer that does not present it is no peer of ours.
inline constexpr std::uint32_t connectMagic = 0x314B455A;

// Game messages are at most this long (the game's longest has 28 bytes).
inline constexpr std::uint32_t maxMessageLength = 1024;

inline constexpr std::uint16_t maxClients = 15;
// The host's own player, as the sender of what the host sends.
inline constexpr std::uint16_t hostPlayer = 15;

// The data of ENet's disconnect command: why a connection ends. A peer that times out or is reset
// gives Lost. Busy: the host gave the place of a connection it had not yet accepted to a newer
// request (a flood of them); the joining machine asks again.
enum class Reason : std::uint32_t { Lost = 0, Stop = 1, Full = 2, Kicked = 3, Leave = 4, Busy = 5 };

enum class FrameType : std::uint8_t { Accept = 1, ClockRequest = 2, ClockReply = 3 };

// Accept: the host's answer to a connection, with the player index it gives (3 bytes).
// ClockRequest: the asker's time t0 (9 bytes). ClockReply: t0 again and the answerer's time
// (17 bytes). Times in fine ticks of the game clock.
struct ControlFrame {
    FrameType type{};
    std::uint16_t index = 0;
    std::int64_t t0 = 0;
    std::int64_t peerTime = 0;
};

inline constexpr std::size_t maxControlFrameLength = 17;

// Writes the frame into out and answers its length.
std::size_t encodeControlFrame(const ControlFrame& frame, std::uint8_t (&out)[maxControlFrameLength]);
// Nothing for a frame of unknown type or of the wrong length for its type.
std::optional<ControlFrame> decodeControlFrame(const std::uint8_t* bytes, std::size_t length);

// Whether a peer's message may be handed to the game: not empty, not too long, not posing as one of
// the library's events, and a timestamped one long enough for its header.
bool isGameMessage(const std::uint8_t* bytes, std::size_t length);

std::uint32_t readTimestamp(const std::uint8_t* message);
void writeTimestamp(std::uint8_t* message, std::uint32_t ticks);

}  // namespace zekorum
