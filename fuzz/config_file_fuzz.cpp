// libFuzzer entry point for the configuration file: any bytes are read into sections and keys,
// and every kind of value is looked up under keys of the game's configuration, also as the game
// takes its numbers.
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <string>

#include "framework/config_file.h"
#include "input_file.h"

// The reader names on standard error the file or each setting that it cannot take, as nearly
// every input would have it write; those lines go nowhere. (The GNU C library lets a program set
// stderr. libFuzzer keeps the stream it took at start-up for its own output, and the sanitizers
// write their reports to the descriptor.)
extern "C" int LLVMFuzzerInitialize(int*, char***) {
    stderr = std::fopen("/dev/null", "w");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ConfigFile config(fuzzing::writeInputFile(data, size));
    int fullscreen = 0;
    config.get("", "fullscreen", fullscreen, 0);
    float number = 0;
    int whole = 0;
    bool flag = false;
    std::string text;
    for (const char* section : {"", "Game", "Character", "Network"}) {
        for (const char* key : {"fullscreen", "startingMap", "hp", "speed", "connectIP"}) {
            config.get(section, key, number, 1.5f);
            config.get(section, key, flag, true);
            config.get(section, key, text, "default");
            config.getNumber(section, key, number, 1.5f, NumberRange::above(0, 12.5));
            config.getNumber(section, key, whole, 1, NumberRange::atLeast(1));
        }
    }
    return 0;
}
