// Zekorum: the networking library that carries network play. One host (the server object) and up
// to fifteen joining machines (client objects), over ENet. Every started object runs a service
// thread of its own that keeps its connections alive; the game's thread only hands messages to it
// and takes received packets from it, and never blocks on the network.
#pragma once

#include <cstdint>

// The first byte of the packets that the library itself hands to the game.
namespace NetEvent {
inline constexpr std::uint8_t PlayerDisconnected = 3;  // host: a player left; sender = that player
// Host: a player's connection died; a joining machine: the host stopped, left or vanished.
// Sender = that player (the host's own player, 15, on a joining machine).
inline constexpr std::uint8_t ConnectionLost = 4;
inline constexpr std::uint8_t Kicked = 5;              // the host dropped this machine
inline constexpr std::uint8_t ConnectionAccepted = 8;  // the host accepted this machine
inline constexpr std::uint8_t ServerFull = 9;          // the host refused this machine: full
inline constexpr std::uint8_t Event10 = 10;            // never sent
inline constexpr std::uint8_t Timestamp = 11;  // marker of a timestamped message (below)
inline constexpr std::uint8_t Event12 = 12;    // never sent
inline constexpr std::uint8_t NewConnection = 16;  // a player joined; sender = that player
}  // namespace NetEvent

// A timestamped message: byte 0 is NetEvent::Timestamp, bytes 1-4 the send time (u32,
// little-endian, 1/1024-s ticks of the sender's game clock), byte 5 the kind. On arrival the
// library rewrites the send time into the receiver's game clock, never later than the arrival.
inline constexpr std::uint32_t zekTimestampHeaderLength = 6;

// The target of a host's send that concerns no player.
inline constexpr std::uint16_t noPlayerId = 0xffff;

// A packet handed to the game: a game message of a peer, or one of the library's events. It stays
// valid until it is given back with releasePacket of the object that handed it out.
struct ReceivedPacket {
    std::uint16_t sender;        // the player index of the connection it concerns
    const std::uint8_t* bytes;   // the message; never empty
    std::uint32_t length;        // number of bytes
};

// The host. Players of joining machines get the lowest free index from 0 to 14; the host's own
// player is getHostIdBase() + 1 = 15.
class ZekServerInterface {
public:
    virtual ~ZekServerInterface() = default;

    // Listens on the UDP port (0: any free port). maxPlayers counts the host's own player, so at
    // most maxPlayers - 1 (and at most 15) machines join. The two middle values select nothing.
    // Answers false when the object already runs or the port cannot be bound.
    virtual bool start(int maxPlayers, int reserved1, int reserved2, std::uint16_t port) = 0;
    // Ends every connection gracefully and closes the port. Safe in any state, and repeated.
    virtual void stop() = 0;
    // Reliability 1: unreliable, in order (late ones dropped); 2 and 3: reliable, exactly once and
    // in order on the channel. Channels 0 to 3. With broadcast: every joined machine but the
    // target; without: the target only. Priority and last select nothing. Ignored when the object
    // does not run, or when a value is out of range or the message is empty or too long.
    virtual void send(const void* bytes, std::uint32_t length, int priority, int reliability,
                      int channel, std::uint16_t target, int broadcast, int last) = 0;
    // The next received packet, or null; never blocks.
    virtual ReceivedPacket* receive() = 0;
    virtual void releasePacket(ReceivedPacket* packet) = 0;
    virtual std::uint16_t getHostIdBase() = 0;
    virtual bool isRunning() = 0;
    // Called right after start; there is nothing left to do by then. Answers isRunning().
    virtual bool postStart() = 0;
    // The round trip of the player's connection in game clock ticks, as this host measured it: the
    // shortest of its recent clock exchanges with that machine, the one that places the machine's
    // send times in our clock. No send time that the machine writes into its messages changes it.
    // 0 for an index without a connection.
    virtual std::uint32_t getRoundTrip(std::uint16_t player) = 0;
};

// A joining machine.
class ZekClientInterface {
public:
    virtual ~ZekClientInterface() = default;

    // Asks the host at the address (text; blanks around it are ignored) and port to accept this
    // machine, from the local UDP port (0: any free port). Asynchronous: the answer comes as
    // NetEvent::ConnectionAccepted (once this machine can place the host's send times in its own
    // clock; the host's messages that come before it are handed after it) or NetEvent::ServerFull;
    // an attempt that nobody answers gives no packet at all. The last two values select nothing.
    // Answers false when an attempt or a connection is already under way or the local port cannot
    // be bound.
    virtual bool connect(const char* address, std::uint16_t port, std::uint16_t localPort,
                         int reserved1, int reserved2) = 0;
    // Leaves the host gracefully (it sees NetEvent::PlayerDisconnected). Safe in any state, and
    // repeated.
    virtual void disconnect() = 0;
    // To the host, with the meaning of ZekServerInterface::send. Ignored unless connected.
    virtual void send(const void* bytes, std::uint32_t length, int priority, int reliability,
                      int channel) = 0;
    virtual ReceivedPacket* receive() = 0;
    virtual void releasePacket(ReceivedPacket* packet) = 0;
    // True from the moment receive hands out NetEvent::ConnectionAccepted until it hands out the
    // event that ends the connection (NetEvent::ConnectionLost or NetEvent::Kicked) or disconnect
    // is called: the state changes in the order of the events the game takes.
    virtual bool isConnected() = 0;
    // The index the host gave this machine (the sender index the host sees), from the moment
    // receive hands out NetEvent::ConnectionAccepted; noPlayerId before.
    virtual std::uint16_t getOwnPlayerIndex() = 0;
};

class ClientServerFactory {
public:
    static ZekServerInterface* GetZekServerInterface();
    static ZekClientInterface* GetZekClientInterface();
    // Each stops or disconnects the object first; null is accepted.
    static void DestroyZekServerInterface(ZekServerInterface* server);
    static void DestroyZekClientInterface(ZekClientInterface* client);
};
