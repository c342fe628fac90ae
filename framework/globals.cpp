/*
 * Defines the shared globals: each object pointer starts null, the sizes and step time zero, and
 * both flags false.
 */
#include "globals.h"

ConfigFile* config = nullptr;
GameWindow* gameWindow = nullptr;
GameDX* gameDX = nullptr;
KeyboardDevice* keyboard = nullptr;
TextureManager* textureManager = nullptr;
TextureSet* tileTextures = nullptr;
TextureSet* hudTextures = nullptr;

int clientWidth = 0;
int clientHeight = 0;
std::uint32_t lastStepTime = 0;
bool paused = false;
bool quitRequested = false;
