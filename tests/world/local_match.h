// A match object for the world's tests: built in the local role (no network) with a configuration
// of the test's making, and given a map of the test's choosing.
#pragma once

#include <gtest/gtest.h>

#include <fstream>
#include <memory>
#include <string>

#include "framework/config_file.h"
#include "framework/globals.h"
#include "match/game.h"
#include "tests/support/game_inspector.h"
#include "world/map.h"

// Sets the globals config and game for its lifetime.
class LocalMatch {
public:
    explicit LocalMatch(const std::string& configText = "") {
        const std::string path = ::testing::TempDir() + "world_local_match.cfg";
        std::ofstream(path) << configText;
        config = new ConfigFile(path);
        game = new Game(ProgramRole::Local);
    }
    ~LocalMatch() {
        delete game;
        game = nullptr;
        delete config;
        config = nullptr;
    }
    LocalMatch(const LocalMatch&) = delete;
    LocalMatch& operator=(const LocalMatch&) = delete;

    void setMap(std::unique_ptr<Map> map) { GameInspector{*game}.map() = std::move(map); }
};
