/*
 * Looks for the port in the process's own /proc socket tables, IPv4 then IPv6, and polls that
 * check every 50 ms until the port shows, the process is gone or the deadline passes.
 */
#include "udp_port.h"

#include <signal.h>

#include <fstream>
#include <sstream>
#include <string>
#include <thread>

namespace {

// The table's lines after its heading: "sl local_address rem_address st ...", the local address as
// hexadecimal "ADDRESS:PORT".
bool tableHasPort(const std::string& path, std::uint16_t port) {
    std::ifstream table(path);
    std::string line;
    std::getline(table, line);
    while (std::getline(table, line)) {
        std::istringstream fields(line);
        std::string slot, local;
        fields >> slot >> local;
        const std::size_t colon = local.rfind(':');
        if (colon == std::string::npos) continue;
        // The port is the hexadecimal after the last colon: "0100007F:1F90" gives 0x1F90, which is
        // 8080.
        if (std::stoul(local.substr(colon + 1), nullptr, 16) == port) return true;
    }
    return false;
}

}  // namespace

bool udpPortOpen(pid_t program, std::uint16_t port) {
    const std::string tables = "/proc/" + std::to_string(program) + "/net/";
    return tableHasPort(tables + "udp", port) || tableHasPort(tables + "udp6", port);
}

bool waitForUdpPort(pid_t program, std::uint16_t port, std::chrono::milliseconds limit) {
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!udpPortOpen(program, port)) {
        // Signal 0 sends nothing and only checks that the process still exists, so a program that
        // has ended stops the wait early.
        if (kill(program, 0) != 0 || std::chrono::steady_clock::now() >= deadline) return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
