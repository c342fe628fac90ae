// Reading a RIFF WAVE file into a format block (a WAVEFORMATEX with its extra bytes) and a data
// block, both committed virtual memory (VirtualAlloc) that the caller gives back with VirtualFree.
// Every function returns 0 on success or one of the codes below, and gives back what it took on
// failure.
#pragma once

#include <string>

#include "platform/dsound/mmsystem.h"

enum WaveFileCode {
    waveOk = 0,
    waveCannotOpen = 1,
    waveCannotAscend = 2,
    waveChunkMissing = 3,
    waveNotWave = 4,
    waveShortFormat = 5,
    waveNoMemory = 6,
    waveCannotSeek = 7,
    waveCannotAdvance = 8,
    waveCannotSetInfo = 9,
    waveFileEnded = 10,
    waveTooLarge = 11,
};

// The largest data chunk that is read: far above any game sound (six minutes of the game's
// 22,050 Hz 16-bit mono), so that a file that is no game sound cannot take memory by the gigabyte.
inline constexpr UINT maxWaveDataBytes = 16u << 20;

// What a code means, for messages: "cannot be opened", "its data is larger than ...".
std::string waveFileReason(int code);

// Opens the file, checks the RIFF form and reads the format; leaves the file behind "fmt ".
int openWaveFile(const char* path, HMMIO* file, WAVEFORMATEX** format, MMCKINFO* riffChunk);
// Positions the file at the data chunk's bytes, wherever the chunk lies in the RIFF form.
int seekWaveData(HMMIO* file, MMCKINFO* dataChunk, const MMCKINFO* riffChunk);
// Copies up to count bytes of the data chunk through mmio's own buffer; dataChunk's size keeps
// the bytes still unread.
int readWaveData(HMMIO file, UINT count, BYTE* dest, MMCKINFO* dataChunk, UINT* bytesRead);
// The whole read; the file is closed afterwards. A data chunk above maxWaveDataBytes is refused
// before anything is taken for it.
int loadWaveFile(const char* path, UINT* size, WAVEFORMATEX** format, BYTE** data);
// Gives back the format block and closes the file, each when present; always 0.
int closeWaveFile(HMMIO* file, WAVEFORMATEX** format);
