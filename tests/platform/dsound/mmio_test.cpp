// Buffered mmio reading: chunk navigation inside RIFF forms, and direct access to the I/O buffer.
#include <gtest/gtest.h>

#include "platform/dsound/mmsystem.h"
#include "tests/support/riff.h"

using riff::Bytes;
using riff::chunk;
using riff::join;

namespace {

class File {
public:
    File(const std::string& name, const Bytes& bytes) {
        riff::writeFile(name, bytes);
        handle = mmioOpenA(name.c_str(), nullptr, MMIO_READ | MMIO_ALLOCBUF);
    }
    ~File() {
        if (handle != nullptr) mmioClose(handle, 0);
    }
    HMMIO handle;
};

Bytes counting(std::size_t size) {
    Bytes out(size);
    for (std::size_t i = 0; i < size; ++i) out[i] = static_cast<std::uint8_t>(i * 7 + i / 256);
    return out;
}

}  // namespace

TEST(Mmio, DescendsFindsAndAscendsChunksOfARiffForm) {
    // An odd-sized chunk (padded), the wanted one, then a chunk outside the form.
    const Bytes form = riff::riffForm("TEST", join({chunk("odd ", {1, 2, 3}), chunk("want", {9, 8})}));
    File file("mmio_chunks.bin", join({form, chunk("late", {5, 5})}));
    ASSERT_NE(file.handle, nullptr);

    MMCKINFO outer{};
    ASSERT_EQ(mmioDescend(file.handle, &outer, nullptr, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(outer.ckid, FOURCC_RIFF);
    EXPECT_EQ(outer.fccType, mmioFOURCC('T', 'E', 'S', 'T'));
    EXPECT_EQ(outer.dwDataOffset, 8u);  // the form type
    EXPECT_EQ(outer.cksize, form.size() - 8);
    EXPECT_EQ(mmioSeek(file.handle, 0, SEEK_CUR), 12);

    MMCKINFO inner{};
    inner.ckid = mmioFOURCC('w', 'a', 'n', 't');
    ASSERT_EQ(mmioDescend(file.handle, &inner, &outer, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    EXPECT_EQ(inner.dwDataOffset, 12u + 12 + 8);
    EXPECT_EQ(inner.cksize, 2u);
    char two[2];
    EXPECT_EQ(mmioRead(file.handle, two, 2), 2);
    EXPECT_EQ(two[0], 9);

    // A chunk behind the parent's end is not inside it, but is found without a parent.
    ASSERT_EQ(mmioSeek(file.handle, 12, SEEK_SET), 12);
    MMCKINFO late{};
    late.ckid = mmioFOURCC('l', 'a', 't', 'e');
    EXPECT_EQ(mmioDescend(file.handle, &late, &outer, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    ASSERT_EQ(mmioAscend(file.handle, &outer, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(file.handle, 0, SEEK_CUR), static_cast<LONG>(form.size()));
    late.ckid = mmioFOURCC('l', 'a', 't', 'e');
    EXPECT_EQ(mmioDescend(file.handle, &late, nullptr, MMIO_FINDCHUNK), MMSYSERR_NOERROR);

    // Ascending from the odd chunk lands on the even offset behind its pad byte.
    MMCKINFO odd{};
    odd.ckid = mmioFOURCC('o', 'd', 'd', ' ');
    ASSERT_EQ(mmioSeek(file.handle, 12, SEEK_SET), 12);
    ASSERT_EQ(mmioDescend(file.handle, &odd, &outer, MMIO_FINDCHUNK), MMSYSERR_NOERROR);
    ASSERT_EQ(mmioAscend(file.handle, &odd, 0), MMSYSERR_NOERROR);
    EXPECT_EQ(mmioSeek(file.handle, 0, SEEK_CUR), 12 + 12);
}

TEST(Mmio, ChunkSizesBeyondTheFileEndTheSearch) {
    // The first chunk claims far more than the file holds; the search must stop, not wander.
    File file("mmio_huge.bin", join({chunk("big ", {1, 2}, 0x7FFFFF00), chunk("want", {1})}));
    MMCKINFO want{};
    want.ckid = mmioFOURCC('w', 'a', 'n', 't');
    EXPECT_EQ(mmioDescend(file.handle, &want, nullptr, MMIO_FINDCHUNK), MMIOERR_CHUNKNOTFOUND);
    ASSERT_EQ(mmioSeek(file.handle, 0, SEEK_SET), 0);
    MMCKINFO big{};
    ASSERT_EQ(mmioDescend(file.handle, &big, nullptr, 0), MMSYSERR_NOERROR);
    char bytes[16];
    EXPECT_EQ(mmioRead(file.handle, bytes, 16), 2 + 10);  // up to the end of the file
    EXPECT_EQ(mmioRead(file.handle, bytes, 16), 0);
    // A chunk end beyond the reach of a file offset cannot be ascended to.
    big.cksize = 0xFFFFFFF0;
    EXPECT_EQ(mmioAscend(file.handle, &big, 0), MMIOERR_CANNOTSEEK);
}

TEST(Mmio, ReadsAndSeeksAcrossBufferRefills) {
    const Bytes content = counting(3 * MMIO_DEFAULTBUFFER + 123);
    File file("mmio_long.bin", content);
    Bytes got(content.size());
    EXPECT_EQ(mmioRead(file.handle, reinterpret_cast<char*>(got.data()), 100), 100);
    EXPECT_EQ(mmioRead(file.handle, reinterpret_cast<char*>(got.data()) + 100,
                       static_cast<LONG>(content.size())),
              static_cast<LONG>(content.size() - 100));
    EXPECT_EQ(got, content);

    char one = 0;
    for (LONG at : {LONG{5}, LONG{20000}, LONG{19999}, LONG{8192}, LONG{0}}) {
        ASSERT_EQ(mmioSeek(file.handle, at, SEEK_SET), at);
        ASSERT_EQ(mmioRead(file.handle, &one, 1), 1);
        EXPECT_EQ(static_cast<std::uint8_t>(one), content[at]) << "at " << at;
    }
    EXPECT_EQ(mmioSeek(file.handle, -2, SEEK_END), static_cast<LONG>(content.size() - 2));
    EXPECT_EQ(mmioSeek(file.handle, -1, SEEK_SET), -1);
}

// The protocol the wave reader follows: take the buffer, consume it, refill, hand it back.
TEST(Mmio, DirectBufferAccessReadsTheWholeFile) {
    const Bytes content = counting(2 * MMIO_DEFAULTBUFFER + 77);
    File file("mmio_direct.bin", content);
    char first[10];
    ASSERT_EQ(mmioRead(file.handle, first, 10), 10);

    MMIOINFO info{};
    ASSERT_EQ(mmioGetInfo(file.handle, &info, 0), MMSYSERR_NOERROR);
    Bytes got;
    for (;;) {
        if (info.pchNext == info.pchEndRead) {
            ASSERT_EQ(mmioAdvance(file.handle, &info, MMIO_READ), MMSYSERR_NOERROR);
            if (info.pchNext == info.pchEndRead) break;
        }
        got.push_back(static_cast<std::uint8_t>(*info.pchNext++));
        if (got.size() == 9000) break;
    }
    EXPECT_EQ(got, Bytes(content.begin() + 10, content.begin() + 9010));
    ASSERT_EQ(mmioSetInfo(file.handle, &info, 0), MMSYSERR_NOERROR);
    // Plain reads go on where the direct access stopped.
    char next = 0;
    ASSERT_EQ(mmioRead(file.handle, &next, 1), 1);
    EXPECT_EQ(static_cast<std::uint8_t>(next), content[9010]);

    // A pointer outside the bytes in the buffer is refused.
    ASSERT_EQ(mmioGetInfo(file.handle, &info, 0), MMSYSERR_NOERROR);
    MMIOINFO wild = info;
    wild.pchNext = info.pchEndRead + 1;
    EXPECT_EQ(mmioSetInfo(file.handle, &wild, 0), MMSYSERR_INVALPARAM);
    EXPECT_EQ(mmioAdvance(file.handle, &wild, MMIO_READ), MMSYSERR_INVALPARAM);
    wild.pchNext = info.pchBuffer - 1;
    EXPECT_EQ(mmioSetInfo(file.handle, &wild, 0), MMSYSERR_INVALPARAM);
}

TEST(Mmio, OpensOnlyExistingFilesForBufferedReading) {
    MMIOINFO info{};
    EXPECT_EQ(mmioOpenA("no_such_file.bin", &info, MMIO_READ | MMIO_ALLOCBUF), nullptr);
    EXPECT_EQ(info.wErrorRet, MMIOERR_FILENOTFOUND);
    riff::writeFile("mmio_exists.bin", {1});
    EXPECT_EQ(mmioOpenA("mmio_exists.bin", nullptr, MMIO_READ), nullptr);
}
