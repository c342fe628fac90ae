// Buffered reading of files with mmio's protocol. The open file's MMIOINFO is the state of its
// buffer: the bytes from pchNext to pchEndRead are the file's bytes from the logical position on.
#include <algorithm>
#include <cstring>
#include <limits>
#include <vector>

#include "mmsystem.h"

// What an HMMIO points to: the stdio file, the storage that info's buffer pointers address, and
// that info, whose hmmio points back here.
struct MmioFile {
    std::FILE* file = nullptr;
    std::vector<char> buffer;
    MMIOINFO info{};
};

namespace {

// Positions beyond this cannot be answered as a LONG, so seeks past it fail.
constexpr std::int64_t maxOffset = std::numeric_limits<LONG>::max();

// Logical position: the file offset of the buffer's first byte plus how far the reader has
// consumed. With lBufOffset 8192 and pchNext 100 bytes in, it is 8292.
std::int64_t position(const MmioFile& m) { return m.info.lBufOffset + (m.info.pchNext - m.info.pchBuffer); }

// Whether p points into the bytes read into the buffer (its end included).
bool insideReadBytes(const MmioFile& m, const char* p) {
    const auto at = reinterpret_cast<std::uintptr_t>(p);
    return at >= reinterpret_cast<std::uintptr_t>(m.info.pchBuffer) &&
           at <= reinterpret_cast<std::uintptr_t>(m.info.pchEndRead);
}

// Fills the buffer with the file's bytes from offset on; false on a read error.
bool fill(MmioFile& m, LONG offset) {
    // lDiskOffset tracks where stdio stands, so sequential reads skip the fseek.
    if (offset != m.info.lDiskOffset && std::fseek(m.file, offset, SEEK_SET) != 0) return false;
    const std::size_t got = std::fread(m.info.pchBuffer, 1, m.buffer.size(), m.file);
    if (std::ferror(m.file)) {
        std::clearerr(m.file);
        // No offset equals -1, so the next fill always seeks.
        m.info.lDiskOffset = -1;
        return false;
    }
    m.info.lBufOffset = offset;
    m.info.lDiskOffset = offset + static_cast<LONG>(got);
    m.info.pchNext = m.info.pchBuffer;
    // A short read near the end of the file leaves fewer bytes; at the end none, so pchNext equals
    // pchEndRead.
    m.info.pchEndRead = m.info.pchBuffer + got;
    return true;
}

std::uint32_t readLe32(const unsigned char* p) {
    return static_cast<std::uint32_t>(p[0]) | static_cast<std::uint32_t>(p[1]) << 8 |
           static_cast<std::uint32_t>(p[2]) << 16 | static_cast<std::uint32_t>(p[3]) << 24;
}

// Takes a 64-bit offset so a chunk end beyond LONG's range fails instead of wrapping.
bool seekTo(HMMIO file, std::int64_t offset) {
    return offset <= maxOffset && mmioSeek(file, static_cast<LONG>(offset), SEEK_SET) != -1;
}

// Reads the chunk header at the current position into ck.
bool readChunkHeader(HMMIO file, MMCKINFO* ck) {
    unsigned char header[8];
    if (mmioRead(file, reinterpret_cast<char*>(header), 8) != 8) return false;
    ck->ckid = readLe32(header);
    ck->cksize = readLe32(header + 4);
    ck->fccType = 0;
    // The position right behind the 8-byte header; for RIFF and LIST that is the form type, read
    // next and counted in cksize.
    ck->dwDataOffset = static_cast<DWORD>(position(*file));
    ck->dwFlags = 0;
    if (ck->ckid == FOURCC_RIFF || ck->ckid == FOURCC_LIST) {
        unsigned char type[4];
        if (mmioRead(file, reinterpret_cast<char*>(type), 4) != 4) return false;
        ck->fccType = readLe32(type);
    }
    return true;
}

bool matches(const MMCKINFO& found, FOURCC id, FOURCC type, UINT flags) {
    if (flags & MMIO_FINDCHUNK) return found.ckid == id;
    if (flags & MMIO_FINDRIFF) return found.ckid == FOURCC_RIFF && found.fccType == type;
    if (flags & MMIO_FINDLIST) return found.ckid == FOURCC_LIST && found.fccType == type;
    // With no find flag the first chunk found matches.
    return true;
}

std::int64_t chunkEnd(const MMCKINFO& ck) {
    // Data start plus size plus a pad byte when the size is odd: offset 12 and size 5 end at 18.
    return static_cast<std::int64_t>(ck.dwDataOffset) + ck.cksize + (ck.cksize & 1);
}

}  // namespace

HMMIO mmioOpenA(LPCSTR path, MMIOINFO* info, DWORD flags) {
    const auto refuse = [info](UINT error) {
        if (info != nullptr) info->wErrorRet = error;
        return static_cast<HMMIO>(nullptr);
    };
    // Only buffered reading is implemented; any other flag combination is refused.
    if (path == nullptr || flags != (MMIO_READ | MMIO_ALLOCBUF)) return refuse(MMSYSERR_INVALPARAM);
    std::FILE* file = std::fopen(path, "rb");
    if (file == nullptr) return refuse(MMIOERR_FILENOTFOUND);
    auto* m = new MmioFile;
    m->file = file;
    m->buffer.resize(MMIO_DEFAULTBUFFER);
    m->info.dwFlags = flags;
    m->info.cchBuffer = MMIO_DEFAULTBUFFER;
    m->info.pchBuffer = m->buffer.data();
    m->info.pchNext = m->info.pchBuffer;
    m->info.pchEndRead = m->info.pchBuffer;
    m->info.pchEndWrite = m->info.pchBuffer + MMIO_DEFAULTBUFFER;
    m->info.hmmio = m;
    return m;
}

MMRESULT mmioClose(HMMIO file, UINT) {
    if (file == nullptr) return MMSYSERR_INVALHANDLE;
    std::fclose(file->file);
    delete file;
    return MMSYSERR_NOERROR;
}

LONG mmioRead(HMMIO file, char* dest, LONG count) {
    if (file == nullptr || dest == nullptr || count < 0) return -1;
    LONG done = 0;
    while (done < count) {
        MMIOINFO& info = file->info;
        if (info.pchNext == info.pchEndRead) {
            // The buffer is used up: refill from the logical position.
            if (!fill(*file, static_cast<LONG>(position(*file)))) return -1;
            // A fill that read nothing means end of file; the bytes read so far are answered.
            if (info.pchNext == info.pchEndRead) break;
        }
        const LONG n = std::min<LONG>(count - done, static_cast<LONG>(info.pchEndRead - info.pchNext));
        std::memcpy(dest + done, info.pchNext, static_cast<std::size_t>(n));
        info.pchNext += n;
        done += n;
    }
    return done;
}

LONG mmioSeek(HMMIO file, LONG offset, int origin) {
    if (file == nullptr) return -1;
    MMIOINFO& info = file->info;
    std::int64_t base = 0;
    if (origin == SEEK_CUR) {
        base = position(*file);
    } else if (origin == SEEK_END) {
        if (std::fseek(file->file, 0, SEEK_END) != 0) return -1;
        base = std::ftell(file->file);
        // Recorded because fseek moved the stdio position, which fill relies on to skip seeking.
        info.lDiskOffset = static_cast<LONG>(base);
    } else if (origin != SEEK_SET) {
        return -1;
    }
    const std::int64_t target = base + offset;
    if (target < 0 || target > maxOffset) return -1;
    // A target within the read bytes, their end included, only moves pchNext and keeps the
    // buffered data.
    if (target >= info.lBufOffset && target <= info.lBufOffset + (info.pchEndRead - info.pchBuffer)) {
        info.pchNext = info.pchBuffer + (target - info.lBufOffset);
    } else {
        // The buffer is empty at the new position; the next read fills it from there.
        info.lBufOffset = static_cast<LONG>(target);
        info.pchNext = info.pchBuffer;
        info.pchEndRead = info.pchBuffer;
    }
    return static_cast<LONG>(target);
}

MMRESULT mmioDescend(HMMIO file, MMCKINFO* ck, const MMCKINFO* parent, UINT flags) {
    if (file == nullptr || ck == nullptr) return MMSYSERR_INVALPARAM;
    const FOURCC id = ck->ckid;
    const FOURCC type = ck->fccType;
    const std::int64_t end = parent != nullptr
                                 ? static_cast<std::int64_t>(parent->dwDataOffset) + parent->cksize
                                 : INT64_MAX;
    for (;;) {
        // Stops when no whole 8-byte header fits before the end, or the header cannot be read.
        if (position(*file) + 8 > end || !readChunkHeader(file, ck)) return MMIOERR_CHUNKNOTFOUND;
        if (matches(*ck, id, type, flags)) return MMSYSERR_NOERROR;
        // Skips the whole non-matching chunk, pad byte included, and tries the next header.
        if (!seekTo(file, chunkEnd(*ck))) return MMIOERR_CHUNKNOTFOUND;
    }
}

MMRESULT mmioAscend(HMMIO file, MMCKINFO* ck, UINT) {
    if (file == nullptr || ck == nullptr) return MMSYSERR_INVALPARAM;
    return seekTo(file, chunkEnd(*ck)) ? MMSYSERR_NOERROR : MMIOERR_CANNOTSEEK;
}

MMRESULT mmioGetInfo(HMMIO file, MMIOINFO* info, UINT) {
    if (file == nullptr) return MMSYSERR_INVALHANDLE;
    if (info == nullptr) return MMSYSERR_INVALPARAM;
    *info = file->info;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioSetInfo(HMMIO file, const MMIOINFO* info, UINT) {
    if (file == nullptr) return MMSYSERR_INVALHANDLE;
    // Only pchNext is taken back; any other field the caller changed is ignored.
    if (info == nullptr || !insideReadBytes(*file, info->pchNext)) return MMSYSERR_INVALPARAM;
    file->info.pchNext = info->pchNext;
    return MMSYSERR_NOERROR;
}

MMRESULT mmioAdvance(HMMIO file, MMIOINFO* info, UINT flags) {
    if (file == nullptr) return MMSYSERR_INVALHANDLE;
    if (info == nullptr || flags != MMIO_READ || !insideReadBytes(*file, info->pchNext)) {
        return MMSYSERR_INVALPARAM;
    }
    file->info.pchNext = info->pchNext;
    // The caller's position becomes the logical position, so the buffer is refilled from the first
    // byte not yet consumed.
    if (!fill(*file, static_cast<LONG>(position(*file)))) return MMIOERR_CANNOTREAD;
    *info = file->info;
    return MMSYSERR_NOERROR;
}
