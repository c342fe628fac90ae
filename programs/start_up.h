// Start-up: creates the global objects in their fixed order and loads the starting map; every
// failure is thrown as a TezException.
#pragma once

#include "platform/win32/win32.h"

void startUp(HINSTANCE hInstance, int nCmdShow);
