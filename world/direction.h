// The four directions of movement on the map. Objects hold a direction as an int, messages as one
// byte; the codes also index the direction groups of the sprite frames.
#pragma once

enum Direction : int {
    UpLeft = 0,     // x decreases: up and to the left on screen
    UpRight = 1,    // y decreases: up and to the right
    DownRight = 2,  // x increases: down and to the right
    DownLeft = 3,   // y increases: down and to the left
};
