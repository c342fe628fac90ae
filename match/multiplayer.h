// The base of the match object that ties it to the networking library: it owns the library's
// server and client objects, takes every received packet once per pass of the main loop, hands
// each library event to an operation of its own and every other packet to onGamePacket, and gives
// each packet back to the object that handed it out.
#pragma once

#include <cstdint>
#include <memory>

#include "platform/zekorum/zekorum.h"

// The library's two objects; every program has both. Valid from the construction of the
// Multiplayer to its destruction.
extern ZekServerInterface* serverInterface;
extern ZekClientInterface* clientInterface;

// Gives a packet back to the library object that handed it out.
struct PacketReturn {
    ZekServerInterface* server = nullptr;
    ZekClientInterface* client = nullptr;
    void operator()(ReceivedPacket* packet) const;
};

// A received packet, held until it goes out of scope and then given back.
using HeldPacket = std::unique_ptr<ReceivedPacket, PacketReturn>;

class Multiplayer {
public:
    Multiplayer();
    virtual ~Multiplayer();
    Multiplayer(const Multiplayer&) = delete;
    Multiplayer& operator=(const Multiplayer&) = delete;

    // Hands every waiting packet on by its id and gives it back, also when a handler throws.
    virtual void processPackets();

    // One operation per library event. Each default hands the packet to onGamePacket with its
    // event id.
    virtual void onPlayerDisconnected(const ReceivedPacket* packet);
    virtual void onEvent10(const ReceivedPacket* packet);
    virtual void onNewConnection(const ReceivedPacket* packet);
    virtual void onServerFull(const ReceivedPacket* packet);
    virtual void onKicked(const ReceivedPacket* packet);
    virtual void onConnectionAccepted(const ReceivedPacket* packet);
    virtual void onEvent12(const ReceivedPacket* packet);
    virtual void onConnectionLost(const ReceivedPacket* packet);
    // Every packet whose id has no operation of its own; does nothing here.
    virtual void onGamePacket(const ReceivedPacket* packet, std::uint8_t id);

    // The next received packet, or an empty one; the server object is asked first.
    virtual HeldPacket receive();

    // The id of a packet: 0xFF for no packet, the kind in byte 5 of a timestamped message, byte 0
    // otherwise. A packet too short to hold its id answers 0xFF as well.
    static std::uint8_t packetId(const ReceivedPacket* packet);
};
