#include "fake_library.h"

#include "platform/zekorum/zekorum.h"

namespace {

// Nothing here ever clears this log, so it keeps growing across tests.
std::vector<std::string> packetLog;

}  // namespace

TestServer& testServer() {
    // The cast is valid only if the match object built its server through GetZekServerInterface.
    return *static_cast<TestServer*>(serverInterface);
}

TestClient& testClient() {
    return *static_cast<TestClient*>(clientInterface);
}

ZekServerInterface* ClientServerFactory::GetZekServerInterface() {
    return new TestServer(packetLog);
}

ZekClientInterface* ClientServerFactory::GetZekClientInterface() {
    return new TestClient(packetLog);
}

void ClientServerFactory::DestroyZekServerInterface(ZekServerInterface* server) {
    delete server;
}

void ClientServerFactory::DestroyZekClientInterface(ZekClientInterface* client) {
    delete client;
}
