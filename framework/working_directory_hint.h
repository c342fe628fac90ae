// Where the game looks for a data file that it names by a relative path, for the message of a file
// that cannot be opened: a program started from another folder finds none of its data.
#pragma once

#include <string>

// " (the game's data is looked up in the working directory "<folder>")" for a relative path; ""
// for an absolute one, or when the working directory cannot be read.
std::string workingDirectoryHint(const char* path);

// "cannot be opened: <the system's reason>" and the hint above, for a data file that the caller
// has just failed to open (the reason is errno's, as that failure left it).
std::string cannotBeOpened(const char* path);
