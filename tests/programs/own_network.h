// A network of the test program's own: a test that starts the game's programs, whose host binds
// the fixed UDP port 45236 on 127.0.0.1, runs them in a network namespace that holds nothing but
// this test program's loopback device. A player's own game on that port, or a second test run
// beside this one, then changes nothing, and nothing is left behind: the namespace has no name and
// ends with the test program. The X display is still reached through its socket file in
// /tmp/.X11-unix, which is the same in every network namespace.
#pragma once

#include <string>

// Moves the calling thread, and so every program and thread that it starts from now on, into the
// namespace (made on the first call). Answers "" when it stands, or why it cannot be made, with
// the call that failed, for the test to skip with.
const std::string& enterOwnNetwork();
