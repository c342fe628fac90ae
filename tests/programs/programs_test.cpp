#include <gtest/gtest.h>
#include <signal.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>
#include <vector>

#include "program_process.h"
#include "support/image_bombs.h"

namespace {

namespace fs = std::filesystem;
using namespace std::chrono_literals;

const char* const programs[] = {"pyrelle-local", "pyrelle-server", "pyrelle-client"};

std::string programPath(const std::string& name) {
    return std::string(PYRELLE_PROGRAM_DIR) + "/" + name;
}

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
        EXPECT_EQ(*exitCode, 1) << program;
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
        EXPECT_EQ(*exitCode, 1) << program;
        // Sounds load before textures; the first sound's file is the first one missing.
        EXPECT_EQ(readFile(run.stderrPath),
                  "Super Pyrelle Error: SoundSystem: Could not load sfx/expl00.wav\n")
            << program;
    }
}

// The game's data laid out in the test's folder, where a file can be replaced.
void copyGameData(const fs::path& to) {
    for (const char* entry : {"grfx", "sfx", "maps", "pyrelle.cfg"}) {
        fs::copy(fs::path(PYRELLE_PROGRAM_DIR) / entry, to / entry, fs::copy_options::recursive);
    }
}

void writeFile(const fs::path& path, const std::vector<std::uint8_t>& bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(bytes.data()),
               static_cast<std::streamsize>(bytes.size()));
}

// A texture file that declares a huge image ends the program with the group's message, after
// the loader has named the file and the reason.
TEST_F(ProgramTest, AnImageBombInPlaceOfATextureEndsTheProgramWithItsReason) {
    const struct {
        const char* name;
        std::vector<std::uint8_t> bytes;
        const char* reason;
    } bombs[] = {
        {"jpeg", image_bombs::greyJpeg(4096, 4096, false),
         "JPEG image: Corrupt JPEG data: premature end of data segment"},
        {"png", image_bombs::blackOneBitPng(16384, 16384),
         "PNG image: 16384x16384 image has more than 16777216 pixels"},
    };
    copyGameData(directory);
    for (const auto& bomb : bombs) {
        SCOPED_TRACE(bomb.name);
        writeFile(directory / "grfx/BodySuit/DownLeft0.dds", bomb.bytes);
        ProgramRun run = startProgram(programPath("pyrelle-local"), directory.string(),
                                      {{"SDL_VIDEODRIVER", "dummy"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::optional<int> exitCode = waitForExit(run, 20s);
        ASSERT_TRUE(exitCode.has_value()) << "did not end";
        EXPECT_EQ(*exitCode, 1);
        EXPECT_EQ(readFile(run.stderrPath),
                  std::string("D3DXCreateTextureFromFileA: \"grfx/BodySuit/DownLeft0.dds\": ") +
                      bomb.reason +
                      "\nSuper Pyrelle Error: Error creating tezman DownLeft textures\n");
    }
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
    for (const char* program : programs) {
        SCOPED_TRACE(program);
        ProgramRun run = startProgram(programPath(program), PYRELLE_PROGRAM_DIR,
                                      {{"SDL_VIDEODRIVER", "x11"}, {"SDL_AUDIODRIVER", "dummy"}});
        std::string geometry;
        for (int attempt = 0; attempt < 100 && geometry.find("Geometry") == std::string::npos;
             ++attempt) {
            std::this_thread::sleep_for(100ms);
            geometry = commandOutput(
                "xdotool search --name '^Super Pyrelle$' getwindowgeometry 2>/dev/null");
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
}

}  // namespace
