// What one program holds of the match, as it writes it to "pyrelle-state.txt" on SIGUSR1, and the
// comparison of two machines' states.
#pragma once

#include <sys/types.h>

#include <cstdint>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <vector>

struct FigureState {
    bool dead = false;
    int hp = 0;
    float x = 0, y = 0;
    // Whether a hit would be taken without harm now; left out of comparisons, since a joining
    // machine learns of a hit, and starts its invincibility, a network delay after the host.
    bool invincible = false;
    // Whether the machine's player has it as its homing bombs' target; each player picks its own.
    bool targeted = false;
    // The figure's other values (speed, bombs, blast, power, homing bombs, bomb size), as written.
    std::string values;
};

struct MatchState {
    int map = -1;
    std::vector<std::uint32_t> players;
    std::map<int, int> wins;
    std::map<int, FigureState> figures;
};

// Asks the program for its state and reads it, or nothing when none comes within half a minute.
// A program still starting up is asked once it catches the request (SIGUSR1 would end it before).
std::optional<MatchState> readMatchState(pid_t program, const std::filesystem::path& directory);

// What the program holds now, as it writes it when asked, or a line saying that it did not answer:
// for a failure's message, which shows each machine's state at the failure.
std::string stateTextNow(pid_t program, const std::filesystem::path& directory);

// "" when the two states agree: the same map, players and figures with the same life and values,
// each figure within a twentieth of a tile of the same place; otherwise the first difference.
// The wins are left out: a machine that joined late has not counted the rounds before it.
std::string disagreement(const MatchState& a, const MatchState& b);
