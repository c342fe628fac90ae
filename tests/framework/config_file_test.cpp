/*
 * Tests ConfigFile, the reader of section-and-key settings files. It checks how lines become
 * sections and key=value entries, and how get converts a value into a string, int, float or bool
 * or falls back. It checks how getNumber applies a NumberRange and names a rejected value on
 * standard error. It also checks how a missing, unreadable or binary file becomes an empty
 * configuration. Most tests write their text through the fixture's read helper, which gives each
 * test its own temporary file and removes it in TearDown.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <random>

#include "framework/config_file.h"

namespace {

using namespace std::string_literals;

class ConfigFileTest : public ::testing::Test {
protected:
    // The file name joins googletest's random seed with the test's name, so no two tests share a
    // file. path is kept for TearDown and for the messages the tests expect.
    ConfigFile read(const std::string& text) {
        path = std::filesystem::temp_directory_path() /
               ("pyrelle_config_" + std::to_string(::testing::UnitTest::GetInstance()->random_seed()) +
                ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".cfg");
        // Binary mode writes the text byte for byte, including any \r a test puts in.
        std::ofstream(path, std::ios::binary) << text;
        return ConfigFile(path.string());
    }
    // Also removes the folder or link the unreadable-file test leaves at path, since remove
    // deletes an empty folder or the link itself.
    void TearDown() override { std::filesystem::remove(path); }
    std::filesystem::path path;
};

TEST_F(ConfigFileTest, BlanksAroundTheEqualsSignStayInTheValueText) {
    ConfigFile config = read("speed = 3.0\nconnectIP = 10.0.0.1\n[Network]\naddress=127.0.0.1");
    float speed = 0;
    // The float read gets past the blank that stays at the front of " 3.0".
    config.get("", "speed", speed, 1.0f);
    EXPECT_FLOAT_EQ(speed, 3.0f);
    std::string ip;
    config.get("", "connectIP", ip, "none");
    EXPECT_EQ(ip, " 10.0.0.1");
    config.get("Network", "address", ip, "none");
    EXPECT_EQ(ip, "127.0.0.1");  // the last line needs no line end
}

TEST_F(ConfigFileTest, LinesAreClassifiedByTheirFirstEqualsSignThenBrackets) {
    ConfigFile config = read(
        "top=1\n"
        "[ Character ]\n"
        "[a=b]\n"
        "=empty\n"
        "  #hash=1\n"
        "#comment=2\n"
        "[Broken\n"
        "after=3\r\n"
        "junk line\n"
        "[Game]\n"
        "fullscreen=1\n"
        "[Character]\n"
        "later=4\n");
    struct Case {
        const char* section;
        const char* key;
        const char* value;
    };
    // Traced: "[ Character ]" opens Character with its blanks trimmed. "[a=b]" has an '=', so it
    // is an entry with key "[a". "  #hash=1" is an entry because its '#' is not in the first
    // column. "[Broken" and "junk line" are skipped.
    const Case present[] = {
        {"", "top", "1"},
        {"Character", "[a", "b]"},
        {"Character", "", "empty"},
        {"Character", "#hash", "1"},
        {"Character", "after", "3"},  // the bracket without its pair changed nothing; CR dropped
        {"Game", "fullscreen", "1"},
        {"Character", "later", "4"},  // a section named twice continues
    };
    for (const Case& c : present) {
        std::string value;
        config.get(c.section, c.key, value, "missing");
        EXPECT_EQ(value, c.value) << c.section << "/" << c.key;
    }
    std::string value;
    // A '#' in the first column makes the line a comment, so its key is never stored.
    config.get("Character", "#comment", value, "missing");
    EXPECT_EQ(value, "missing");
    // fullscreen appears only under Game, and the unnamed top section does not see it.
    config.get("", "fullscreen", value, "missing");
    EXPECT_EQ(value, "missing");
}

TEST_F(ConfigFileTest, ALaterEntryOfTheSameKeyWins) {
    // Both entries land in section S, and the second k replaces the first.
    ConfigFile config = read("[S]\nk=1\n[S]\nk=2\n");
    int k = 0;
    config.get("S", "k", k, 9);
    EXPECT_EQ(k, 2);
}

TEST_F(ConfigFileTest, NumbersParseTheirLongestPrefixAndFailuresLeaveTheVariable) {
    ConfigFile config = read(
        "f=3.5 apples\nint=3.7\nhuge=99999999999\nword=true\ntwo=2\none=1\nzero=0\n"
        "empty=\nneg= -12\nexp=1e3\n");
    struct IntCase {
        const char* key;
        int expected;
    };
    // "3.7" keeps its int prefix 3. An out-of-range value, a word and an empty value all leave the
    // start of -5. "neg" reads past its leading blank. Only a missing key takes the default 77.
    for (IntCase c : {IntCase{"int", 3}, IntCase{"huge", -5}, IntCase{"word", -5},
                      IntCase{"empty", -5}, IntCase{"neg", -12}, IntCase{"missing", 77}}) {
        int value = -5;
        config.get("", c.key, value, 77);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    struct BoolCase {
        const char* key;
        bool start;
        bool expected;
    };
    // Only "1" and "0" set a bool, while "2" and "true" leave the starting value. Each of these
    // cases is tried from both starts, and the default is always the opposite of the start.
    for (BoolCase c : {BoolCase{"one", false, true}, BoolCase{"zero", true, false},
                       BoolCase{"two", true, true}, BoolCase{"two", false, false},
                       BoolCase{"word", false, false}, BoolCase{"word", true, true}}) {
        bool value = c.start;
        config.get("", c.key, value, !c.start);
        EXPECT_EQ(value, c.expected) << c.key;
    }
    float f = 0;
    // "3.5 apples" gives its prefix 3.5, and "1e3" is read in exponent form as 1000.
    config.get("", "f", f, 0.0f);
    EXPECT_FLOAT_EQ(f, 3.5f);
    config.get("", "exp", f, 0.0f);
    EXPECT_FLOAT_EQ(f, 1000.0f);
    f = 2.5f;
    // A failed float read leaves 2.5 in place, not the default 0.
    config.get("", "word", f, 0.0f);
    EXPECT_FLOAT_EQ(f, 2.5f);
}

// The game's numbers: the reader's answer where the whole value is a number (an int's a whole one)
// in the range; otherwise the default, with the file, section, key and value named on standard
// error, once for each key. A missing key is silent.
TEST_F(ConfigFileTest, ANumberTheGameTakesOutsideItsRangeOrNoNumberGivesTheDefaultAndIsNamed) {
    ConfigFile config = read(
        "top=x\n[S]\nin=3\nlow=0\nhigh=6\nword= abc \nprefix=4 tiles\nhuge=99999999999\n"
        "edge=0.2\nnear=0.21\nnegative=-5\nblanks=\t3 \nattached=3x\nfraction=2.9\n"
        "exponent=5e2\nlarge=1e9\ncomma=0.2,5\nsmall=5e-1 \nunit=0.5x\n");
    // The expected messages are built from the parts the reader prints: the file, where the key
    // is, the value trimmed of blanks, the reason, and the default used. For example, " abc "
    // shows as "abc".
    const std::string file = path.string() + ": ";
    const std::string plays = "; the game plays with ";
    const std::string hp = " lies outside what the game can play with (at least 1 and at most 5)";
    const std::string power = " lies outside what the game can play with (above 0.2 and at most 1)";
    const struct {
        const char* section;
        const char* key;
        double expected;
        std::string said;
    } intCases[] = {
        {"S", "in", 3, ""},
        {"S", "blanks", 3, ""},
        {"S", "missing", 2, ""},
        {"S", "low", 2, file + "section \"S\", key \"low\": \"0\"" + hp + plays + "2\n"},
        {"S", "high", 2, file + "section \"S\", key \"high\": \"6\"" + hp + plays + "2\n"},
        {"S", "word", 2, file + "section \"S\", key \"word\": \"abc\" is no number" + plays + "2\n"},
        {"S", "huge", 2, file + "section \"S\", key \"huge\": \"99999999999\" is no number" + plays + "2\n"},
        {"", "top", 2, file + "key \"top\" before any section: \"x\" is no number" + plays + "2\n"},
        {"S", "word", 2, ""},  // named once
        {"S", "prefix", 2, file + "section \"S\", key \"prefix\": \"4 tiles\" has text after its number" + plays + "2\n"},
        {"S", "attached", 2, file + "section \"S\", key \"attached\": \"3x\" has text after its number" + plays + "2\n"},
        {"S", "fraction", 2, file + "section \"S\", key \"fraction\": \"2.9\" is not written as a whole number" + plays + "2\n"},
        {"S", "exponent", 2, file + "section \"S\", key \"exponent\": \"5e2\" is not written as a whole number" + plays + "2\n"},
        {"S", "large", 2, file + "section \"S\", key \"large\": \"1e9\" is not written as a whole number" + plays + "2\n"},
    }, floatCases[] = {
        {"S", "near", 0.21, ""},
        {"S", "small", 0.5, ""},
        {"S", "comma", 1, file + "section \"S\", key \"comma\": \"0.2,5\" has text after its number" + plays + "1\n"},
        {"S", "edge", 1, file + "section \"S\", key \"edge\": \"0.2\"" + power + plays + "1\n"},
        {"S", "negative", 1, file + "section \"S\", key \"negative\": \"-5\"" + power + plays + "1\n"},
    };
    for (const auto& c : intCases) {
        // Starts at -1, so every rejected case must set the default 2, and only in-range whole
        // numbers such as "3" or "\t3 " survive.
        int value = -1;
        ::testing::internal::CaptureStderr();
        config.getNumber(c.section, c.key, value, 2, NumberRange::atLeast(1, 5));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.key;
        EXPECT_EQ(value, c.expected) << c.key;
    }
    for (const auto& c : floatCases) {
        float value = -1;
        ::testing::internal::CaptureStderr();
        // above makes 0.2 itself a rejection, while 0.21 and 5e-1 pass.
        config.getNumber(c.section, c.key, value, 1.0f, NumberRange::above(0.2f, 1.0f));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), c.said) << c.key;
        EXPECT_FLOAT_EQ(value, static_cast<float>(c.expected)) << c.key;
    }
    // Any number at all: only one that is no number, or has text after it, is named.
    float value = -1;
    ::testing::internal::CaptureStderr();
    // With any(), -5 passes. The capture spans both calls, so only the message for "unit" may
    // appear.
    config.getNumber("S", "negative", value, 1.0f, NumberRange::any());
    EXPECT_FLOAT_EQ(value, -5.0f);
    config.getNumber("S", "unit", value, 1.0f, NumberRange::any());
    EXPECT_FLOAT_EQ(value, 1.0f);
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              file + "section \"S\", key \"unit\": \"0.5x\" has text after its number" + plays +
                  "1\n");
}

TEST(ConfigFile, AMissingFileIsAnEmptyConfigurationInSilence) {
    ::testing::internal::CaptureStderr();
    // A path that does not exist produces no message, unlike the unreadable cases below.
    ConfigFile config("/nonexistent/pyrelle.cfg");
    EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
    int value = 5;
    // The default replaces the 5, as for any missing key.
    config.get("Game", "startingMap", value, 0);
    EXPECT_EQ(value, 0);
}

// A file that is there but cannot be read, or that is no text, is named once with the reason and
// is an empty configuration: every key gives its default. (Each case fails for root as well.)
TEST_F(ConfigFileTest, AFileThatCannotBeReadOrIsNoTextIsNamedAndEveryKeyGivesItsDefault) {
    // Named after the process id. The fixture's TearDown removes whatever the last case leaves at
    // this path.
    path = std::filesystem::temp_directory_path() / ("pyrelle_config_unreadable_" +
                                                     std::to_string(getpid()) + ".cfg");
    std::string randomBytes(1 << 20, '\0');
    // A fixed seed makes the megabyte of bytes the same on every run.
    std::mt19937 random(7);
    for (char& byte : randomBytes) byte = static_cast<char>(random());
    enum class Made { Folder, LinkToItself, File };
    const struct {
        const char* name;
        Made made;
        std::string bytes;
        const char* said;
    } cases[] = {
        {"a folder", Made::Folder, "", "cannot be read: Is a directory"},
        {"a link to itself", Made::LinkToItself, "",
         "cannot be read: Too many levels of symbolic links"},
        {"random bytes", Made::File, randomBytes, "is no text (it holds a NUL byte)"},
        {"settings with a NUL byte after them", Made::File,
         "[Character]\nhp=3\n\0\n"s, "is no text (it holds a NUL byte)"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case first clears whatever the previous case made at the same path.
        std::filesystem::remove(path);
        if (c.made == Made::Folder) std::filesystem::create_directory(path);
        // A relative link whose target is its own file name, so opening it loops.
        if (c.made == Made::LinkToItself) std::filesystem::create_symlink(path.filename(), path);
        if (c.made == Made::File) std::ofstream(path, std::ios::binary) << c.bytes;
        ::testing::internal::CaptureStderr();
        ConfigFile config(path.string());
        EXPECT_EQ(::testing::internal::GetCapturedStderr(),
                  path.string() + ": " + c.said + "; the game plays with its built-in values\n");
        int hp = -1;
        ::testing::internal::CaptureStderr();
        // The empty configuration gives the default 1 in silence, since a missing key is never
        // named.
        config.getNumber("Character", "hp", hp, 1, NumberRange::atLeast(1));
        EXPECT_EQ(::testing::internal::GetCapturedStderr(), "");
        EXPECT_EQ(hp, 1);
    }
}

TEST_F(ConfigFileTest, AFileWithoutReadPermissionIsNamed) {
    if (geteuid() == 0) GTEST_SKIP() << "root reads a file whatever its permission bits";
    read("[Character]\nhp=3\n");
    // read writes the file first. All permission bits are then removed, so opening it is refused.
    std::filesystem::permissions(path, std::filesystem::perms::none);
    ::testing::internal::CaptureStderr();
    ConfigFile config(path.string());
    EXPECT_EQ(::testing::internal::GetCapturedStderr(),
              path.string() + ": cannot be read: Permission denied; the game plays with the "
                              "defaults\n");
    int hp = -1;
    config.get("Character", "hp", hp, 1);
    EXPECT_EQ(hp, 1);
}

// An editor may save the file with a UTF-8 byte-order mark: the first line is read as without it.
TEST_F(ConfigFileTest, AByteOrderMarkBeforeTheFirstLineIsSkipped) {
    // The three bytes are the UTF-8 byte-order mark. The literal is split so that the 'f' is not
    // taken into the hex escape.
    ConfigFile config = read("\xEF\xBB\xBF" "fullscreen=1\n[Game]\nstartingMap=3\n");
    int fullscreen = 0;
    config.get("", "fullscreen", fullscreen, 0);
    EXPECT_EQ(fullscreen, 1);
    int startingMap = 0;
    config.get("Game", "startingMap", startingMap, 0);
    EXPECT_EQ(startingMap, 3);
}

TEST(Trim, RemovesOnlySpacesAndTabs) {
    // The newline is neither a space nor a tab, so trimRight stops at it and the "\n" stays.
    std::string text = " \t a b\n \t";
    trimLeft(text);
    EXPECT_EQ(text, "a b\n \t");
    trimRight(text);
    EXPECT_EQ(text, "a b\n");
}

}  // namespace
