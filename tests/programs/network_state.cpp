/*
 * Gets a running game program's view of the match and compares two such views. readMatchState
 * waits until the program catches SIGUSR1, sends it, then polls for the state file the program
 * writes in the given folder and parses it into a MatchState, all within one 30-second deadline.
 * stateTextNow asks the same way but returns the raw text, and disagreement names the first
 * difference between two parsed states.
 */
#include "network_state.h"

#include <signal.h>

#include <chrono>
#include <cmath>
#include <fstream>
#include <iostream>
#include <set>
#include <sstream>
#include <thread>

#include "program_process.h"

namespace fs = std::filesystem;

namespace {

// Lines whose first word is not known are skipped. After its id, a figure line alternates labels
// and values, so each label is read into name and dropped; the rest of the line, leading space
// included, is kept as values.
MatchState parse(std::istream& in) {
    MatchState state;
    std::string line;
    while (std::getline(in, line)) {
        std::istringstream words(line);
        std::string word;
        words >> word;
        if (word == "map") {
            words >> state.map;
        } else if (word == "players") {
            for (std::uint32_t id; words >> id;) state.players.push_back(id);
        } else if (word == "wins") {
            int id = 0;
            words >> id >> state.wins[id];
        } else if (word == "figure") {
            int id = 0;
            FigureState figure;
            std::string name;
            words >> id >> name >> figure.dead >> name >> figure.hp >> name >> figure.x >> name >>
                figure.y >> name >> figure.invincible >> name >> figure.targeted;
            std::getline(words, figure.values);
            state.figures[id] = figure;
        }
    }
    return state;
}

// Whether the program has a handler for SIGUSR1, from the mask of caught signals in its status
// ("SigCgt:", hexadecimal, bit n-1 for signal n); nothing when the program is gone.
std::optional<bool> catchesUsr1(pid_t program) {
    std::ifstream status("/proc/" + std::to_string(program) + "/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind("SigCgt:", 0) == 0)
            return (std::stoull(line.substr(7), nullptr, 16) >> (SIGUSR1 - 1) & 1) != 0;
    return std::nullopt;
}

}  // namespace

std::optional<MatchState> readMatchState(pid_t program, const fs::path& directory) {
    const fs::path file = directory / "pyrelle-state.txt";
    // Removed first so that the poll below finds only a file written in answer to this request.
    fs::remove(file);
    // A program slowed down by a busy machine may take seconds to answer.
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
    // One still starting up does not catch the signal yet, and would be ended by it.
    for (bool catches = false; !catches;) {
        const std::optional<bool> caught = catchesUsr1(program);
        // One deadline covers both the wait for the handler and the wait for the file; a program
        // that has gone ends the wait at once.
        if (!caught || std::chrono::steady_clock::now() >= deadline) return std::nullopt;
        catches = *caught;
        if (!catches) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    if (kill(program, SIGUSR1) != 0) return std::nullopt;
    while (std::chrono::steady_clock::now() < deadline) {
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
        std::ifstream in(file);
        if (in) return parse(in);
    }
    // What the threads of a program that stopped answering are doing, once for each program.
    static std::set<pid_t> shown;
    // insert reports true only for a pid not yet in the set, so a program that keeps failing to
    // answer has its stacks printed once.
    if (shown.insert(program).second)
        std::cerr << "no state from process " << program << " within 30 s; its threads:\n"
                  << threadStacks(program) << std::endl;
    return std::nullopt;
}

std::string stateTextNow(pid_t program, const fs::path& directory) {
    // readMatchState has just made the program write the file afresh, so its text is the state at
    // this moment.
    if (!readMatchState(program, directory)) return "(no state written within half a minute)\n";
    std::ifstream file(directory / "pyrelle-state.txt");
    std::ostringstream text;
    text << file.rdbuf();
    return text.str();
}

std::string disagreement(const MatchState& a, const MatchState& b) {
    std::ostringstream difference;
    if (a.map != b.map)
        difference << "map " << a.map << " and " << b.map;
    else if (a.players != b.players)
        difference << "the listed players";
    else if (a.figures.size() != b.figures.size())
        difference << "the number of figures";
    // The loop stops at the first difference found, here or above. With equal figure counts, an id
    // of b missing from a always shows up as some id of a missing from b.
    for (const auto& [id, figure] : a.figures) {
        if (!difference.str().empty()) break;
        const auto other = b.figures.find(id);
        if (other == b.figures.end()) {
            difference << "figure " << id << " on one machine only";
        } else if (figure.dead != other->second.dead || figure.hp != other->second.hp ||
                   figure.values != other->second.values) {
            difference << "figure " << id << ": hp " << figure.hp << " and " << other->second.hp
                       << ", dead " << figure.dead << " and " << other->second.dead << ", values"
                       << figure.values << " and" << other->second.values;
        } else if (std::abs(figure.x - other->second.x) > 0.05f ||
                   std::abs(figure.y - other->second.y) > 0.05f) {
            difference << "figure " << id << " at " << figure.x << ", " << figure.y << " and "
                       << other->second.x << ", " << other->second.y;
        }
    }
    return difference.str();
}
