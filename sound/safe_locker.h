// The sound manager's lock: a Windows mutex, which the thread that holds it may take again.
#pragma once

#include "platform/win32/win32.h"

class CSafeLocker {
public:
    CSafeLocker();
    virtual ~CSafeLocker();
    CSafeLocker(const CSafeLocker&) = delete;
    CSafeLocker& operator=(const CSafeLocker&) = delete;

    void lock();
    void unlock();

private:
    HANDLE mutex;
};
