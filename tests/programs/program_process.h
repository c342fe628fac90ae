// Runs one of the game's programs as a child process, in a working directory and environment of
// the test's choosing.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <map>
#include <optional>
#include <string>

struct ProgramRun {
    pid_t pid = -1;
    std::string stderrPath;  // "stderr.txt" in the working directory
};

// Starts the program; variables mapped to nullopt are removed from the environment. With a
// network namespace named (one that `ip netns` keeps), the program runs inside it. Its standard
// error is emptied before the program starts, so that it holds this run's words alone, also where
// an earlier run in the same folder said something.
ProgramRun startProgram(const std::string& program, const std::string& workingDirectory,
                        const std::map<std::string, std::optional<std::string>>& environment,
                        const std::string& networkNamespace = "");

// Whether the program has ended; it can still be waited for.
bool hasEnded(const ProgramRun& run);

// The exit code once the program has ended, or nullopt when it is still running at the deadline
// (it is then killed).
std::optional<int> waitForExit(const ProgramRun& run, std::chrono::milliseconds limit);

std::string readFile(const std::string& path);

// Every thread's stack in the running program (gdb attaches for a moment), for a test that gives
// up waiting for it; or why there are none.
std::string threadStacks(pid_t pid);
