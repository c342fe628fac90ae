// The multimedia file I/O (mmio) functions and wave format records that the game reads sound files
// with. Reading only; files are buffered (MMIO_ALLOCBUF) and the buffer can be read directly
// through mmioGetInfo, mmioAdvance and mmioSetInfo.
#pragma once

#include <cstdint>
#include <cstdio>

#include "platform/win32/win32.h"

using MMRESULT = UINT;
using FOURCC = DWORD;
struct MmioFile;
using HMMIO = MmioFile*;

constexpr MMRESULT MMSYSERR_NOERROR = 0;
constexpr MMRESULT MMSYSERR_INVALHANDLE = 5;
constexpr MMRESULT MMSYSERR_NOTSUPPORTED = 8;
constexpr MMRESULT MMSYSERR_INVALPARAM = 11;
constexpr MMRESULT MMIOERR_FILENOTFOUND = 257;
constexpr MMRESULT MMIOERR_CANNOTREAD = 261;
constexpr MMRESULT MMIOERR_CANNOTSEEK = 263;
constexpr MMRESULT MMIOERR_CHUNKNOTFOUND = 265;
constexpr MMRESULT MMIOERR_UNBUFFERED = 266;

constexpr DWORD MMIO_READ = 0x00000000;
constexpr DWORD MMIO_ALLOCBUF = 0x00010000;
constexpr UINT MMIO_FINDCHUNK = 0x0010;
constexpr UINT MMIO_FINDRIFF = 0x0020;
constexpr UINT MMIO_FINDLIST = 0x0040;
constexpr LONG MMIO_DEFAULTBUFFER = 8192;

constexpr FOURCC mmioFOURCC(char a, char b, char c, char d) {
    return static_cast<FOURCC>(static_cast<std::uint8_t>(a)) |
           static_cast<FOURCC>(static_cast<std::uint8_t>(b)) << 8 |
           static_cast<FOURCC>(static_cast<std::uint8_t>(c)) << 16 |
           static_cast<FOURCC>(static_cast<std::uint8_t>(d)) << 24;
}
constexpr FOURCC FOURCC_RIFF = mmioFOURCC('R', 'I', 'F', 'F');
constexpr FOURCC FOURCC_LIST = mmioFOURCC('L', 'I', 'S', 'T');

// A chunk: for "RIFF" and "LIST" chunks dwDataOffset points at the form type, which is counted in
// cksize.
struct MMCKINFO {
    FOURCC ckid;
    DWORD cksize;
    FOURCC fccType;
    DWORD dwDataOffset;
    DWORD dwFlags;
};

// The state of an open file's I/O buffer. The bytes from pchNext up to pchEndRead are the file's
// bytes from lBufOffset + (pchNext - pchBuffer) on.
struct MMIOINFO {
    DWORD dwFlags;
    UINT wErrorRet;
    LONG cchBuffer;
    char* pchBuffer;
    char* pchNext;
    char* pchEndRead;
    char* pchEndWrite;
    LONG lBufOffset;
    LONG lDiskOffset;
    HMMIO hmmio;
};

constexpr WORD WAVE_FORMAT_PCM = 1;

#pragma pack(push, 1)
struct WAVEFORMAT {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
};

struct PCMWAVEFORMAT {
    WAVEFORMAT wf;
    WORD wBitsPerSample;
};

// Followed in memory by cbSize bytes of format-specific data.
struct WAVEFORMATEX {
    WORD wFormatTag;
    WORD nChannels;
    DWORD nSamplesPerSec;
    DWORD nAvgBytesPerSec;
    WORD nBlockAlign;
    WORD wBitsPerSample;
    WORD cbSize;
};
#pragma pack(pop)
static_assert(sizeof(PCMWAVEFORMAT) == 16);
static_assert(sizeof(WAVEFORMATEX) == 18);

// Opens a file for reading; flags must be MMIO_READ | MMIO_ALLOCBUF. Null when the file cannot be
// opened (info, when given, gets the reason in wErrorRet).
HMMIO mmioOpenA(LPCSTR path, MMIOINFO* info, DWORD flags);
MMRESULT mmioClose(HMMIO file, UINT flags);
// Reads up to count bytes; answers the number read (0 at the end of the file), -1 on an error.
LONG mmioRead(HMMIO file, char* dest, LONG count);
// Answers the new position, or -1 when it would be negative or the file cannot be positioned.
LONG mmioSeek(HMMIO file, LONG offset, int origin);
// Reads the chunk header at the current position (MMIO_FINDCHUNK, MMIO_FINDRIFF, MMIO_FINDLIST:
// the first chunk with ck's id or form type, inside parent when given) and leaves the file at the
// chunk's data (behind the form type for "RIFF" and "LIST").
MMRESULT mmioDescend(HMMIO file, MMCKINFO* ck, const MMCKINFO* parent, UINT flags);
// Moves to the end of the chunk, padded to an even offset.
MMRESULT mmioAscend(HMMIO file, MMCKINFO* ck, UINT flags);
MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, UINT flags);
// Takes back the caller's pchNext; it must lie inside the bytes that were read into the buffer.
MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT flags);
// Refills the buffer from the caller's pchNext on (flags MMIO_READ) and hands back the new
// pointers; at the end of the file pchNext equals pchEndRead.
MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, UINT flags);
