// Whether a program has a UDP port open, read from the socket tables of its own network namespace
// (/proc/PID/net/udp and udp6): a test starts a joining program only once its host serves.
#pragma once

#include <sys/types.h>

#include <chrono>
#include <cstdint>

// Whether a UDP socket bound to the port, on any address, stands in the program's namespace.
bool udpPortOpen(pid_t program, std::uint16_t port);

// Waits until the port is open there or the program has ended; answers whether it opened in time.
bool waitForUdpPort(pid_t program, std::uint16_t port, std::chrono::milliseconds limit);
