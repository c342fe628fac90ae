#include "kernel_objects.h"

namespace win32 {

std::mutex& waitLock() {
    static std::mutex lock;
    return lock;
}

std::condition_variable& waitChanged() {
    static std::condition_variable changed;
    return changed;
}

void releaseObject(Win32Object* object) {
    if (object->references.fetch_sub(1) == 1) delete object;
}

}  // namespace win32

BOOL CloseHandle(HANDLE object) {
    if (object == nullptr) return FALSE;
    win32::releaseObject(object);
    return TRUE;
}
