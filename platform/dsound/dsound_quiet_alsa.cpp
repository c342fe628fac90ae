#include "dsound_quiet_alsa.h"

#include <dlfcn.h>

namespace {

// The ALSA library's error handler type and the function that sets it (a null handler restores
// the library's default, which prints).
using ErrorHandler = void (*)(const char* file, int line, const char* function, int error,
                              const char* format, ...);
using SetErrorHandler = int (*)(ErrorHandler);

void silent(const char*, int, const char*, int, const char*, ...) {}

void setHandler(void* library, ErrorHandler handler) {
    if (library == nullptr) return;
    if (auto set = reinterpret_cast<SetErrorHandler>(dlsym(library, "snd_lib_error_set_handler")))
        set(handler);
}

}  // namespace

// The same library that SDL loads: one copy per process, so the handler set here is the one
// that SDL's calls into it use.
QuietAlsa::QuietAlsa() : library_(dlopen("libasound.so.2", RTLD_LAZY | RTLD_LOCAL)) {
    setHandler(library_, &silent);
}

QuietAlsa::~QuietAlsa() {
    setHandler(library_, nullptr);
    if (library_ != nullptr) dlclose(library_);
}
