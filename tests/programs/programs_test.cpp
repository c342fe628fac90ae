#include <gtest/gtest.h>

#include <signal.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "program_process.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const programs[] = {"pyrelle-local", "pyrelle-server", "pyrelle-client"};

std::string programPath(const std::string& name) { return std::string(PYRELLE_PROGRAM_DIR) + "/" + name; }

class ProgramTest : public ::testing::Test {
protected:
    void SetUp() override {
        directory = fs::temp_directory_path() /
                    ("pyrelle_program_" + std::to_string(getpid()) + "_" +
                     ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::create_directories(directory);
    }
    void TearDown() override { fs::remove_all(directory); }
    fs::path directory;
};

TEST_F(ProgramTest, WithoutADisplayEachProgramReportsTheWindowAndEmptiesItsTraceFiles) {
    for (const char* program : programs) {
        std::ofstream(directory / "OUTCHAR.txt") << "1\n2\n";
        std::ofstream(directory / "OUTCLIENT.TXT") << "3\n";
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"DISPLAY", std::nullopt},
                                       {"WAYLAND_DISPLAY", std::nullopt},
                                       {"SDL_VIDEODRIVER", "x11"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 0) << program;
        EXPECT_NE(readFile(run.stderrPath).find("Super Pyrelle Error: Error Creating Window"),
                  std::string::npos)
            << program << ": " << readFile(run.stderrPath);
        EXPECT_EQ(fs::file_size(directory / "OUTCHAR.txt"), 0u) << program;
        EXPECT_EQ(fs::file_size(directory / "OUTCLIENT.TXT"), 0u) << program;
    }
}

TEST_F(ProgramTest, WithoutItsDataEachProgramReportsTheFirstMissingFileAndEnds) {
    for (const char* program : programs) {
        ProgramRun run = startProgram(programPath(program), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << program << " did not end";
        EXPECT_EQ(*exitCode, 0) << program;
        std::string errors = readFile(run.stderrPath);
        EXPECT_EQ(errors.rfind("Super Pyrelle Error: ", 0), 0u) << program << ": " << errors;
    }
}

TEST_F(ProgramTest, WithoutAnAudioDevicePlaysOnSilentlyAndSaysSoOnce) {
    ProgramRun run =
        startProgram(programPath("pyrelle-local"), PYRELLE_PROGRAM_DIR,
                     {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "no-such-driver"}});
    // Still running after its start-up: the missing device ended nothing.
    std::this_thread::sleep_for(3s);
    int status = 0;
    ASSERT_EQ(waitpid(run.pid, &status, WNOHANG), 0) << readFile(run.stderrPath);
    kill(run.pid, SIGTERM);
    std::optional<int> exitCode = waitForExit(run, 20s);
    ASSERT_TRUE(exitCode.has_value());
    const std::string errors = readFile(run.stderrPath);
    EXPECT_EQ(*exitCode, 0) << errors;
    EXPECT_EQ(errors.find("Super Pyrelle Error"), std::string::npos) << errors;
    EXPECT_NE(errors.find("silent device"), std::string::npos) << errors;
    EXPECT_EQ(errors.find("silent device"), errors.rfind("silent device")) << errors;
}

// The output of a command, for asking the X server about the program's window.
std::string commandOutput(const std::string& command) {
    std::string output;
    if (FILE* pipe = popen(command.c_str(), "r")) {
        char buffer[256];
        while (fgets(buffer, sizeof buffer, pipe)) output += buffer;
        pclose(pipe);
    }
    return output;
}

TEST(Program, OpensItsWindowAtTheOriginAndEndsWithZeroWhenClosed) {
    if (std::getenv("DISPLAY") == nullptr) GTEST_SKIP() << "needs an X display";
    ProgramRun run = startProgram(programPath("pyrelle-local"), PYRELLE_PROGRAM_DIR,
                                  {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
    std::string geometry;
    for (int attempt = 0; attempt < 100 && geometry.find("Geometry") == std::string::npos; ++attempt) {
        std::this_thread::sleep_for(100ms);
        geometry = commandOutput("xdotool search --name '^Super Pyrelle$' getwindowgeometry 2>/dev/null");
    }
    // The client area (the X window) sits inside a frame whose top-left corner is the origin.
    EXPECT_NE(geometry.find("Position: 8,31"), std::string::npos) << geometry;
    EXPECT_NE(geometry.find("Geometry: 800x600"), std::string::npos) << geometry;
    // Closing: SDL turns the termination request into the window's close message.
    kill(run.pid, SIGTERM);
    std::optional<int> exitCode = waitForExit(run, 20s);
    ASSERT_TRUE(exitCode.has_value());
    EXPECT_EQ(*exitCode, 0) << readFile(run.stderrPath);
}

}  // namespace
