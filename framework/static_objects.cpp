// The static objects, constructed before WinMain in this order and destroyed after it returns in
// the reverse order. Opening the trace streams truncates both files at every start.
#include "timer.h"
#include "trace_streams.h"

std::ofstream characterLog("OUTCHAR.txt", std::ios::out | std::ios::trunc);
std::ofstream clientLog("OUTCLIENT.TXT", std::ios::out | std::ios::trunc);
Timer timer;
