// Stands the performance counter still, for tests of what a program does with the time that
// passed: a reading taken while it is held is the count at which it was held, so that a time
// stamped some counts back is that many counts old however long the machine takes in between.
#pragma once

namespace win32 {

// Every QueryPerformanceCounter from now on answers the count of this moment, on every thread.
void holdPerformanceCounter();
// QueryPerformanceCounter follows the clock again.
void releasePerformanceCounter();

}  // namespace win32
