// Virtual memory: page-aligned, zeroed allocations released whole.
#include <sys/mman.h>

#include <map>
#include <mutex>

#include "win32.h"

namespace {

std::mutex allocationsLock;
// Maps each address that VirtualAlloc returned to its length. munmap needs the length, and
// VirtualFree is given size 0.
std::map<void*, SIZE_T>& allocations() {
    static std::map<void*, SIZE_T> sizes;
    return sizes;
}

}  // namespace

LPVOID VirtualAlloc(LPVOID address, SIZE_T size, DWORD allocationType, DWORD protect) {
    // Only fresh read-write commits are served. A given address, a zero size, a request without
    // MEM_COMMIT or any other protection gives nullptr.
    if (address != nullptr || size == 0 || (allocationType & MEM_COMMIT) == 0 ||
        protect != PAGE_READWRITE) {
        return nullptr;
    }
    // Anonymous mappings come page-aligned and zero-filled, which gives the zeroed committed
    // memory that win32.h promises.
    void* memory = mmap(nullptr, size, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    if (memory == MAP_FAILED) return nullptr;
    std::lock_guard lock(allocationsLock);
    allocations()[memory] = size;
    return memory;
}

BOOL VirtualFree(LPVOID address, SIZE_T size, DWORD freeType) {
    if (freeType != MEM_RELEASE || size != 0) return FALSE;
    std::lock_guard lock(allocationsLock);
    auto found = allocations().find(address);
    // An address that VirtualAlloc did not return, or one already freed, gives FALSE and unmaps
    // nothing.
    if (found == allocations().end()) return FALSE;
    munmap(found->first, found->second);
    allocations().erase(found);
    return TRUE;
}
