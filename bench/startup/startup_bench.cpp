// Start-up to the first frame: pyrelle-local started as a process in the run directory, from just
// before its start to the present of its first frame of the match, beside a bare SDL window's
// process (bare_sdl_window) from its start to its first present, taken in turn so that both share
// the machine's load alike. The game presents twice: the black window once its device exists,
// then the first frame. Prints the median and the range of each. Both run on the display and audio
// that the environment gives (a player's defaults); the probe (first_present_probe) reports the
// presents and ends the process.
// Usage: bench_startup [runs]   (under X, e.g. xvfb-run -a bench_startup 21)
#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <string>
#include <vector>

extern char** environ;

namespace {

std::int64_t nowNanoseconds() {
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    return std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
}

// Starts the program in the directory and answers the milliseconds from just before its start to
// each of its first presents, or nothing when it ended or hung before them.
std::vector<double> presentTimes(const char* program, const char* directory, int presents) {
    int pipeFds[2];
    if (pipe2(pipeFds, O_CLOEXEC) != 0) return {};
    // The probe's end of the pipe stays open across exec; ours does not.
    fcntl(pipeFds[1], F_SETFD, 0);
    std::vector<std::string> variables = {std::string("LD_PRELOAD=") + PYRELLE_PROBE,
                                          "PYRELLE_PROBE_FD=" + std::to_string(pipeFds[1]),
                                          "PYRELLE_PROBE_PRESENTS=" + std::to_string(presents)};
    for (char** variable = environ; *variable != nullptr; ++variable) {
        const std::string entry = *variable;
        if (entry.rfind("LD_PRELOAD=", 0) != 0 && entry.rfind("PYRELLE_PROBE", 0) != 0)
            variables.push_back(entry);
    }
    std::vector<char*> environment;
    for (std::string& variable : variables) environment.push_back(variable.data());
    environment.push_back(nullptr);
    char* arguments[] = {const_cast<char*>(program), nullptr};

    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    posix_spawn_file_actions_addchdir_np(&actions, directory);
    posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
    posix_spawn_file_actions_addopen(&actions, 2, "/dev/null", O_WRONLY, 0);
    const std::int64_t start = nowNanoseconds();
    pid_t pid = 0;
    const int spawned =
        posix_spawn(&pid, program, &actions, nullptr, arguments, environment.data());
    posix_spawn_file_actions_destroy(&actions);
    close(pipeFds[1]);
    if (spawned != 0) {
        close(pipeFds[0]);
        return {};
    }
    std::vector<double> times;
    for (int present = 0; present < presents; ++present) {
        std::int64_t presented = 0;
        pollfd wait{pipeFds[0], POLLIN, 0};
        if (poll(&wait, 1, 60'000) != 1 ||
            read(pipeFds[0], &presented, sizeof presented) != sizeof presented)
            break;
        times.push_back(static_cast<double>(presented - start) / 1e6);
    }
    close(pipeFds[0]);
    if (times.size() != static_cast<std::size_t>(presents)) {
        kill(pid, SIGKILL);
        times.clear();
    }
    waitpid(pid, nullptr, 0);
    return times;
}

void report(const char* name, std::vector<double> times) {
    std::sort(times.begin(), times.end());
    std::printf("%-34s median %7.1f ms   (%.1f to %.1f ms, %zu runs)\n", name,
                times[times.size() / 2], times.front(), times.back(), times.size());
}

}  // namespace

int main(int argc, char** argv) {
    const int runs = argc > 1 ? std::max(1, std::atoi(argv[1])) : 21;
    const std::string game = std::string(PYRELLE_RUN_DIR) + "/pyrelle-local";
    std::vector<double> blackWindow, firstFrame, bareWindow;
    for (int run = 0; run < runs; ++run) {
        const std::vector<double> bare = presentTimes(PYRELLE_BARE_WINDOW, PYRELLE_RUN_DIR, 1);
        const std::vector<double> local = presentTimes(game.c_str(), PYRELLE_RUN_DIR, 2);
        if (bare.empty() || local.empty()) {
            std::fprintf(stderr, "a program ended before its frames (is there a display?)\n");
            return 1;
        }
        bareWindow.push_back(bare[0]);
        blackWindow.push_back(local[0]);
        firstFrame.push_back(local[1]);
    }
    report("pyrelle-local, its first frame", firstFrame);
    report("pyrelle-local, its black window", blackWindow);
    report("bare SDL window, its first frame", bareWindow);
    double load[1] = {0};
    if (getloadavg(load, 1) == 1) std::printf("load average %.1f\n", load[0]);
    return 0;
}
