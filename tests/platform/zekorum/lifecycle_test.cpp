// Objects in every state: never started, stopped, restarted, refused, connecting to nobody.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "net_fixture.h"

using namespace nettest;

namespace {

const std::uint8_t message[] = {20};

TEST(ZekorumLifecycle, ObjectsNeverStartedGiveNothingAndTakeEveryCall) {
    Server server = makeServer();
    Client client = makeClient();
    server->send(message, 1, 0, 2, 0, noPlayerId, 1, 0);
    client->send(message, 1, 0, 2, 0);
    EXPECT_EQ(server->receive(), nullptr);
    EXPECT_EQ(client->receive(), nullptr);
    EXPECT_FALSE(server->isRunning());
    EXPECT_FALSE(server->postStart());
    EXPECT_FALSE(client->isConnected());
    EXPECT_EQ(client->getOwnPlayerIndex(), noPlayerId);
    for (int i = 0; i < 2; ++i) {
        server->stop();
        client->disconnect();
    }
    ClientServerFactory::DestroyZekServerInterface(nullptr);
    ClientServerFactory::DestroyZekClientInterface(nullptr);
}

TEST(ZekorumLifecycle, AHostRestartsAfterStopAndRefusesABoundPort) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    ASSERT_NE(port, 0);
    EXPECT_FALSE(server->start(16, 0, 1, 0)) << "already running";

    // Both a host and a joining machine that cannot bind their port say which and why.
    const std::string inUse =
        "UDP port " + std::to_string(port) + " cannot be bound: Address already in use\n";
    Server rival = makeServer();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(rival->start(16, 0, 1, port));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ZekServerInterface::start: " + inUse);
    EXPECT_FALSE(rival->isRunning());
    Client sameLocalPort = makeClient();
    ::testing::internal::CaptureStderr();
    EXPECT_FALSE(sameLocalPort->connect("127.0.0.1", port, port, 0, 1));
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "ZekClientInterface::connect: " + inUse);

    server->stop();
    server->stop();
    EXPECT_FALSE(server->isRunning());
    ASSERT_TRUE(server->start(16, 0, 1, port));
    Client client = makeClient();
    EXPECT_EQ(join(*server, *client, port), 0);
}

TEST(ZekorumLifecycle, AnAttemptNobodyAnswersGivesNoPacketAtAll) {
    // A port that was bound a moment ago and is now closed: nobody listens there.
    Server gone = makeServer();
    const std::uint16_t port = startServer(*gone);
    gone->stop();

    Client client = makeClient();
    ASSERT_TRUE(client->connect("127.0.0.1", port, 0, 0, 1));
    EXPECT_FALSE(client->connect("127.0.0.1", port, 0, 0, 1)) << "an attempt is under way";
    // Three times the loss timeout: ENet gives the attempt up meanwhile.
    EXPECT_TRUE(drain(*client, 900ms).empty());
    EXPECT_FALSE(client->isConnected());

    Client blank = makeClient();
    ASSERT_TRUE(blank->connect("  ", port, 0, 0, 1));
    EXPECT_TRUE(drain(*blank, 100ms).empty());
    EXPECT_FALSE(blank->isConnected());
}

TEST(ZekorumLifecycle, TheAddressMayCarryBlanksAndAnEndedAttemptMayBeRepeated) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    Client client = makeClient();
    ASSERT_TRUE(client->connect(" \t127.0.0.1 \r\n", port, 0, 0, 1));
    const auto acceptance = next(*client);
    ASSERT_TRUE(acceptance);
    EXPECT_EQ(acceptance->id(), NetEvent::ConnectionAccepted);
    EXPECT_EQ(acceptance->sender, 0);

    server->stop();
    const auto lost = next(*client);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id(), NetEvent::ConnectionLost);
    ASSERT_FALSE(client->isConnected());
    ASSERT_TRUE(server->start(16, 0, 1, port));
    ASSERT_TRUE(client->connect("127.0.0.1", port, 0, 0, 1));
    EXPECT_TRUE(accepted(*client));
}

TEST(ZekorumLifecycle, AJoiningMachineBindsTheLocalPortItIsGiven) {
    Server server = makeServer();
    const std::uint16_t port = startServer(*server);
    // A local port that is free: bind one, note it, close it.
    Server probe = makeServer();
    const std::uint16_t local = startServer(*probe);
    probe->stop();

    Client client = makeClient();
    ASSERT_TRUE(client->connect("127.0.0.1", port, local, 0, 1));
    Client second = makeClient();
    EXPECT_FALSE(second->connect("127.0.0.1", port, local, 0, 1)) << "port taken";
    EXPECT_FALSE(second->isConnected());
    EXPECT_TRUE(accepted(*client));
}

std::size_t entries(const char* directory) {
    const std::filesystem::directory_iterator all(directory);
    return static_cast<std::size_t>(std::distance(begin(all), end(all)));
}

TEST(ZekorumLifecycle, DestroyingInAnyStateLeavesNoThreadOrSocket) {
    const std::size_t threads = entries("/proc/self/task");
    const std::size_t files = entries("/proc/self/fd");
    {
        Server server = makeServer();
        const std::uint16_t port = startServer(*server);
        Client joined = makeClient();
        ASSERT_EQ(join(*server, *joined, port), 0);
        joined->send(message, 1, 0, 2, 0);
        ASSERT_TRUE(next(*server));
        Client connecting = makeClient();
        ASSERT_TRUE(connecting->connect("127.0.0.1", port, 0, 0, 1));
        Client ended = makeClient();
        ASSERT_TRUE(ended->connect("", port, 0, 0, 1));
        EXPECT_GT(entries("/proc/self/task"), threads);
        // All four are destroyed here, none stopped or disconnected first.
    }
    EXPECT_EQ(entries("/proc/self/task"), threads);
    EXPECT_EQ(entries("/proc/self/fd"), files);
}

}  // namespace
