// The two trace files, opened empty when the program starts; one number per line.
#pragma once

#include <fstream>

// "OUTCHAR.txt": the figures' move times.
extern std::ofstream characterLog;
// "OUTCLIENT.TXT": the measured delays on a joining machine.
extern std::ofstream clientLog;
