// The fixed byte layout of every game message, written and read in one place: the header (the
// kind alone in the plain form; the marker 11, the send time and the kind in the timestamped
// form) and then the record's fields in wire order, as its fields() lists them.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>
#include <tuple>
#include <utility>

#include "game_message_kinds.h"
#include "message_bytes.h"
#include "platform/zekorum/zekorum.h"

// The bytes of a message of the kind, exactly as many as the kind's length.
template <class Message>
using MessageBytes = std::array<std::uint8_t, Message::messageKind.length>;

namespace message_layout {

template <class Message>
constexpr bool timestamped = Message::messageKind.timestamped;

template <class Fields>
struct WireSize;
template <class... Field>
struct WireSize<std::tuple<Field&...>> {
    static constexpr std::size_t value = (std::size_t{0} + ... + sizeof(Field));
};

// The header and the fields fill the kind's length exactly, for every record.
template <class Message>
constexpr bool fillsItsLength = (timestamped<Message> ? zekTimestampHeaderLength : 1) +
                                    WireSize<decltype(std::declval<Message&>().fields())>::value
                                == Message::messageKind.length;

}  // namespace message_layout

template <class Message>
MessageBytes<Message> writeMessage(Message message) {
    static_assert(message_layout::fillsItsLength<Message>);
    MessageBytes<Message> bytes{};
    MessageWriter writer(bytes);
    if constexpr (message_layout::timestamped<Message>) {
        writer.put(NetEvent::Timestamp);
        writer.put(message.sendTime);
    }
    writer.put(Message::messageKind.id);
    std::apply([&](auto&... field) { (writer.put(field), ...); }, message.fields());
    return bytes;
}

// The record of the bytes read as a message of its kind, or nothing when they are shorter than
// the kind's length. Bytes beyond it are not read. The kind and marker bytes are not checked: the
// dispatch has chosen the kind.
template <class Message>
std::optional<Message> readMessage(std::span<const std::uint8_t> bytes) {
    static_assert(message_layout::fillsItsLength<Message>);
    MessageReader reader(bytes);
    // A record read takes its send time from the bytes, without reading the clock.
    Message message = [&] {
        if constexpr (message_layout::timestamped<Message>) {
            Message stamped{.sendTime = 0};
            reader.skip(1);
            reader.get(stamped.sendTime);
            return stamped;
        } else {
            return Message{};
        }
    }();
    reader.skip(1);
    std::apply([&](auto&... field) { (reader.get(field), ...); }, message.fields());
    if (!reader.whole()) return std::nullopt;
    return message;
}
