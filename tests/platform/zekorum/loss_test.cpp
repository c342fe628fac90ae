// A connection whose other end ends, in another process, is reported as lost, with the player
// concerned as the sender: the host's end at once, a killed process's once the shortened loss
// timeout has passed.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include "net_fixture.h"

using namespace nettest;

namespace {

// A child process that runs body with the read end of a pipe and never returns; the parent gets
// the write end. The child ends after a few seconds in any case.
struct Child {
    pid_t pid = -1;
    int toChild = -1;

    template <class Body>
    explicit Child(Body body) {
        int fds[2];
        if (pipe(fds) != 0) return;
        pid = fork();
        if (pid == 0) {
            ::close(fds[1]);
            body(fds[0]);
            sleep(5);
            _exit(0);
        }
        ::close(fds[0]);
        toChild = fds[1];
    }

    void kill() {
        ::kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        pid = -1;
    }

    ~Child() {
        if (pid > 0) kill();
        ::close(toChild);
    }
};

std::uint16_t readPort(int fd) {
    std::uint16_t port = 0;
    return read(fd, &port, sizeof port) == sizeof port ? port : 0;
}

TEST(ZekorumLoss, AKilledJoiningMachineIsLostToTheHost) {
    Child child([](int fromParent) {
        const std::uint16_t port = readPort(fromParent);
        static Client client = makeClient(lossTuning());
        client->connect("127.0.0.1", port, 0, 0, 1);
    });
    ASSERT_GT(child.pid, 0);
    Server server = makeServer(lossTuning());
    std::uint16_t port = startServer(*server);
    ASSERT_EQ(write(child.toChild, &port, sizeof port), ssize_t{sizeof port});
    const auto joined = next(*server);
    ASSERT_TRUE(joined);
    ASSERT_EQ(joined->id(), NetEvent::NewConnection);

    child.kill();
    const auto lost = next(*server);
    ASSERT_TRUE(lost);
    EXPECT_EQ(lost->id(), NetEvent::ConnectionLost);
    EXPECT_EQ(lost->sender, joined->sender);
}

TEST(ZekorumLoss, AHostThatStopsOrDiesIsLostToEveryJoiningMachine) {
    enum class End { Stop, Kill };
    for (const End end : {End::Stop, End::Kill}) {
        SCOPED_TRACE(end == End::Stop ? "stopped" : "killed");
        int fromChild[2];
        ASSERT_EQ(pipe(fromChild), 0);
        // The host runs in a child process, which stops it when the parent writes a byte.
        Child child([&](int fromParent) {
            static Server server = makeServer(lossTuning());
            const std::uint16_t port = startServer(*server);
            [[maybe_unused]] const auto written = write(fromChild[1], &port, sizeof port);
            char command = 0;
            if (read(fromParent, &command, 1) == 1) server->stop();
        });
        ASSERT_GT(child.pid, 0);
        const std::uint16_t port = readPort(fromChild[0]);
        ::close(fromChild[0]);
        ::close(fromChild[1]);
        ASSERT_NE(port, 0);

        std::vector<Client> clients;
        for (int i = 0; i < 3; ++i) {
            clients.push_back(makeClient(lossTuning()));
            ASSERT_TRUE(clients.back()->connect("127.0.0.1", port, 0, 0, 1));
            ASSERT_TRUE(accepted(*clients.back()));
        }
        if (end == End::Stop) {
            ASSERT_EQ(write(child.toChild, "s", 1), 1);
        } else {
            child.kill();
        }
        for (Client& client : clients) {
            const auto lost = next(*client);
            ASSERT_TRUE(lost);
            EXPECT_EQ(lost->id(), NetEvent::ConnectionLost);
            EXPECT_EQ(lost->sender, 15);
            EXPECT_FALSE(client->isConnected());
            EXPECT_FALSE(next(*client, 50ms));
        }
    }
}

}  // namespace
