// A joining program that ends without a word (killed) and is started again at once on the same
// local port: the host gives up the old connection when the new one arrives, rather than at ENet's
// time-out, and the new one takes the old player's index.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "net_fixture.h"
#include "tests/support/loopback.h"

namespace {

using namespace nettest;

// A joining machine in a process of its own, connected to the port that it reads from the pipe
// from the local port; it writes one byte once accepted and waits to be killed.
pid_t startJoiningProcess(int portPipe, int readyPipe, std::uint16_t localPort) {
    const pid_t pid = fork();
    if (pid != 0) return pid;
    std::uint16_t port = 0;
    if (read(portPipe, &port, sizeof port) != sizeof port) _exit(1);
    Client client = makeClient(zekorum::Tuning{});
    client->connect("127.0.0.1", port, localPort, 0, 1);
    for (int i = 0; i < 10000 && !client->isConnected(); ++i) {
        while (take(*client)) {
        }
        usleep(1000);
    }
    const char ready = client->isConnected() ? 1 : 0;
    if (write(readyPipe, &ready, 1) != 1) _exit(1);
    for (;;) pause();
}

TEST(RejoinTest, NewConnectionFromTheSamePortEndsTheOldOneAndTakesItsIndex) {
    int portPipe[2], readyPipe[2];
    ASSERT_EQ(pipe(portPipe), 0);
    ASSERT_EQ(pipe(readyPipe), 0);
    const std::uint16_t localPort = freeUdpPort();
    // Forked before any thread of the library runs in this process.
    const pid_t first = startJoiningProcess(portPipe[0], readyPipe[1], localPort);
    ASSERT_GT(first, 0);

    // ENet's own time-outs: the old connection would stay for seconds by itself.
    Server server = makeServer(zekorum::Tuning{});
    const std::uint16_t port = startServer(*server);
    ASSERT_NE(port, 0);
    ASSERT_EQ(write(portPipe[1], &port, sizeof port), static_cast<ssize_t>(sizeof port));
    char ready = 0;
    ASSERT_EQ(read(readyPipe[0], &ready, 1), 1);
    ASSERT_EQ(ready, 1);
    auto joined = next(*server, 10000ms);
    ASSERT_TRUE(joined);
    EXPECT_EQ(joined->id(), NetEvent::NewConnection);
    const std::uint16_t index = joined->sender;
    kill(first, SIGKILL);
    waitpid(first, nullptr, 0);

    Client again = makeClient(zekorum::Tuning{});
    ASSERT_TRUE(again->connect("127.0.0.1", port, localPort, 0, 1));
    // The old player is lost first, then the new connection joins under its index.
    const auto lost = next(*server, 10000ms);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id(), NetEvent::ConnectionLost);
    EXPECT_EQ(lost->sender, index);
    const auto rejoined = next(*server, 10000ms);
    ASSERT_TRUE(rejoined);
    EXPECT_EQ(rejoined->id(), NetEvent::NewConnection);
    EXPECT_EQ(rejoined->sender, index);
    for (int i = 0; i < 5000 && !again->isConnected(); ++i) {
        while (take(*again)) {
        }
        std::this_thread::sleep_for(1ms);
    }
    EXPECT_EQ(again->getOwnPlayerIndex(), index);
    for (int fd : {portPipe[0], portPipe[1], readyPipe[0], readyPipe[1]}) close(fd);
}

}  // namespace
