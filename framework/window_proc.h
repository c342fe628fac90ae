// The window procedure of the main window.
#pragma once

#include "win32.h"

LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
