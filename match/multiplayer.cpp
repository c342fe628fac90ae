/*
 * Ties the match to the networking library: construction fetches the library's server and client
 * objects into the two globals, and destruction hands both back. processPackets drains receive(),
 * which wraps each packet in a HeldPacket whose deleter gives it back to whichever object handed
 * it out. Each packet's id picks one of the per-event operations, and anything else goes to
 * onGamePacket. Every default operation forwards to onGamePacket, which does nothing here, so a
 * subclass overrides these to act on packets.
 */
#include "multiplayer.h"

#include <cstddef>

ZekServerInterface* serverInterface = nullptr;
ZekClientInterface* clientInterface = nullptr;

namespace {

// Answered for a missing packet or one too short to hold its id; no case matches it, so such a
// packet reaches onGamePacket.
constexpr std::uint8_t noPacketId = 0xFF;
// Byte 5 of a timestamped message holds its kind, after the marker and the u32 send time.
constexpr std::size_t timestampedKindOffset = 5;

}  // namespace

// receive sets exactly one of the two pointers; the server is tested first.
void PacketReturn::operator()(ReceivedPacket* packet) const {
    if (server)
        server->releasePacket(packet);
    else
        client->releasePacket(packet);
}

Multiplayer::Multiplayer() {
    serverInterface = ClientServerFactory::GetZekServerInterface();
    clientInterface = ClientServerFactory::GetZekClientInterface();
}

Multiplayer::~Multiplayer() {
    ClientServerFactory::DestroyZekServerInterface(serverInterface);
    ClientServerFactory::DestroyZekClientInterface(clientInterface);
}

HeldPacket Multiplayer::receive() {
    // The server object is asked first on every call, so its waiting packets are all taken before
    // any of the client's.
    if (ReceivedPacket* packet = serverInterface->receive())
        return HeldPacket(packet, PacketReturn{serverInterface, nullptr});
    if (ReceivedPacket* packet = clientInterface->receive())
        return HeldPacket(packet, PacketReturn{nullptr, clientInterface});
    return HeldPacket();
}

std::uint8_t Multiplayer::packetId(const ReceivedPacket* packet) {
    if (!packet || packet->length == 0) return noPacketId;
    // A timestamped message is [marker, four send-time bytes, kind, ...]: it needs at least 6
    // bytes, so one of length 5 answers noPacketId.
    if (packet->bytes[0] != NetEvent::Timestamp) return packet->bytes[0];
    if (packet->length <= timestampedKindOffset) return noPacketId;
    return packet->bytes[timestampedKindOffset];
}

void Multiplayer::processPackets() {
    // Each packet is given back at the end of its pass through the loop, before the next is
    // taken, and also when a handler throws.
    while (HeldPacket packet = receive()) {
        // The HeldPacket goes out of scope at the end of each pass through the loop, or during
        // unwinding when a handler throws, and its deleter then gives the packet back.
        const std::uint8_t id = packetId(packet.get());
        switch (id) {
            case NetEvent::PlayerDisconnected:
                onPlayerDisconnected(packet.get());
                break;
            case NetEvent::ConnectionLost:
                onConnectionLost(packet.get());
                break;
            case NetEvent::Kicked:
                onKicked(packet.get());
                break;
            case NetEvent::ConnectionAccepted:
                onConnectionAccepted(packet.get());
                break;
            case NetEvent::ServerFull:
                onServerFull(packet.get());
                break;
            case NetEvent::Event10:
                onEvent10(packet.get());
                break;
            case NetEvent::Event12:
                onEvent12(packet.get());
                break;
            case NetEvent::NewConnection:
                onNewConnection(packet.get());
                break;
            default:
                onGamePacket(packet.get(), id);
                break;
        }
    }
}

// Each event operation only forwards its packet and event id to onGamePacket.
void Multiplayer::onPlayerDisconnected(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::PlayerDisconnected);
}
void Multiplayer::onEvent10(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::Event10);
}
void Multiplayer::onNewConnection(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::NewConnection);
}
void Multiplayer::onServerFull(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::ServerFull);
}
void Multiplayer::onKicked(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::Kicked);
}
void Multiplayer::onConnectionAccepted(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::ConnectionAccepted);
}
void Multiplayer::onEvent12(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::Event12);
}
void Multiplayer::onConnectionLost(const ReceivedPacket* packet) {
    onGamePacket(packet, NetEvent::ConnectionLost);
}
void Multiplayer::onGamePacket(const ReceivedPacket*, std::uint8_t) {}
