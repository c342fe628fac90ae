// The keys of a player's figure and what the three keyboard controllers read from them alike:
// the walking direction of the arrow keys held, the throw key held, the release of the homing
// and target keys (each found against its state in the previous update), and the homing target
// chosen by position in the match's player list.
#pragma once

#include <cstdint>

// Positions in the key table.
enum KeyRole { keyUpLeft, keyDownRight, keyUpRight, keyDownLeft, keyThrow, keyHoming, keyTarget };
inline constexpr int keyCount = 7;

class KeyboardGestures {
public:
    explicit KeyboardGestures(const int keyCodes[keyCount]);

    // The direction of the first arrow key held, in the order UpRight, DownRight, UpLeft,
    // DownLeft; -1 when none is held.
    int heldDirection();
    bool throwHeld();
    // True in the update that finds the homing key up after an update that found it down.
    bool homingReleased();
    // The same for the target key.
    bool targetReleased();
    // Moves the target marker from the selected player's figure to the next living player's.
    void selectNextTarget();
    int getTargetIndex() const { return targetIndex; }

private:
    bool isKeyDown(KeyRole role);
    // One key's release edge: a press is noticed in one update, the release in a later one.
    bool released(KeyRole role, bool& held);

    std::int32_t keys[keyCount];
    bool homingHeld = false;
    bool targetHeld = false;
    std::int32_t targetIndex = 0;
};
