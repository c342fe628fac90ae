// Stand-ins for the networking library's two objects, for the cases that the real ones cannot be
// made to produce (events the library never sends, short or odd packets, a throwing handler). They
// hand out queued packets, write every receive and give-back to one shared log, note any packet
// given back twice or to the wrong object, and keep every message handed to their send.
#pragma once

#include <cstdint>
#include <list>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "match/multiplayer.h"
#include "platform/zekorum/zekorum.h"

class FakePackets {
public:
    FakePackets(std::string name, std::vector<std::string>& log)
        : name(std::move(name)), log(log) {}

    void add(std::vector<std::uint8_t> bytes, std::uint16_t sender = 0) {
        queued.push_back(Entry{{sender, nullptr, 0}, std::move(bytes)});
    }

    ReceivedPacket* take() {
        log.push_back(name + " receive");
        if (queued.empty()) return nullptr;
        handedOut.splice(handedOut.end(), queued, queued.begin());
        Entry& entry = handedOut.back();
        entry.packet.bytes = entry.bytes.data();
        entry.packet.length = static_cast<std::uint32_t>(entry.bytes.size());
        return &entry.packet;
    }

    void giveBack(ReceivedPacket* packet) {
        for (auto entry = handedOut.begin(); entry != handedOut.end(); ++entry) {
            if (&entry->packet != packet) continue;
            const std::string first =
                entry->bytes.empty() ? "empty" : std::to_string(entry->bytes[0]);
            log.push_back(name + " release " + first);
            handedOut.erase(entry);
            return;
        }
        faults += name + " got back a packet it does not hold; ";
    }

    std::size_t waiting() const { return queued.size(); }
    std::size_t unreleased() const { return handedOut.size(); }
    std::string faults;

private:
    struct Entry {
        ReceivedPacket packet;
        std::vector<std::uint8_t> bytes;
    };
    std::string name;
    std::vector<std::string>& log;
    std::list<Entry> queued;
    std::list<Entry> handedOut;
};

// One message handed to a fake's send, with the values it came with (the client object's send has
// no target, broadcast or last: they stay -1).
struct SentMessage {
    std::vector<std::uint8_t> bytes;
    int priority, reliability, channel;
    int target = -1, broadcast = -1, last = -1;
};

class FakeServer : public ZekServerInterface {
public:
    explicit FakeServer(std::vector<std::string>& log) : packets("server", log) {}
    bool start(int, int, int, std::uint16_t) override { return false; }
    void stop() override {}
    void send(const void* bytes, std::uint32_t length, int priority, int reliability, int channel,
              std::uint16_t target, int broadcast, int last) override {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        sent.push_back({{first, first + length}, priority, reliability, channel, target, broadcast,
                        last});
    }
    ReceivedPacket* receive() override { return packets.take(); }
    void releasePacket(ReceivedPacket* packet) override { packets.giveBack(packet); }
    std::uint16_t getHostIdBase() override { return 14; }
    bool isRunning() override { return running; }
    bool postStart() override { return running; }
    std::uint32_t getRoundTrip(std::uint16_t player) override {
        const auto found = roundTrips.find(player);
        return found == roundTrips.end() ? 0 : found->second;
    }

    FakePackets packets;
    std::vector<SentMessage> sent;
    bool running = false;
    // The round trip (ticks) that each player's link shows; 0 for one not listed.
    std::map<std::uint16_t, std::uint32_t> roundTrips;
};

class FakeClient : public ZekClientInterface {
public:
    explicit FakeClient(std::vector<std::string>& log) : packets("client", log) {}
    bool connect(const char*, std::uint16_t, std::uint16_t, int, int) override { return false; }
    void disconnect() override {}
    void send(const void* bytes, std::uint32_t length, int priority, int reliability,
              int channel) override {
        const auto* first = static_cast<const std::uint8_t*>(bytes);
        sent.push_back({{first, first + length}, priority, reliability, channel});
    }
    ReceivedPacket* receive() override { return packets.take(); }
    void releasePacket(ReceivedPacket* packet) override { packets.giveBack(packet); }
    bool isConnected() override { return connected; }
    std::uint16_t getOwnPlayerIndex() override { return ownIndex; }

    FakePackets packets;
    std::vector<SentMessage> sent;
    bool connected = false;
    std::uint16_t ownIndex = noPlayerId;
};

// Puts a fake server and client in the place of the library's objects while it lives.
class FakeNetwork {
public:
    FakeNetwork() : savedServer(serverInterface), savedClient(clientInterface) {
        serverInterface = &server;
        clientInterface = &client;
    }
    ~FakeNetwork() {
        serverInterface = savedServer;
        clientInterface = savedClient;
    }
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    std::vector<std::string> log;
    FakeServer server{log};
    FakeClient client{log};

private:
    ZekServerInterface* savedServer;
    ZekClientInterface* savedClient;
};
