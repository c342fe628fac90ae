// The wave reader on small hand-made files (every result code) and on files made by sox.
#include "sound/wave_file.h"

#include <gtest/gtest.h>
#include <stdlib.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>

#include "tests/support/riff.h"

using riff::Bytes;
using riff::chunk;
using riff::format;
using riff::join;
using riff::riffForm;

namespace {

// Ten bytes, an even count, so chunk adds no pad byte after them; the tests that read data back
// compare it with exactly this sequence.
const Bytes someData = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10};

// Loaded calls loadWaveFile once, in its constructor, and frees the format block and data buffer
// with VirtualFree in its destructor. A refused file must leave both null, so nothing is freed for
// it.
struct Loaded {
    int code = -1;
    UINT size = 0;
    WAVEFORMATEX* format = nullptr;
    BYTE* data = nullptr;

    explicit Loaded(const std::string& path) { code = loadWaveFile(path.c_str(), &size, &format, &data); }
    ~Loaded() {
        if (format != nullptr) VirtualFree(format, 0, MEM_RELEASE);
        if (data != nullptr) VirtualFree(data, 0, MEM_RELEASE);
    }
    // Copies size bytes from data. Tests only read it after checking that code is 0.
    Bytes bytes() const { return Bytes(data, data + size); }
    Bytes extra() const {
        // The extra bytes sit directly after the fixed WAVEFORMATEX fields in the same block, and
        // cbSize counts them. With cbSize 4, this returns the four bytes written after the count
        // word in the file.
        const BYTE* start = reinterpret_cast<const BYTE*>(format) + sizeof(WAVEFORMATEX);
        return Bytes(start, start + format->cbSize);
    }
};

// Files go to the working directory as wave_<name>.wav. A reused name such as good is truncated
// and rewritten on each loop pass.
std::string writeCase(const std::string& name, const Bytes& bytes) {
    const std::string path = "wave_" + name + ".wav";
    riff::writeFile(path, bytes);
    return path;
}

struct FailingCase {
    const char* name;
    Bytes file;
    int code;
};

// The smallest well-formed format chunk: mono, 22050 Hz, 16 bits, a body of exactly 16 bytes. The
// broken-file cases use it as their valid part.
Bytes fmt16() { return chunk("fmt ", format(1, 22050, 16)); }

}  // namespace

TEST(WaveFile, ReadsFormatAndDataOfWellFormedFiles) {
    // fmt chunks longer than 16 bytes (even and odd), and data placed before fmt.
    const Bytes fmt18 = chunk("fmt ", join({format(2, 11025, 8), {0, 0}}));
    // The 17-byte body is padded to 18 on disk while its size field says 17, so the reader must
    // step over the pad byte to find the LIST and data chunks. Under tag 1, the expected cbSize is
    // still 0.
    const Bytes fmt17 = chunk("fmt ", join({format(2, 11025, 8), {7}}));
    const Bytes data = chunk("data", someData);
    for (const Bytes& file : {riffForm("WAVE", join({fmt18, data})),
                              riffForm("WAVE", join({fmt17, chunk("LIST", {'I', 'N', 'F', 'O'}), data})),
                              riffForm("WAVE", join({data, fmt18}))}) {
        Loaded loaded(writeCase("good", file));
        ASSERT_EQ(loaded.code, 0);
        EXPECT_EQ(loaded.format->wFormatTag, 1);
        EXPECT_EQ(loaded.format->nChannels, 2);
        EXPECT_EQ(loaded.format->nSamplesPerSec, 11025u);
        // Derived by format as rate times block alignment: 11025 × (2 × 8 / 8) = 22050.
        EXPECT_EQ(loaded.format->nAvgBytesPerSec, 22050u);
        EXPECT_EQ(loaded.format->nBlockAlign, 2);
        EXPECT_EQ(loaded.format->wBitsPerSample, 8);
        EXPECT_EQ(loaded.format->cbSize, 0);
        EXPECT_EQ(loaded.bytes(), someData);
    }
}

TEST(WaveFile, CopiesTheExtraBytesOfAnotherFormatTag) {
    // Tag 2, then the count word {4, 0}, which is 4 little-endian, then four extra bytes: a fmt
    // body of 16 + 2 + 4 = 22 bytes.
    const Bytes fmt = chunk("fmt ", join({format(1, 22050, 4, 2), {4, 0}, {0xA, 0xB, 0xC, 0xD}}));
    Loaded loaded(writeCase("extra", riffForm("WAVE", join({fmt, chunk("data", someData)}))));
    ASSERT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.format->wFormatTag, 2);
    EXPECT_EQ(loaded.format->cbSize, 4);
    EXPECT_EQ(loaded.extra(), (Bytes{0xA, 0xB, 0xC, 0xD}));
    EXPECT_EQ(loaded.bytes(), someData);
}

TEST(WaveFile, ReadsDataLargerThanTheIoBuffer) {
    // 30000 mono 16-bit samples make a data chunk of 60000 bytes.
    const auto samples = riff::sine(30000, 440, 22050, 12000);
    Loaded loaded(writeCase("large", riff::wave16(samples)));
    ASSERT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.bytes(), riff::samples16(samples));
}

TEST(WaveFile, RefusesBrokenFilesWithTheirCode) {
    const Bytes data = chunk("data", someData);
    // The expected codes are the loader's own results, one per case. Each chunk that lies uses a
    // declared size that differs from its body: 14 is below the 16 fixed fields, 120 exceeds a
    // 20-byte body whose count word asks for 100 extra bytes, and 1000 exceeds the 10 bytes
    // present. riffForm keeps the outer RIFF size true.
    const FailingCase cases[] = {
        {"empty", {}, 3},
        {"header_cut", Bytes{'R', 'I', 'F', 'F', 4, 0}, 3},
        {"not_riff", join({riff::id("RIFX"), Bytes{4, 0, 0, 0}, riff::id("WAVE")}), 4},
        {"other_form", riffForm("AVI ", join({fmt16(), data})), 4},
        {"no_fmt", riffForm("WAVE", data), 3},
        {"fmt_short", riffForm("WAVE", join({chunk("fmt ", Bytes(14, 0)), data})), 4},
        {"fmt_cut", riffForm("WAVE", Bytes{'f', 'm', 't', ' ', 16, 0, 0, 0, 1, 0, 1, 0}), 5},
        {"extra_count_cut", riffForm("WAVE", chunk("fmt ", format(1, 22050, 4, 2))), 5},
        {"extra_cut", riffForm("WAVE", chunk("fmt ", join({format(1, 22050, 4, 2), {100, 0, 1, 2}}), 120)), 4},
        {"fmt_beyond_reach", riffForm("WAVE", chunk("fmt ", format(1, 22050, 16), 0xFFFFFFF0)), 2},
        {"fmt_beyond_file", riffForm("WAVE", join({chunk("fmt ", format(1, 22050, 16), 0x10000000), data})), 3},
        {"no_data", riffForm("WAVE", fmt16()), 3},
        {"data_empty", riffForm("WAVE", join({fmt16(), chunk("data", {})})), 6},
        {"data_cut", riffForm("WAVE", join({fmt16(), chunk("data", someData, 1000)})), 10},
        // A few bytes that declare 4 GB of data: refused before anything is taken for them.
        {"data_huge", riffForm("WAVE", join({fmt16(), chunk("data", someData, 0xFFFFFFF0)})), 11},
    };
    // SCOPED_TRACE puts the case name into any failure message. Every refusal must also leave size
    // at 0 and both pointers null.
    for (const FailingCase& c : cases) {
        SCOPED_TRACE(c.name);
        Loaded loaded(writeCase(c.name, c.file));
        EXPECT_EQ(loaded.code, c.code);
        EXPECT_EQ(loaded.format, nullptr);
        EXPECT_EQ(loaded.data, nullptr);
        EXPECT_EQ(loaded.size, 0u);
    }
}

// A sound file as large as a game sound may be loads; two bytes more of real samples are refused
// with a reason that says so, before the samples are read.
TEST(WaveFile, RefusesDataLargerThanAGameSoundCanBe) {
    // mkdtemp overwrites the XXXXXX in place, so pattern then holds the created folder's path. The
    // large files are written there and removed after the loop.
    char pattern[] = "/tmp/pyrelle-wave-XXXXXX";
    ASSERT_NE(mkdtemp(pattern), nullptr);
    const std::filesystem::path folder(pattern);
    const struct {
        UINT dataBytes;
        int code;
    } cases[] = {{maxWaveDataBytes, waveOk}, {maxWaveDataBytes + 2, waveTooLarge}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.dataBytes);
        // Both cases use the same path; writeFile truncates it. Each Loaded is destroyed at the
        // end of its pass, so its buffer is freed before the next file is written.
        const std::string path = (folder / "big.wav").string();
        riff::writeFile(path,
                        riffForm("WAVE", join({fmt16(), chunk("data", Bytes(c.dataBytes, 0x40))})));
        Loaded loaded(path);
        EXPECT_EQ(loaded.code, c.code);
        EXPECT_EQ(loaded.size, c.code == waveOk ? c.dataBytes : 0u);
        EXPECT_EQ(loaded.data == nullptr, c.code != waveOk);
    }
    std::filesystem::remove_all(folder);
    EXPECT_EQ(waveFileReason(waveTooLarge),
              "its data is larger than 16777216 bytes, more than a game sound can be");
}

TEST(WaveFile, OpenOfAMissingFileHandsOutNothing) {
    // Both pointers start at a non-null value, so the checks after the call prove that
    // openWaveFile itself nulls them on failure.
    HMMIO file = reinterpret_cast<HMMIO>(1);
    WAVEFORMATEX* block = reinterpret_cast<WAVEFORMATEX*>(1);
    MMCKINFO riffChunk{};
    EXPECT_EQ(openWaveFile("no_such_file.wav", &file, &block, &riffChunk), 1);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(block, nullptr);
    Loaded loaded("no_such_file.wav");
    EXPECT_EQ(loaded.code, 1);
}

TEST(WaveFile, OpenThenSeekAndReadInPieces) {
    const std::string path = writeCase("pieces", riffForm("WAVE", join({chunk("data", someData), fmt16()})));
    HMMIO file = nullptr;
    WAVEFORMATEX* block = nullptr;
    MMCKINFO riffChunk{};
    ASSERT_EQ(openWaveFile(path.c_str(), &file, &block, &riffChunk), 0);
    MMCKINFO dataChunk{};
    // seekWaveData fills dataChunk. Its cksize then counts the data bytes not yet read.
    ASSERT_EQ(seekWaveData(&file, &dataChunk, &riffChunk), 0);
    BYTE first[4];
    BYTE rest[20];
    UINT got = 0;
    ASSERT_EQ(readWaveData(file, 4, first, &dataChunk, &got), 0);
    EXPECT_EQ(got, 4u);
    // Each read lowers cksize by what it handed out: 10 − 4 = 6.
    EXPECT_EQ(dataChunk.cksize, 6u);
    // Asking for more than is left hands out what is left.
    ASSERT_EQ(readWaveData(file, 20, rest, &dataChunk, &got), 0);
    // 20 bytes were asked for but 6 were left, so only the first 6 bytes of rest are written and
    // compared.
    EXPECT_EQ(got, 6u);
    EXPECT_EQ(Bytes(first, first + 4), Bytes(someData.begin(), someData.begin() + 4));
    EXPECT_EQ(Bytes(rest, rest + 6), Bytes(someData.begin() + 4, someData.end()));
    // closeWaveFile nulls both the handle and the block through their addresses.
    EXPECT_EQ(closeWaveFile(&file, &block), 0);
    EXPECT_EQ(file, nullptr);
    EXPECT_EQ(block, nullptr);
}

// Files written by sox, compared with sox's own raw rendering of the same samples.
TEST(WaveFile, ReadsFilesMadeBySox) {
    struct Format {
        int rate, bits, channels;
    };
    for (const Format f : {Format{11025, 8, 1}, Format{22050, 16, 1}, Format{44100, 16, 2},
                           Format{22050, 8, 2}}) {
        const std::string name = "sox_" + std::to_string(f.rate) + "_" + std::to_string(f.bits) +
                                 "_" + std::to_string(f.channels);
        SCOPED_TRACE(name);
        // sox first writes the WAV and then renders it as headerless raw samples. Because of &&,
        // the second command runs only if the first succeeds, and std::system returns 0 only when
        // both do.
        const std::string make = "sox -q -n -r " + std::to_string(f.rate) + " -b " +
                                 std::to_string(f.bits) + " -c " + std::to_string(f.channels) +
                                 " " + name + ".wav synth 0.1 sine 440 && sox -q " + name +
                                 ".wav -t raw " + name + ".raw";
        ASSERT_EQ(std::system(make.c_str()), 0);
        std::ifstream rawFile(name + ".raw", std::ios::binary);
        const Bytes raw{std::istreambuf_iterator<char>(rawFile), std::istreambuf_iterator<char>()};

        Loaded loaded(name + ".wav");
        ASSERT_EQ(loaded.code, 0);
        EXPECT_EQ(loaded.format->wFormatTag, 1);
        EXPECT_EQ(loaded.format->nSamplesPerSec, static_cast<DWORD>(f.rate));
        EXPECT_EQ(loaded.format->wBitsPerSample, f.bits);
        EXPECT_EQ(loaded.format->nChannels, f.channels);
        // sox rounds 0.1 s to whole frames, halves up.
        EXPECT_EQ(loaded.size, static_cast<UINT>((f.rate + 5) / 10 * f.channels * f.bits / 8));
        EXPECT_EQ(loaded.bytes(), raw);
    }
}

// sox writes 24-bit sound with the extensible format tag and 22 extra bytes.
TEST(WaveFile, ReadsAnExtensibleFileMadeBySox) {
    ASSERT_EQ(std::system("sox -q -n -r 22050 -b 24 -c 2 sox_24.wav synth 0.05 sine 440"), 0);
    Loaded loaded("sox_24.wav");
    ASSERT_EQ(loaded.code, 0);
    EXPECT_EQ(loaded.format->wFormatTag, 0xFFFE);
    EXPECT_EQ(loaded.format->cbSize, 22);
    // 0.05 s at 22050 Hz is 1102.5 frames, rounded to 1103. Each frame holds two channels of three
    // bytes, 6 bytes.
    EXPECT_EQ(loaded.size, 1103u * 6);
}
