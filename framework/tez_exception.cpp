/*
 * Keeps the fatal message and shows it to the player in an exclamation box.
 */
#include "tez_exception.h"

#include "game_window.h"
#include "globals.h"
#include "platform/win32/win32.h"

TezException::TezException(const std::string& message) : message(message) {}

void TezException::show() const {
    // Before the window exists, the box has no owner.
    HWND owner = gameWindow != nullptr ? gameWindow->getHwnd() : nullptr;
    MessageBoxA(owner, message.c_str(), "Super Pyrelle Error", MB_OK | MB_ICONEXCLAMATION);
}
