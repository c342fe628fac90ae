// The figures' local match (a small map, players 0 and 1, the library's stand-ins) with power-ups
// laid where a test wants them, and the power-ups' and viruses' settings put back after each test.
#pragma once

#include <string>
#include <vector>

#include "tests/world/figures/figures_fixture.h"
#include "world/powerup.h"
#include "world/virus.h"

// Message kinds and the byte positions of a power-up-taken message: the marker, the send time and
// the kind come first.
inline constexpr int powerupTakenKind = 34;
inline constexpr int infectionKind = 35;
inline constexpr int newThrownBombKind = 28;
inline constexpr std::size_t takenPlayerAt = 6;
inline constexpr std::size_t takenIndexAt = 7;
inline constexpr std::size_t takenKindAt = 8;

// The figures' values before a test changes them.
inline constexpr CharacterStats standardStats{2.5f, 3, 1, 2.0f, 5.0f, 0.7f, 0.5f, 3, 3.0f, 1};

class PowerupsFixture : public FiguresFixture {
protected:
    void SetUp() override;
    void TearDown() override;

    // A power-up of the kind on the tile under the figure's corner, in the match's entities. No
    // power-up is infected unless the test raises Powerup::virusProb.
    Powerup* lyingUnder(Character* figure, char kind);
    // The standard figure settings with one line replaced ("hp=5").
    static std::string settingsWith(const std::string& line);
    std::vector<SentMessage> sentTaken() {
        return sentOfKind(network->server.sent, powerupTakenKind);
    }
};

// The ten values compared field by field.
void expectStats(const CharacterStats& actual, const CharacterStats& expected);
