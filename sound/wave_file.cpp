/*
 * Reads RIFF WAVE files through the Windows mmio functions. openWaveFile checks the form and reads
 * the format, seekWaveData finds the data chunk, and readWaveData copies the chunk's bytes out of
 * mmio's buffer; loadWaveFile runs the three in that order. The format and data blocks come from
 * VirtualAlloc and go back with VirtualFree, either through freeBlock here or through the caller.
 * On failure each step frees what it took and closes the file, so only a success hands blocks and
 * an open file to the caller.
 */
#include "wave_file.h"

namespace {

// RIFF stores numbers little-endian; assembling them byte by byte makes the host's byte order and
// alignment irrelevant. Example: bytes 0x22 0x56 give 0x5622.
std::uint16_t readLe16(const BYTE* p) { return static_cast<std::uint16_t>(p[0] | p[1] << 8); }

std::uint32_t readLe32(const BYTE* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// The 16 bytes of the file's PCM format, in file order.
PCMWAVEFORMAT decodePcmFormat(const BYTE* bytes) {
    // Offsets 0, 2, 4, 8, 12 and 14 follow the PCMWAVEFORMAT layout, 16 bytes in all.
    PCMWAVEFORMAT pcm;
    pcm.wf.wFormatTag = readLe16(bytes);
    pcm.wf.nChannels = readLe16(bytes + 2);
    pcm.wf.nSamplesPerSec = readLe32(bytes + 4);
    pcm.wf.nAvgBytesPerSec = readLe32(bytes + 8);
    pcm.wf.nBlockAlign = readLe16(bytes + 12);
    pcm.wBitsPerSample = readLe16(bytes + 14);
    return pcm;
}

void freeBlock(void* block) {
    if (block != nullptr) VirtualFree(block, 0, MEM_RELEASE);
}

// Opening after the file is open: the RIFF form, the format and leaving the "fmt " chunk. A format
// block, once taken, is handed out in *format also on failure, so that the caller gives it back.
int readFormat(HMMIO file, WAVEFORMATEX** format, MMCKINFO* riffChunk) {
    // With no parent chunk, mmioDescend enters the chunk at the current position, which must be
    // the RIFF chunk.
    if (mmioDescend(file, riffChunk, nullptr, 0) != MMSYSERR_NOERROR) return waveChunkMissing;
    if (riffChunk->ckid != FOURCC_RIFF || riffChunk->fccType != mmioFOURCC('W', 'A', 'V', 'E')) {
        return waveNotWave;
    }
    MMCKINFO fmtChunk{};
    fmtChunk.ckid = mmioFOURCC('f', 'm', 't', ' ');
    if (mmioDescend(file, &fmtChunk, riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        return waveChunkMissing;
    }
    // A format chunk shorter than 16 bytes cannot hold the PCM fields.
    if (fmtChunk.cksize < sizeof(PCMWAVEFORMAT)) return waveNotWave;

    BYTE pcmBytes[sizeof(PCMWAVEFORMAT)];
    if (mmioRead(file, reinterpret_cast<char*>(pcmBytes), sizeof pcmBytes) != sizeof pcmBytes) {
        return waveShortFormat;
    }
    const PCMWAVEFORMAT pcm = decodePcmFormat(pcmBytes);
    WORD extra = 0;
    // Only a non-PCM format carries a count of extra bytes after the 16; for PCM, extra stays 0.
    if (pcm.wf.wFormatTag != WAVE_FORMAT_PCM) {
        BYTE extraBytes[2];
        if (mmioRead(file, reinterpret_cast<char*>(extraBytes), 2) != 2) return waveShortFormat;
        extra = readLe16(extraBytes);
    }

    *format = static_cast<WAVEFORMATEX*>(
        VirtualAlloc(nullptr, sizeof(WAVEFORMATEX) + extra, MEM_COMMIT, PAGE_READWRITE));
    if (*format == nullptr) return waveNoMemory;
    (*format)->wFormatTag = pcm.wf.wFormatTag;
    (*format)->nChannels = pcm.wf.nChannels;
    (*format)->nSamplesPerSec = pcm.wf.nSamplesPerSec;
    (*format)->nAvgBytesPerSec = pcm.wf.nAvgBytesPerSec;
    (*format)->nBlockAlign = pcm.wf.nBlockAlign;
    (*format)->wBitsPerSample = pcm.wBitsPerSample;
    (*format)->cbSize = extra;
    // The extra bytes go right behind the fixed fields in the same block, where cbSize says they
    // are.
    char* extraDest = reinterpret_cast<char*>(*format) + sizeof(WAVEFORMATEX);
    if (extra != 0 && mmioRead(file, extraDest, extra) != extra) return waveNotWave;

    // Leaving the chunk skips whatever it holds beyond the format.
    if (mmioAscend(file, &fmtChunk, 0) != MMSYSERR_NOERROR) return waveCannotAscend;
    return waveOk;
}

}  // namespace

int openWaveFile(const char* path, HMMIO* file, WAVEFORMATEX** format, MMCKINFO* riffChunk) {
    *format = nullptr;
    *file = mmioOpenA(path, nullptr, MMIO_ALLOCBUF);
    if (*file == nullptr) return waveCannotOpen;
    // readFormat may leave a format block behind even when it fails, so it is freed here.
    const int code = readFormat(*file, format, riffChunk);
    if (code != waveOk) {
        freeBlock(*format);
        *format = nullptr;
        mmioClose(*file, 0);
        *file = nullptr;
    }
    return code;
}

int seekWaveData(HMMIO* file, MMCKINFO* dataChunk, const MMCKINFO* riffChunk) {
    // Back to the first chunk behind the form type, so "data" is found before or after "fmt ".
    const LONG first = static_cast<LONG>(riffChunk->dwDataOffset + 4);
    if (mmioSeek(*file, first, SEEK_SET) == -1) return waveCannotSeek;
    dataChunk->ckid = mmioFOURCC('d', 'a', 't', 'a');
    // MMIO_FINDCHUNK with riffChunk as the parent searches only inside the form; on success the
    // file stands at the chunk's first data byte.
    if (mmioDescend(*file, dataChunk, riffChunk, MMIO_FINDCHUNK) != MMSYSERR_NOERROR) {
        return waveChunkMissing;
    }
    return waveOk;
}

int readWaveData(HMMIO file, UINT count, BYTE* dest, MMCKINFO* dataChunk, UINT* bytesRead) {
    *bytesRead = 0;
    MMIOINFO info;
    if (mmioGetInfo(file, &info, 0) != MMSYSERR_NOERROR) return waveCannotAdvance;
    // Reads at most what remains of the chunk. Example: count 100 with 60 bytes left copies 60 and
    // leaves cksize at 0.
    const UINT n = count < dataChunk->cksize ? count : dataChunk->cksize;
    dataChunk->cksize -= n;
    for (UINT i = 0; i < n; ++i) {
        // When mmio's buffer is used up, mmioAdvance refills it; a buffer still empty after that
        // means the file ended before the chunk did.
        if (info.pchNext == info.pchEndRead) {
            if (mmioAdvance(file, &info, MMIO_READ) != MMSYSERR_NOERROR) return waveCannotAdvance;
            if (info.pchNext == info.pchEndRead) return waveFileEnded;
        }
        dest[i] = static_cast<BYTE>(*info.pchNext++);
    }
    // mmioSetInfo hands the moved read position back to mmio, so later mmio calls see the bytes as
    // taken.
    if (mmioSetInfo(file, &info, 0) != MMSYSERR_NOERROR) return waveCannotSetInfo;
    *bytesRead = n;
    return waveOk;
}

int loadWaveFile(const char* path, UINT* size, WAVEFORMATEX** format, BYTE** data) {
    *data = nullptr;
    *format = nullptr;
    *size = 0;
    HMMIO file = nullptr;
    MMCKINFO riffChunk{};
    int code = openWaveFile(path, &file, format, &riffChunk);
    if (code != waveOk) return code;

    MMCKINFO dataChunk{};
    UINT got = 0;
    code = seekWaveData(&file, &dataChunk, &riffChunk);
    // Checked before anything is allocated, so an oversized chunk costs no memory.
    if (code == waveOk && dataChunk.cksize > maxWaveDataBytes) code = waveTooLarge;
    if (code == waveOk) {
        // A data chunk of size 0 takes no block either.
        *data = dataChunk.cksize == 0 ? nullptr
                                      : static_cast<BYTE*>(VirtualAlloc(nullptr, dataChunk.cksize,
                                                                        MEM_COMMIT, PAGE_READWRITE));
        // An empty data chunk therefore ends as waveNoMemory.
        if (*data == nullptr) code = waveNoMemory;
    }
    // Asks for the whole chunk in one call.
    if (code == waveOk) code = readWaveData(file, dataChunk.cksize, *data, &dataChunk, &got);
    // Both blocks are given back, the outputs set to null and the file closed, so a failed load
    // leaves the caller nothing to free.
    if (code != waveOk) {
        freeBlock(*data);
        *data = nullptr;
        freeBlock(*format);
        *format = nullptr;
        mmioClose(file, 0);
        return code;
    }
    *size = got;
    mmioClose(file, 0);
    return waveOk;
}

std::string waveFileReason(int code) {
    // waveCannotAdvance and waveCannotSetInfo share one text; a value outside the enum still gets
    // a message carrying its number.
    switch (code) {
        case waveOk:
            return "loads";
        case waveCannotOpen:
            return "cannot be opened";
        case waveCannotAscend:
            return "its format chunk cannot be left";
        case waveChunkMissing:
            return "a chunk is missing (RIFF, \"fmt \" or \"data\")";
        case waveNotWave:
            return "not a RIFF WAVE file, or its format chunk is too short";
        case waveShortFormat:
            return "its format is cut short";
        case waveNoMemory:
            return "no memory for its format or data (or its data is empty)";
        case waveCannotSeek:
            return "cannot seek back to its first chunk";
        case waveCannotAdvance:
        case waveCannotSetInfo:
            return "its data cannot be read";
        case waveFileEnded:
            return "the file ends inside its data";
        case waveTooLarge:
            return "its data is larger than " + std::to_string(maxWaveDataBytes) +
                   " bytes, more than a game sound can be";
        default:
            return "unknown wave reader code " + std::to_string(code);
    }
}

int closeWaveFile(HMMIO* file, WAVEFORMATEX** format) {
    // Each handle is checked, so a pair already cleared by a failed openWaveFile can be passed in.
    if (*format != nullptr) {
        freeBlock(*format);
        *format = nullptr;
    }
    if (*file != nullptr) {
        mmioClose(*file, 0);
        *file = nullptr;
    }
    return waveOk;
}
