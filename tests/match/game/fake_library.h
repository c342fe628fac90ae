// The networking library's factory replaced for the match tests: the match object builds these
// stand-ins in place of the library's objects, so that a test can start a host, accept a joining
// machine, hand packets over and read every message sent, without a network.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "tests/match/fake_zekorum.h"

class TestServer : public FakeServer {
public:
    using FakeServer::FakeServer;
    bool start(int maxPlayers, int, int, std::uint16_t port) override {
        startedOnPort = port;
        startedWithPlayers = maxPlayers;
        running = startWorks;
        return running;
    }
    void stop() override { running = false; }

    // Whether start brings the server up.
    static inline bool startWorks = true;
    int startedOnPort = -1;
    int startedWithPlayers = -1;
};

class TestClient : public FakeClient {
public:
    using FakeClient::FakeClient;
    bool connect(const char* address, std::uint16_t port, std::uint16_t localPort, int,
                 int) override {
        connectAddress = address;
        connectPort = port;
        connectLocalPort = localPort;
        return true;
    }
    void disconnect() override {
        connected = false;
        ++disconnects;
    }

    std::string connectAddress;
    int connectPort = -1;
    int connectLocalPort = -1;
    int disconnects = 0;
};

// The stand-ins of the match object being tested.
TestServer& testServer();
TestClient& testClient();
