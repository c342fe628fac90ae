// Helpers for the networking tests: objects from the factory, freed on scope exit, and bounded
// waits for what they receive. Everything runs over 127.0.0.1. The waits end as soon as what they
// wait for comes; their limits are generous, for a sanitizer build on a busy machine.
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <thread>
#include <vector>

#include "platform/zekorum/zekorum.h"
#include "platform/zekorum/zekorum_tuning.h"

namespace nettest {

using namespace std::chrono_literals;

struct ServerDeleter {
    void operator()(ZekServerInterface* server) const { ClientServerFactory::DestroyZekServerInterface(server); }
};
struct ClientDeleter {
    void operator()(ZekClientInterface* client) const { ClientServerFactory::DestroyZekClientInterface(client); }
};
using Server = std::unique_ptr<ZekServerInterface, ServerDeleter>;
using Client = std::unique_ptr<ZekClientInterface, ClientDeleter>;

// How long a wait for something that is to come may take at most.
constexpr std::chrono::milliseconds patience = 30s;

// ENet's own loss timeouts (5 to 30 s): a busy machine, or a sanitizer build, may leave a peer
// unanswered for a good part of a second, which must not end a connection.
inline zekorum::Tuning steadyTuning() { return {}; }

// For the tests of a peer that falls silent: its loss shows within two seconds, still far beyond
// the pauses of a busy machine.
inline zekorum::Tuning lossTuning() {
    zekorum::Tuning tuning;
    tuning.timeoutMs = 2000;
    return tuning;
}

inline Server makeServer(const zekorum::Tuning& tuning = steadyTuning()) {
    Server server(ClientServerFactory::GetZekServerInterface());
    zekorum::tune(*server, tuning);
    return server;
}

inline Client makeClient(const zekorum::Tuning& tuning = steadyTuning()) {
    Client client(ClientServerFactory::GetZekClientInterface());
    zekorum::tune(*client, tuning);
    return client;
}

// A started server on a free port of its own choosing; answers that port.
inline std::uint16_t startServer(ZekServerInterface& server, int maxPlayers = 16) {
    if (!server.start(maxPlayers, 0, 1, 0)) return 0;
    server.postStart();
    return zekorum::boundPort(server);
}

// A received packet, copied.
struct Message {
    std::uint16_t sender = 0;
    std::vector<std::uint8_t> bytes;
    std::uint8_t id() const { return bytes.at(0); }
};

template <class Object>
std::optional<Message> take(Object& object) {
    ReceivedPacket* packet = object.receive();
    if (packet == nullptr) return std::nullopt;
    Message message{packet->sender, std::vector<std::uint8_t>(packet->bytes, packet->bytes + packet->length)};
    object.releasePacket(packet);
    return message;
}

// The next packet within the limit.
template <class Object>
std::optional<Message> next(Object& object, std::chrono::milliseconds limit = patience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto message = take(object)) return message;
        std::this_thread::sleep_for(200us);
    }
    return std::nullopt;
}

// Packets until there are count of them or the limit passes.
template <class Object>
std::vector<Message> collect(Object& object, std::size_t count, std::chrono::milliseconds limit = patience) {
    std::vector<Message> messages;
    while (messages.size() < count) {
        auto message = next(object, limit);
        if (!message) break;
        messages.push_back(std::move(*message));
    }
    return messages;
}

// Every packet that arrives within the period.
template <class Object>
std::vector<Message> drain(Object& object, std::chrono::milliseconds period) {
    std::vector<Message> messages;
    const auto deadline = std::chrono::steady_clock::now() + period;
    while (std::chrono::steady_clock::now() < deadline) {
        if (auto message = take(object)) {
            messages.push_back(std::move(*message));
        } else {
            std::this_thread::sleep_for(200us);
        }
    }
    return messages;
}

// Polls until the condition holds or the limit passes; answers the condition.
inline bool waitUntil(const std::function<bool()>& condition, std::chrono::milliseconds limit = patience) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!condition()) {
        if (std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(200us);
    }
    return true;
}

// Whether the next packet of the client, within the limit, is the host's acceptance; taking it is
// what makes the client connected.
inline bool accepted(ZekClientInterface& client, std::chrono::milliseconds limit = patience) {
    const auto message = next(client, limit);
    return message && message->id() == NetEvent::ConnectionAccepted && client.isConnected();
}

// Connects a client to the port and waits for the host's acceptance on both sides; answers the
// index the host reported with its NewConnection event, or noPlayerId.
inline std::uint16_t join(ZekServerInterface& server, ZekClientInterface& client, std::uint16_t port,
                          std::chrono::milliseconds limit = patience) {
    if (!client.connect("127.0.0.1", port, 0, 0, 1) || !accepted(client, limit)) return noPlayerId;
    const auto joined = next(server, limit);
    if (!joined || joined->id() != NetEvent::NewConnection) return noPlayerId;
    return joined->sender;
}

}  // namespace nettest
