// One fixed step of a busy local match on the largest shipped map: 16 figures and 100 thrown
// bombs in flight with their sparks, as the main loop runs it (the match's update, then its input
// and the controllers). The game is started as pyrelle-local starts it, from the run directory,
// on SDL's headless drivers. Its reference is the copy of the back buffer (reference_bench.cpp)
// in the same run.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "framework/globals.h"
#include "framework/park_miller_random.h"
#include "match/game.h"
#include "programs/start_up.h"
#include "world/character.h"
#include "world/map.h"
#include "world/thrown_bomb.h"

namespace {

constexpr int largestMap = 9;
constexpr int figures = 16;
constexpr int bombs = 100;
// Steps run before the timed ones, so that the sparks have reached their steady number, and the
// timed steps of one scene: the bombs, thrown at full power, are still in the air by then.
constexpr int warmUpSteps = 80;
constexpr int timedSteps = 100;

void startGame() {
    setenv("SDL_VIDEODRIVER", "dummy", 0);
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    if (chdir(PYRELLE_RUN_DIR) != 0) throw std::runtime_error("no run directory");
    startUp(GetModuleHandleA(nullptr), SW_SHOWNORMAL);
}

// A fresh round with the local program's two figures and 14 more on the map's spawn points. Each
// figure has thrown six or seven bombs of its size class, in every direction, at nearly full power
// (two throws in one direction part by their power), each with a fuse that outlasts the scene.
void buildScene() {
    const bool loadFailed = game->loadMap(largestMap);
    if (loadFailed) throw std::runtime_error("map " + std::to_string(largestMap));
    std::vector<Character*> thrower;
    for (const auto& entity : game->getEntities()) {
        if (auto* figure = dynamic_cast<Character*>(entity.get())) thrower.push_back(figure);
    }
    while (static_cast<int>(thrower.size()) < figures) {
        const Point spawn = game->getMap()->takeStartingPlace(Character::side);
        auto* figure = new Character(Rect{spawn.x - 0.25f, spawn.y - 0.25f, 0.5f, 0.5f}, 3, 0);
        figure->setColour(static_cast<int>(thrower.size()));
        game->addEntity(figure);
        thrower.push_back(figure);
    }
    for (int i = 0; i < bombs; ++i) {
        Character* figure = thrower[i % figures];
        const int direction = i / figures % 4;
        const float power = i < 4 * figures ? 1.0f : 0.95f;
        game->addEntity(new ThrownBomb(*figure->getPosition(), direction, 2.0f, 100.0f, power,
                                       static_cast<std::uint8_t>(1 + i % 4), figure));
    }
}

void fixedStep() {
    game->update(stepSeconds);
    game->handleInput(stepSeconds);
}

void busyMatchStep(benchmark::State& state) {
    static const bool started = (startGame(), true);
    (void)started;
    seedRandom(12345);
    int stepsInScene = timedSteps;
    for (auto _ : state) {
        if (stepsInScene == timedSteps) {
            state.PauseTiming();
            buildScene();
            for (int i = 0; i < warmUpSteps; ++i) fixedStep();
            stepsInScene = 0;
            state.ResumeTiming();
        }
        fixedStep();
        ++stepsInScene;
    }
    state.counters["entities"] = static_cast<double>(game->getEntities().size());
}
BENCHMARK(busyMatchStep)->Unit(benchmark::kMillisecond)->Iterations(2000);

}  // namespace
