// A fixture with a local match on the default settings (no configuration file), built with the
// library objects of the program: its server object runs only when a test starts it.
#pragma once

#include <gtest/gtest.h>

#include "framework/config_file.h"
#include "framework/globals.h"
#include "match/game.h"

class LocalGameTest : public ::testing::Test {
protected:
    struct Settings {
        ConfigFile file{"no such file.cfg"};
        Settings() { config = &file; }
        ~Settings() { config = nullptr; }
    } settings;
    Game game{ProgramRole::Local};
};
