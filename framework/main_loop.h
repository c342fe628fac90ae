// The main loop: pumps the window's messages and, whenever none waits, runs one idle pass (the
// due fixed steps, network work and one drawn frame). Returns the exit code of WM_QUIT, or 0 when
// the game asked to quit.
#pragma once

int mainLoop();
