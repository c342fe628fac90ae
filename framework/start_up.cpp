/*
 * Seeds both random generators from the clock, opens the configuration, and starts the step clock
 * now, so the first pass runs no catch-up steps.
 */
#include "start_up.h"

#include <cstdlib>
#include <ctime>

#include "config_file.h"
#include "globals.h"
#include "park_miller_random.h"
#include "timer.h"

void startUp(HINSTANCE, int) {
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    seedRandom(static_cast<std::uint32_t>(std::time(nullptr)));

    config = new ConfigFile("pyrelle.cfg");

    lastStepTime = timer.getTime();
}
