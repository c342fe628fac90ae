// "pyrelle.cfg", read by the game's own ConfigFile: every key of every section, of its type.

#include <gtest/gtest.h>

#include <sstream>
#include <string>

#include "data_files.h"
#include "framework/config_file.h"

using namespace assets_test;

namespace {

// The kind of value each key must parse as.
enum class Type { integer, real, boolean, text };

struct Key {
    const char* section;
    const char* name;
    Type type;
};

const Key keys[] = {
    {"", "fullscreen", Type::integer},
    {"Game", "startingMap", Type::integer},
    {"Character", "invincibleTime", Type::real},
    {"Character", "blastSize", Type::real},
    {"Character", "detonationDelay", Type::real},
    {"Character", "hp", Type::integer},
    {"Character", "maxBombs", Type::integer},
    {"Character", "maxPower", Type::real},
    {"Character", "speed", Type::real},
    {"Character", "powerRate", Type::real},
    {"Character", "numHoming", Type::integer},
    {"Character", "homingSpeed", Type::real},
    {"Character", "bombSize", Type::integer},
    {"EndGame", "timeToReset", Type::real},
    {"Powerup", "respawnTime", Type::real},
    {"Powerup", "virusProb", Type::integer},
    {"Virus", "lifeTime", Type::real},
    {"Virus", "slowSpeed", Type::real},
    {"Virus", "delayTime", Type::real},
    {"Virus", "weakPower", Type::real},
    {"Network", "isServerNotClient", Type::boolean},
    {"Network", "isNonDedicatedServer", Type::boolean},
    {"Network", "localGame", Type::boolean},
    {"Network", "clientNum", Type::integer},
    {"Network", "connectIP", Type::text},
};

// A default that begins with a control byte; if raw still equals it after the get, the test takes
// the key as absent.
const char* const missing = "\x01missing";

}  // namespace

TEST(Config, SetsEveryKeyOfEverySectionToAValueOfItsType) {
    const ConfigFile config(runPath("pyrelle.cfg"));
    for (const Key& k : keys) {
        SCOPED_TRACE(std::string("[") + k.section + "] " + k.name);
        std::string raw;
        config.get(k.section, k.name, raw, missing);
        ASSERT_NE(raw, missing);
        // The raw value must be non-empty, with no leading space and no trailing space or tab.
        EXPECT_TRUE(!raw.empty() && raw.front() != ' ' && raw.back() != ' ' && raw.back() != '\t');
        // A value that does not parse leaves the variable at its starting value.
        int i = -12345;
        float f = -12345.0f;
        bool b = false, b2 = true;
        switch (k.type) {
        // The starting value -12345 is also the default, so EXPECT_NE fails both for a missing key
        // and for a value that does not parse.
        case Type::integer: config.get(k.section, k.name, i, -12345); EXPECT_NE(i, -12345); break;
        case Type::real: config.get(k.section, k.name, f, -12345.0f); EXPECT_NE(f, -12345.0f); break;
        case Type::boolean:
            // Two reads with opposite defaults agree only when the value parses; an unparsed value
            // leaves b false and b2 true.
            config.get(k.section, k.name, b, false);
            config.get(k.section, k.name, b2, true);
            EXPECT_EQ(b, b2);
            break;
        case Type::text: break;
        }
    }
}

TEST(Config, HasNoBlanksAroundTheEqualsSign) {
    std::istringstream in(readText(runPath("pyrelle.cfg")));
    for (std::string line; std::getline(in, line);) {
        const std::size_t eq = line.find('=');
        if (eq == std::string::npos) continue;
        // Any space or tab on a line that holds an equals sign fails the test, not only one next
        // to the sign.
        EXPECT_EQ(line.find_first_of(" \t"), std::string::npos) << line;
    }
}

TEST(Config, StartsTheFiguresBelowTheirCapsSoThatPowerUpsWork) {
    const ConfigFile config(runPath("pyrelle.cfg"));
    int hp = 0, numHoming = 0, maxBombs = 0, bombSize = 0;
    float maxPower = 0.0f, speed = 0.0f;
    // With defaults of 99, a missing key fails the checks below.
    config.get("Character", "hp", hp, 99);
    config.get("Character", "numHoming", numHoming, 99);
    config.get("Character", "maxBombs", maxBombs, 99);
    config.get("Character", "bombSize", bombSize, 99);
    config.get("Character", "maxPower", maxPower, 99.0f);
    config.get("Character", "speed", speed, 99.0f);
    EXPECT_EQ(hp, 3);
    EXPECT_EQ(numHoming, 3);
    EXPECT_LT(maxBombs, 9);
    EXPECT_LT(bombSize, 4);
    EXPECT_LT(speed, 5.0f);
    // Three power pick-ups of +0.1 reach the cap of 1.0 exactly, in single precision.
    EXPECT_EQ(maxPower, 0.7f);
    for (int i = 0; i < 3; ++i) maxPower += 0.1f;
    EXPECT_EQ(maxPower, 1.0f);

    std::string address;
    // The default is empty, so a missing key fails the comparison with the loopback address.
    config.get("Network", "connectIP", address, "");
    EXPECT_EQ(address, "127.0.0.1");
}
