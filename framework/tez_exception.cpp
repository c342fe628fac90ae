#include "tez_exception.h"

#include "win32.h"

TezException::TezException(const std::string& message) : message(message) {}

void TezException::show() const {
    MessageBoxA(nullptr, message.c_str(), "Super Pyrelle Error", MB_OK | MB_ICONEXCLAMATION);
}
