#include "kernel_objects.h"

namespace win32 {

// Neither is ever destroyed. A process forked while another thread waits (SDL shows a message
// box in one) holds a copy of the wait with no thread to finish it, and destroying a condition
// variable waits until its waiters have left: its exit would never end.
std::mutex& waitLock() {
    static auto& lock = *new std::mutex;
    return lock;
}

std::condition_variable& waitChanged() {
    static auto& changed = *new std::condition_variable;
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
