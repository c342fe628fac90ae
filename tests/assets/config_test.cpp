// "pyrelle.cfg": every key of every section, written so that the game reads what is meant.

#include <gtest/gtest.h>

#include <map>
#include <sstream>
#include <string>

#include "data_files.h"

using namespace assets_test;

namespace {

using Sections = std::map<std::string, std::map<std::string, std::string>>;

// Entries keep their raw text; the test asks that no blank stands around "=".
Sections readConfig(const std::string& text) {
    Sections sections;
    std::string section;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        if (line.empty() || line[0] == '#') continue;
        const std::size_t eq = line.find('=');
        if (eq != std::string::npos) {
            sections[section][line.substr(0, eq)] = line.substr(eq + 1);
        } else if (line.front() == '[' && line.back() == ']') {
            section = line.substr(1, line.size() - 2);
        }
    }
    return sections;
}

}  // namespace

TEST(Config, SetsEveryKeyOfEverySectionWithoutBlanks) {
    const Sections cfg = readConfig(readText(runPath("pyrelle.cfg")));
    const std::map<std::string, std::vector<std::string>> keys{
        {"", {"fullscreen"}},
        {"Game", {"startingMap"}},
        {"Character", {"invincibleTime", "blastSize", "detonationDelay", "hp", "maxBombs", "maxPower", "speed",
                       "powerRate", "numHoming", "homingSpeed", "bombSize"}},
        {"EndGame", {"timeToReset"}},
        {"Powerup", {"respawnTime", "virusProb"}},
        {"Virus", {"lifeTime", "slowSpeed", "delayTime", "weakPower"}},
        {"Network", {"isServerNotClient", "isNonDedicatedServer", "localGame", "clientNum", "connectIP"}},
    };
    for (const auto& [section, names] : keys)
        for (const std::string& key : names) {
            SCOPED_TRACE("[" + section + "] " + key);
            ASSERT_TRUE(cfg.count(section) && cfg.at(section).count(key));
            const std::string& value = cfg.at(section).at(key);
            EXPECT_FALSE(value.empty());
            EXPECT_NE(value.front(), ' ');
            EXPECT_NE(value.back(), ' ');
        }
    for (const auto& [section, entries] : cfg)
        for (const auto& [key, value] : entries) EXPECT_EQ(key.find_first_of(" \t"), std::string::npos) << key;
}

TEST(Config, StartsTheFiguresBelowTheirCaps) {
    const Sections cfg = readConfig(readText(runPath("pyrelle.cfg")));
    const auto& c = cfg.at("Character");
    EXPECT_EQ(c.at("hp"), "3");
    EXPECT_EQ(c.at("numHoming"), "3");
    EXPECT_EQ(c.at("maxPower"), "0.7");
    const std::pair<const char*, double> caps[] = {{"hp", 5}, {"maxPower", 1.0}, {"speed", 5.0},
                                                   {"numHoming", 9}, {"maxBombs", 9}, {"bombSize", 4}};
    for (auto [key, cap] : caps) EXPECT_LT(std::stod(c.at(key)), cap) << key;
    EXPECT_EQ(cfg.at("Network").at("connectIP"), "127.0.0.1");
}
