// A joining machine: one connection to the host, accepted with a player index.
#pragma once

#include <atomic>
#include <string>

#include "endpoint.h"
#include "zekorum.h"

namespace zekorum {

class ZekClient final : public ZekClientInterface, public Endpoint {
public:
    ZekClient() = default;
    ~ZekClient() override;

    bool connect(const char* address, std::uint16_t port, std::uint16_t localPort, int reserved1,
                 int reserved2) override;
    void disconnect() override;
    void send(const void* bytes, std::uint32_t length, int priority, int reliability,
              int channel) override;
    // Taking the event that accepts this machine or ends its connection is what changes
    // isConnected and getOwnPlayerIndex: the game sees the state change in the order of events.
    ReceivedPacket* receive() override;
    void releasePacket(ReceivedPacket* packet) override;
    bool isConnected() override;
    std::uint16_t getOwnPlayerIndex() override;

private:
    void begin() override;
    // Asks the host for a connection; ends the attempt when ENet cannot.
    void connectToHost();
    void handle(const ENetEvent& event) override;
    void dispatch(ENetPacket* packet, std::uint8_t channel, std::uint16_t target, bool broadcast) override;
    void tick(std::int64_t now) override;
    void leave() override;

    void onDisconnect(std::uint32_t data);
    void onReceive(std::uint8_t channel, ENetPacket* packet);
    // Reports the acceptance once the host's Accept and a first clock sample are both here.
    void acceptWhenSynced();
    // Gives the connection up as lost: the host sends faster than the game takes its messages.
    void giveUp();
    void end();

    // Fixed at connect; the service thread reads them.
    std::string address_;
    std::uint16_t port_ = 0;
    ENetAddress hostAddress_{};  // the host, once resolved (service thread)

    // Service thread only.
    Link link_;
    bool accepted_ = false;  // the host's Accept came
    std::uint16_t acceptedIndex_ = noPlayerId;

    // Game thread only: what the events taken so far say.
    std::atomic<bool> connected_{false};
    std::atomic<std::uint16_t> ownIndex_{noPlayerId};

    std::atomic<bool> ended_{false};  // the attempt or the connection is over
};

}  // namespace zekorum
