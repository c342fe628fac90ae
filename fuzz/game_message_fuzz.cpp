// libFuzzer entry point: any bytes read as each kind of game message give that kind's values when
// they are at least as long as the kind, and are refused otherwise; never a crash or a read past
// the end. A message that is read writes back as the bytes it was read from, but for the marker
// and kind bytes, which the reader leaves to the dispatch.
#include <cstddef>
#include <cstdint>
#include <span>

#include "match/game_messages.h"

namespace {

template <class Message>
void readAndWriteBack(std::span<const std::uint8_t> bytes) {
    constexpr std::size_t length = Message::messageKind.length;
    constexpr std::size_t kindByte = Message::messageKind.timestamped ? 5 : 0;
    const auto message = readMessage<Message>(bytes);
    if (message.has_value() != (bytes.size() >= length)) __builtin_trap();
    if (!message) return;
    const MessageBytes<Message> written = writeMessage(*message);
    for (std::size_t i = 1; i < length; ++i)
        if (i != kindByte && written[i] != bytes[i]) __builtin_trap();
}

template <class... Message>
void readAsEachKind(MessageList<Message...>, std::span<const std::uint8_t> bytes) {
    (readAndWriteBack<Message>(bytes), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    readAsEachKind(GameMessages{}, {data, size});
    return 0;
}
