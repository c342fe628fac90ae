// libFuzzer entry point for the configuration file: any bytes are read into sections and keys,
// and every kind of value is looked up under keys of the game's configuration.
#include <cstddef>
#include <cstdint>
#include <string>

#include "framework/config_file.h"
#include "input_file.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const ConfigFile config(fuzzing::writeInputFile(data, size));
    int fullscreen = 0;
    config.get("", "fullscreen", fullscreen, 0);
    float number = 0;
    bool flag = false;
    std::string text;
    for (const char* section : {"", "Game", "Character", "Network"}) {
        for (const char* key : {"fullscreen", "startingMap", "hp", "speed", "connectIP"}) {
            config.get(section, key, number, 1.5f);
            config.get(section, key, flag, true);
            config.get(section, key, text, "default");
        }
    }
    return 0;
}
