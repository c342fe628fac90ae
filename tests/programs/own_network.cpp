#include "own_network.h"

#include <fcntl.h>
#include <net/if.h>
#include <sched.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <fstream>

namespace {

std::string failed(const std::string& call) { return call + ": " + std::strerror(errno); }

bool writeTo(const std::string& path, const std::string& text) {
    std::ofstream file(path);
    file << text;
    file.flush();
    return static_cast<bool>(file);
}

// A new network namespace for the calling thread: as root directly; otherwise inside a user
// namespace that maps the own user and group onto themselves, which unprivileged users may make.
std::string unshareNetwork() {
    if (unshare(CLONE_NEWNET) == 0) return "";
    const std::string asRoot = failed("unshare(CLONE_NEWNET)");
    const uid_t user = getuid();
    const gid_t group = getgid();
    if (unshare(CLONE_NEWUSER | CLONE_NEWNET) != 0)
        return asRoot + "; " + failed("unshare(CLONE_NEWUSER | CLONE_NEWNET)");
    if (!writeTo("/proc/thread-self/setgroups", "deny") ||
        !writeTo("/proc/thread-self/uid_map", std::to_string(user) + " " + std::to_string(user) + " 1") ||
        !writeTo("/proc/thread-self/gid_map", std::to_string(group) + " " + std::to_string(group) + " 1"))
        return failed("writing the user namespace's id maps");
    return "";
}

// A new namespace's loopback device is down: brought up, it answers on 127.0.0.1.
std::string loopbackUp() {
    const int fd = socket(AF_INET, SOCK_DGRAM | SOCK_CLOEXEC, 0);
    if (fd < 0) return failed("socket");
    ifreq request{};
    std::strncpy(request.ifr_name, "lo", IFNAMSIZ - 1);
    std::string failure;
    if (ioctl(fd, SIOCGIFFLAGS, &request) != 0) {
        failure = failed("ioctl(SIOCGIFFLAGS, lo)");
    } else {
        request.ifr_flags |= IFF_UP;
        if (ioctl(fd, SIOCSIFFLAGS, &request) != 0) failure = failed("ioctl(SIOCSIFFLAGS, lo)");
    }
    close(fd);
    return failure;
}

}  // namespace

const std::string& enterOwnNetwork() {
    static const std::string failure = [] {
        std::string why = unshareNetwork();
        if (why.empty()) why = loopbackUp();
        return why.empty() ? why : "no network namespace of the test's own (" + why + ")";
    }();
    return failure;
}
