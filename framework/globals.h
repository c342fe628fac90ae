// The global objects of the program and the values that start-up and the main loop share. Each
// object pointer is null until start-up creates the object and again after tear-down deletes it.
#pragma once

#include <cstdint>

class ConfigFile;
class GameWindow;
class GameDX;
class KeyboardDevice;
class TextureManager;
class TextureSet;

extern ConfigFile* config;
extern GameWindow* gameWindow;
extern GameDX* gameDX;
extern KeyboardDevice* keyboard;
extern TextureManager* textureManager;
extern TextureSet* tileTextures;
extern TextureSet* hudTextures;

// The size of the main window's client area in pixels.
extern int clientWidth;
extern int clientHeight;

// The game clock reading of the last fixed step.
extern std::uint32_t lastStepTime;
// True while the main window is minimised: the main loop then waits for messages.
extern bool paused;
// Set when the game's input asks to quit; the main loop ends after the pass.
extern bool quitRequested;

// Game-clock ticks of one fixed step (16/1024 s), and the seconds every step hands to the game.
constexpr std::uint32_t stepTicks = 16;
constexpr float stepSeconds = 0.016f;
