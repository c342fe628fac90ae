// The main loop: pumps the window's messages and, whenever none waits, runs one idle pass (the
// due fixed steps, network work and one drawn frame). Returns the exit code of WM_QUIT.
#pragma once

int mainLoop();
