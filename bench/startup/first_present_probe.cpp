// Loaded into a program with LD_PRELOAD: at each of the program's first presents
// (SDL_UpdateWindowSurface), once the frame is shown, writes the monotonic clock's time in
// nanoseconds (8 bytes) to the file descriptor named by PYRELLE_PROBE_FD; after the number of
// presents named by PYRELLE_PROBE_PRESENTS (1 when unset) it ends the process.
#include <SDL.h>
#include <dlfcn.h>
#include <unistd.h>

#include <cstdint>
#include <cstdlib>
#include <ctime>

namespace {

int presents = 0;

int environmentNumber(const char* name, int otherwise) {
    const char* value = std::getenv(name);
    return value != nullptr ? std::atoi(value) : otherwise;
}

}  // namespace

extern "C" int SDL_UpdateWindowSurface(SDL_Window* window) {
    using Update = int (*)(SDL_Window*);
    const auto update = reinterpret_cast<Update>(dlsym(RTLD_NEXT, "SDL_UpdateWindowSurface"));
    const int result = update(window);
    timespec now{};
    clock_gettime(CLOCK_MONOTONIC, &now);
    const std::int64_t nanoseconds = std::int64_t{now.tv_sec} * 1'000'000'000 + now.tv_nsec;
    const int fd = environmentNumber("PYRELLE_PROBE_FD", -1);
    if (fd >= 0 && write(fd, &nanoseconds, sizeof nanoseconds) != sizeof nanoseconds) _exit(2);
    if (++presents >= environmentNumber("PYRELLE_PROBE_PRESENTS", 1)) _exit(0);
    return result;
}
