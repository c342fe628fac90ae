// The host: accepts up to fifteen joining machines, gives each the lowest free player index, and
// sends to all of them or to one.
#pragma once

#include <array>
#include <atomic>

#include "admission.h"
#include "endpoint.h"
#include "zekorum.h"

namespace zekorum {

class ZekServer final : public ZekServerInterface, public Endpoint {
public:
    ZekServer() = default;
    ~ZekServer() override;

    bool start(int maxPlayers, int reserved1, int reserved2, std::uint16_t port) override;
    void stop() override;
    void send(const void* bytes, std::uint32_t length, int priority, int reliability, int channel,
              std::uint16_t target, int broadcast, int last) override;
    ReceivedPacket* receive() override;
    void releasePacket(ReceivedPacket* packet) override;
    std::uint16_t getHostIdBase() override;
    bool isRunning() override;
    bool postStart() override;
    std::uint32_t getRoundTrip(std::uint16_t player) override;

private:
    void begin() override;
    void handle(const ENetEvent& event) override;
    void dispatch(ENetPacket* packet, std::uint8_t channel, std::uint16_t target, bool broadcast) override;
    void tick(std::int64_t now) override;
    void leave() override;

    void onConnect(ENetPeer* peer, std::uint32_t data);
    // Ends, as lost, the link of an earlier connection from the same address and port.
    void endLinkFrom(const ENetAddress& address);
    void onDisconnect(ENetPeer* peer, std::uint32_t data);
    void onReceive(ENetPeer* peer, std::uint8_t channel, ENetPacket* packet);
    // Accepts the machine once the first clock sample of it exists.
    void acceptWhenSynced(Link& link);
    // Ends the connection of a machine that sends faster than the game takes its messages.
    void drop(Link& link);
    static bool isReported(const ENetPeer& peer);
    std::uint16_t indexOf(const Link& link) const;
    void unlink(Link& link);

    // Fixed at start; the service thread reads them.
    std::size_t slots_ = 0;
    std::array<Link, maxClients> links_{};
    // Each link's round trip in ticks, for the game's thread; 0 while the link has no clock sample.
    std::array<std::atomic<std::uint32_t>, maxClients> roundTrips_{};
    Admission admission_{&ZekServer::isReported};
};

}  // namespace zekorum
