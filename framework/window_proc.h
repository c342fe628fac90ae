// The window procedure of the main window.
#pragma once

#include "platform/win32/win32.h"

LRESULT windowProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam);
