// Every game message's bytes against hand-written byte strings, read back from them, and refused
// when shorter than its kind.
#include "match/game_messages.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <tuple>
#include <vector>

namespace {

using Bytes = std::vector<std::uint8_t>;

// The values of a record, the send time first when it has one.
template <class Message>
auto valuesOf(Message message) {
    // Copies each field that fields() exposes into a tuple of plain values, so two records compare
    // with == field by field, in the order fields() gives them.
    auto fields = std::apply([](auto&... field) { return std::tuple(field...); }, message.fields());
    // Only timestamped kinds are asked for sendTime; the discarded branch of if constexpr is not
    // instantiated, so kinds without that member still compile.
    if constexpr (Message::messageKind.timestamped)
        return std::tuple_cat(std::tuple(message.sendTime), fields);
    else
        return fields;
}

// The message is written as exactly these bytes; they read back as the same values, with bytes
// after its end ignored; every shorter prefix of them is refused.
template <class Message>
void expectLayout(const Message& message, const Bytes& expected) {
    // Tags every failure below with the kind's id, converted to int so that it streams as a
    // number.
    SCOPED_TRACE(testing::Message() << "kind " << int{Message::messageKind.id});
    // Compared as a byte vector, so a length mismatch fails as clearly as a wrong byte does.
    const MessageBytes<Message> written = writeMessage(message);
    EXPECT_EQ(Bytes(written.begin(), written.end()), expected);

    // Read back from exactly the expected bytes, then compared value by value with the original
    // record.
    const auto read = readMessage<Message>(expected);
    ASSERT_TRUE(read);
    EXPECT_EQ(valuesOf(*read), valuesOf(message));

    // Three trailing bytes must change neither the success of the read nor any field.
    Bytes longer = expected;
    longer.insert(longer.end(), {0xAA, 0xBB, 0xCC});
    const auto readLonger = readMessage<Message>(longer);
    ASSERT_TRUE(readLonger);
    EXPECT_EQ(valuesOf(*readLonger), valuesOf(message));

    // Each prefix in a buffer of its own size, so that a read past its end is one past the
    // allocation.
    for (std::size_t length = 0; length < expected.size(); ++length) {
        // Length 0 is included, so an empty buffer must be refused too; for a one-byte kind such
        // as 20 it is the only prefix.
        const Bytes prefix(expected.begin(), expected.begin() + length);
        EXPECT_FALSE(readMessage<Message>(prefix)) << "read from " << length << " bytes";
    }
}

// Floats used below and their little-endian bytes:
//   1.0 = 00 00 80 3F   -2.5 = 00 00 20 C0   0.3 = 9A 99 99 3E    12.5 = 00 00 48 41
//  0.75 = 00 00 40 3F  100.0 = 00 00 C8 42   3.0 = 00 00 40 40     0.5 = 00 00 00 3F
//   1.5 = 00 00 C0 3F    4.0 = 00 00 80 40   6.0 = 00 00 C0 40
// Send time 0x04030201 = 01 02 03 04.
TEST(GameMessages, EveryKindIsWrittenAsItsBytesAndReadBack) {
    // Written as 01 02 03 04 in every timestamped layout below, which pins the send time as four
    // little-endian bytes.
    constexpr std::uint32_t time = 0x04030201;
    // A kind with no fields is its id byte alone.
    expectLayout(PlayerJoinedMessage{}, {20});
    expectLayout(PlayerLeftMessage{.playerId = 7}, {21, 7});
    // One-byte fields follow the kind in declaration order: 9, then 3.
    expectLayout(RoundStartMessage{.mapNumber = 9, .playerCount = 3}, {22, 9, 3});
    expectLayout(
        CharacterSpawnMessage{
            .playerId = 15, .x = 12.5f, .y = -2.5f, .w = 0.75f, .h = 0.3f, .wins = 2},
        {23, 15, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x20, 0xC0, 0x00, 0x00, 0x40, 0x3F, 0x9A, 0x99,
         0x99, 0x3E, 2});
    expectLayout(MapVoteMessage{.mapNumber = 4}, {24, 4});
    // A timestamped record starts with 11 and the four send-time bytes, so its kind, 25, sits at
    // byte 5 and its fields begin at byte 6.
    expectLayout(
        ClientStateMessage{.sendTime = time, .direction = 2, .moving = 1, .x = 1.0f, .y = 100.0f},
        {11, 1, 2, 3, 4, 25, 2, 1, 0x00, 0x00, 0x80, 0x3F, 0x00, 0x00, 0xC8, 0x42});
    // 0xFFFFFFFE as FE FF FF FF checks that the high byte and its top bit survive.
    expectLayout(
        PlayerStateMessage{.sendTime = 0xFFFFFFFE,
                           .playerId = 5,
                           .x = 3.0f,
                           .y = 0.5f,
                           .direction = 3,
                           .moving = 0},
        {11, 0xFE, 0xFF, 0xFF, 0xFF, 26, 5, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00, 0x00, 0x3F, 3, 0});
    // Without a send time, the kind 27 comes first and the float follows at once.
    expectLayout(ThrowRequestMessage{.power = 0.3f}, {27, 0x9A, 0x99, 0x99, 0x3E});
    // networkId 0x1234 as 34 12 shows two-byte ids are little-endian.
    expectLayout(NewThrownBombMessage{.sendTime = time,
                                      .ownerId = 1,
                                      .networkId = 0x1234,
                                      .power = 1.5f,
                                      .x = 4.0f,
                                      .y = 6.0f,
                                      .direction = 1,
                                      .bombSize = 2,
                                      .blastSize = 3},
                 {11,   1,    2,    3,    4,    28,   1,    0x34, 0x12, 0x00, 0x00, 0xC0,
                  0x3F, 0x00, 0x00, 0x80, 0x40, 0x00, 0x00, 0xC0, 0x40, 1,    2,    3});
    // 0xBEEF as EF BE checks a two-byte id whose high byte is above 0x7F.
    expectLayout(
        ThrownBombBounceMessage{
            .networkId = 0xBEEF, .startX = 12.5f, .startY = 1.0f, .startZ = 0.3f, .age = 0.75f},
        {29, 0xEF, 0xBE, 0x00, 0x00, 0x48, 0x41, 0x00, 0x00, 0x80, 0x3F, 0x9A, 0x99, 0x99, 0x3E,
         0x00, 0x00, 0x40, 0x3F});
    // tileRow 200 stays one byte, 200, with no sign effects.
    expectLayout(
        HomingBombExplodedMessage{
            .networkId = 0x0102, .tileColumn = 7, .tileRow = 200, .elevation = -2.5f},
        {30, 0x02, 0x01, 7, 200, 0x00, 0x00, 0x20, 0xC0});
    expectLayout(HomingRequestMessage{.targetId = 15}, {31, 15});
    // Zero-valued bytes (direction, targetId) are still written in place; nothing is skipped.
    expectLayout(NewHomingBombMessage{.sendTime = time,
                                      .networkId = 0xFFFE,
                                      .x = 3.0f,
                                      .y = 4.0f,
                                      .direction = 0,
                                      .blastSize = 5,
                                      .fuse = 6.0f,
                                      .speed = 1.5f,
                                      .targetId = 0,
                                      .ownerId = 15},
                 {11,   1,    2, 3, 4,    32,   0xFE, 0xFF, 0x00, 0x00, 0x40, 0x40, 0x00, 0x00,
                  0x80, 0x40, 0, 5, 0x00, 0x00, 0xC0, 0x40, 0x00, 0x00, 0xC0, 0x3F, 0,    15});
    expectLayout(HomingPositionMessage{.sendTime = time, .networkId = 7, .x = 0.5f, .y = 100.0f},
                 {11, 1, 2, 3, 4, 33, 7, 0, 0x00, 0x00, 0x00, 0x3F, 0x00, 0x00, 0xC8, 0x42});
    // kind 250 goes out as a single unsigned byte.
    expectLayout(
        PowerupTakenMessage{.sendTime = time, .playerId = 2, .powerupIndex = 11, .kind = 250},
        {11, 1, 2, 3, 4, 34, 2, 11, 250});
    expectLayout(InfectionMessage{.sendTime = time, .playerId = 3, .virusKind = 5},
                 {11, 1, 2, 3, 4, 35, 3, 5});
    expectLayout(CharacterHitMessage{.playerId = 14}, {36, 14});
}

// The clock is read on both sides of the construction.
TEST(GameMessages, ATimestampedRecordTakesItsSendTimeFromTheGameClockWhenBuilt) {
    const std::uint32_t before = timer.getTime();
    const InfectionMessage message{.playerId = 1};
    const std::uint32_t after = timer.getTime();
    // Unsigned differences keep the check true across a wrap of the 32-bit clock: sendTime lies
    // between before and after exactly when sendTime − before ≤ after − before.
    EXPECT_LE(message.sendTime - before, after - before);
}

TEST(GameMessages, ThePlayerStateMessageReadsItsFieldsAlsoFromThePlainForm) {
    // The dispatch hands a whole message whose byte 0 is the kind to the same handler: its fields
    // still start at byte 6.
    const Bytes plain = {26,   0,    0,    0,    0,    0,    9, 0x00, 0x00,
                         0x80, 0x3F, 0x00, 0x00, 0x40, 0x40, 1, 1};
    // Bytes 1 to 5 are zero here, yet playerId 9 is still taken from byte 6, and 1.0 and 3.0 from
    // the two floats after it.
    const auto read = readMessage<PlayerStateMessage>(plain);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->playerId, 9);
    EXPECT_EQ(read->x, 1.0f);
    EXPECT_EQ(read->y, 3.0f);
}

TEST(GameMessages, TruncatedByteTakesTheLowByteOfTheValueTruncatedTowardZero) {
    // Worked cases: 258 truncates to 258, whose low byte is 2; −1.5 truncates to −1, low byte
    // 0xFF; 33554436 is 0x2000004, giving 4; ±3e9, 5e9, NaN and infinity all give 0.
    const std::pair<float, int> cases[] = {
        {2.9f, 2},
        {258.0f, 2},
        {255.99f, 255},
        {0.0f, 0},
        {-0.5f, 0},
        {-1.5f, 0xFF},
        {-256.0f, 0},
        {16777215.0f, 255},
        {33554436.0f, 4},
        {-3.0e9f, 0},
        {5.0e9f, 0},
        {std::numeric_limits<float>::quiet_NaN(), 0},
        {std::numeric_limits<float>::infinity(), 0},
    };
    // Streaming the value labels which case failed.
    for (const auto& [value, expected] : cases) EXPECT_EQ(truncatedByte(value), expected) << value;
}

}  // namespace
