// The game's one exception: a fatal failure with the text that the player is shown.
#pragma once

#include <string>

class TezException {
public:
    explicit TezException(const std::string& message);
    // Shows the text in a message box titled "Super Pyrelle Error", owned by the main window
    // when there is one.
    void show() const;
    const std::string& getMessage() const { return message; }

private:
    std::string message;
};
