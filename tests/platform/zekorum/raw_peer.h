// A bare ENet host that speaks the library's wire format by hand, to send the library what its
// own peers never would. While it is serviced it answers the library's clock requests, with the
// time that clockTime gives for the request's own time (by default that time itself: the same
// clock, no delay).
#pragma once

#include <enet/enet.h>

#include <chrono>
#include <cstdint>
#include <functional>
#include <vector>

#include "platform/zekorum/wire.h"

namespace nettest {

class RawPeer {
public:
    // A listening host on a free port (listen) or a host that connects out.
    explicit RawPeer(bool listen) {
        enet_initialize();
        ENetAddress address{};
        address.host = ENET_HOST_ANY;
        address.port = 0;
        host_ = enet_host_create(listen ? &address : nullptr, 4, zekorum::channelCount, 0, 0);
    }
    ~RawPeer() { enet_host_destroy(host_); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;

    std::uint16_t port() const { return host_->address.port; }

    std::function<std::int64_t(std::int64_t t0)> clockTime = [](std::int64_t t0) { return t0; };

    // Connects to the library's host with the given handshake data and waits until ENet has
    // connected and, with the library's own data, until the host has accepted this peer (its clock
    // requests answered meanwhile); answers whether that happened within the limit.
    bool connect(std::uint16_t port, std::uint32_t data = zekorum::connectMagic) {
        ENetAddress address{};
        enet_address_set_host_ip(&address, "127.0.0.1");
        address.port = port;
        peer_ = enet_host_connect(host_, &address, zekorum::channelCount, data);
        const bool connected =
            peer_ != nullptr && serviceUntil([&](const ENetEvent& e) { return e.type == ENET_EVENT_TYPE_CONNECT; });
        if (!connected || data != zekorum::connectMagic) {
            enet_host_flush(host_);  // the acknowledgement that completes the handshake
            return connected;
        }
        return serviceUntil([&](const ENetEvent& e) {
            if (e.type != ENET_EVENT_TYPE_RECEIVE || e.channelID != zekorum::controlChannel) return false;
            const auto frame = zekorum::decodeControlFrame(e.packet->data, e.packet->dataLength);
            return frame && frame->type == zekorum::FrameType::Accept;
        });
    }

    // Waits for a library client to connect here.
    bool accept() {
        return serviceUntil([&](const ENetEvent& e) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) peer_ = e.peer;
            return e.type == ENET_EVENT_TYPE_CONNECT;
        });
    }

    void send(std::uint8_t channel, const std::vector<std::uint8_t>& bytes, bool reliable = true) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), reliable ? ENET_PACKET_FLAG_RELIABLE : 0);
        enet_peer_send(peer_, channel, packet);
        enet_host_flush(host_);
    }

    void sendFrame(const zekorum::ControlFrame& frame) {
        std::uint8_t bytes[zekorum::maxControlFrameLength];
        const std::size_t length = zekorum::encodeControlFrame(frame, bytes);
        send(zekorum::controlChannel, std::vector<std::uint8_t>(bytes, bytes + length));
    }

    // Services the host until the condition holds for an event or the limit passes. Received
    // packets are destroyed after the condition has seen them.
    bool serviceUntil(const std::function<bool(const ENetEvent&)>& condition,
                      std::chrono::milliseconds limit = std::chrono::milliseconds(2000)) {
        const auto deadline = std::chrono::steady_clock::now() + limit;
        while (std::chrono::steady_clock::now() < deadline) {
            ENetEvent event;
            if (enet_host_service(host_, &event, 5) > 0) {
                answerClock(event);
                const bool done = condition(event);
                if (event.type == ENET_EVENT_TYPE_RECEIVE) enet_packet_destroy(event.packet);
                if (done) return true;
            }
        }
        return false;
    }

    // Services the host for a while, answering nothing.
    void idle(std::chrono::milliseconds period) {
        serviceUntil([](const ENetEvent&) { return false; }, period);
    }

private:
    void answerClock(const ENetEvent& event) {
        if (event.type != ENET_EVENT_TYPE_RECEIVE || event.channelID != zekorum::controlChannel) return;
        const auto frame = zekorum::decodeControlFrame(event.packet->data, event.packet->dataLength);
        if (!frame || frame->type != zekorum::FrameType::ClockRequest) return;
        sendFrame(zekorum::ControlFrame{zekorum::FrameType::ClockReply, 0, frame->t0, clockTime(frame->t0)});
    }

    ENetHost* host_ = nullptr;
    ENetPeer* peer_ = nullptr;
};

}  // namespace nettest
