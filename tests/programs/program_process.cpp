/*
 * Starts a game program as a child process and follows it to its end. startProgram forks, sets up
 * the child's folder, optional named network namespace, output and environment, and runs the
 * program with no arguments. hasEnded and waitForExit then watch the child by its pid, and
 * threadStacks shows what a live program's threads are doing.
 */
#include "program_process.h"

#include <fcntl.h>
#include <sched.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <sstream>
#include <thread>

#include "screen.h"

ProgramRun startProgram(const std::string& program, const std::string& workingDirectory,
                        const std::map<std::string, std::optional<std::string>>& environment,
                        const std::string& networkNamespace) {
    ProgramRun run;
    run.stderrPath = workingDirectory + "/stderr.txt";
    // Emptied here, before the program exists, so that no read of the file from now on finds
    // what an earlier run in the folder said.
    const int err = open(run.stderrPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    pid_t pid = fork();
    if (pid == 0) {
        // Exit status 127 marks a failed chdir or exec and 126 a namespace that could not be
        // entered.
        if (chdir(workingDirectory.c_str()) != 0) _exit(127);
        if (!networkNamespace.empty()) {
            const std::string path = "/var/run/netns/" + networkNamespace;
            const int space = open(path.c_str(), O_RDONLY | O_CLOEXEC);
            if (space < 0 || setns(space, CLONE_NEWNET) != 0) _exit(126);
        }
        int null = open("/dev/null", O_RDWR);
        dup2(err, STDERR_FILENO);
        dup2(null, STDOUT_FILENO);
        dup2(null, STDIN_FILENO);
        // An entry with no value removes that variable from the inherited environment; the others
        // add or replace it.
        for (const auto& [name, value] : environment) {
            if (value)
                setenv(name.c_str(), value->c_str(), 1);
            else
                unsetenv(name.c_str());
        }
        execl(program.c_str(), program.c_str(), static_cast<char*>(nullptr));
        _exit(127);
    }
    if (err >= 0) close(err);
    run.pid = pid;
    return run;
}

bool hasEnded(const ProgramRun& run) {
    siginfo_t info{};
    // WNOWAIT leaves the child unreaped so waitForExit can still collect its status; si_pid stays
    // 0 while it runs, which makes the comparison false.
    return waitid(P_PID, static_cast<id_t>(run.pid), &info, WEXITED | WNOHANG | WNOWAIT) == 0 &&
           info.si_pid == run.pid;
}

std::optional<int> waitForExit(const ProgramRun& run, std::chrono::milliseconds limit) {
    auto deadline = std::chrono::steady_clock::now() + limit;
    int status = 0;
    while (std::chrono::steady_clock::now() < deadline) {
        pid_t done = waitpid(run.pid, &status, WNOHANG);
        if (done == run.pid) {
            if (WIFEXITED(status)) return WEXITSTATUS(status);
            // A child killed by a signal counts as 128 plus its number, as shells report it:
            // SIGKILL gives 137.
            return 128 + WTERMSIG(status);
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    // After the limit the child is killed and reaped, so no zombie stays, and the caller gets
    // nothing.
    kill(run.pid, SIGKILL);
    waitpid(run.pid, &status, 0);
    return std::nullopt;
}

std::string readFile(const std::string& path) {
    std::ifstream file(path, std::ios::binary);
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string threadStacks(pid_t pid) {
    if (hasEnded(ProgramRun{pid, ""})) return "none: the program has ended\n";
    if (commandOutput("command -v gdb").empty()) return "no stacks: gdb is not installed\n";
    const std::string id = std::to_string(pid);
    // Lists each thread's state, CPU use and wait channel, then asks gdb for every thread's
    // backtrace, with gdb given at most 120 seconds.
    return commandOutput("ps -L -o tid,stat,pcpu,time,wchan:24,comm -p " + id + " 2>&1") +
           commandOutput("timeout 120 gdb -p " + id + " -batch -nx -ex 'thread apply all bt' 2>&1");
}
