// A DirectSound object on the default device whose output is detached, so that a test renders the
// mix into memory itself; primary format 22050 Hz, 16-bit stereo.
#pragma once

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "platform/dsound/dsound.h"
#include "platform/dsound/dsound_mix.h"
#include "tests/support/test_window.h"

using Samples = std::vector<std::int16_t>;

// A rising line of samples, step by step from -15000: every frame differs from its neighbours.
inline Samples ramp(int frames, int step = 30) {
    Samples out(frames);
    for (int i = 0; i < frames; ++i) out[i] = static_cast<std::int16_t>(i * step - 15000);
    return out;
}

// The left channel of interleaved stereo frames, count frames from first on.
inline Samples left(const Samples& mix, std::size_t first, std::size_t count) {
    Samples out;
    for (std::size_t i = first; i < first + count; ++i) out.push_back(mix[2 * i]);
    return out;
}

inline Samples part(const Samples& s, std::size_t first, std::size_t count) {
    return Samples(s.begin() + first, s.begin() + first + count);
}

inline WAVEFORMATEX waveFormat(int channels, int rate, int bits) {
    WAVEFORMATEX format{};
    format.wFormatTag = WAVE_FORMAT_PCM;
    format.nChannels = static_cast<WORD>(channels);
    format.nSamplesPerSec = static_cast<DWORD>(rate);
    format.wBitsPerSample = static_cast<WORD>(bits);
    format.nBlockAlign = static_cast<WORD>(channels * bits / 8);
    format.nAvgBytesPerSec = format.nSamplesPerSec * format.nBlockAlign;
    return format;
}

class DirectSoundTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_NE(window.hwnd, nullptr);
        CoInitialize(nullptr);
        void* object = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER,
                                   IID_IDirectSound, &object),
                  S_OK);
        directSound = static_cast<IDirectSound*>(object);
        ASSERT_EQ(directSound->Initialize(&GUID_NULL), DS_OK);
        ASSERT_TRUE(dsoundDetachOutput(directSound));
        ASSERT_EQ(directSound->SetCooperativeLevel(window.hwnd, DSSCL_PRIORITY), DS_OK);
        DSBUFFERDESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DSBCAPS_PRIMARYBUFFER;
        ASSERT_EQ(directSound->CreateSoundBuffer(&description, &primary, nullptr), DS_OK);
        const WAVEFORMATEX output = waveFormat(2, 22050, 16);
        ASSERT_EQ(primary->SetFormat(&output), DS_OK);
        ASSERT_EQ(primary->Play(0, 0, DSBPLAY_LOOPING), DS_OK);
    }

    void TearDown() override {
        for (IDirectSoundBuffer* buffer : buffers) buffer->Release();
        if (primary != nullptr) primary->Release();
        if (directSound != nullptr) directSound->Release();
        CoUninitialize();
    }

    // A static buffer of the format filled with the bytes (null when creating it fails).
    IDirectSoundBuffer* makeBuffer(const WAVEFORMATEX& format, const std::vector<std::uint8_t>& bytes) {
        DSBUFFERDESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DSBCAPS_STATIC | DSBCAPS_CTRLPAN | DSBCAPS_CTRLVOLUME;
        description.dwBufferBytes = static_cast<DWORD>(bytes.size());
        WAVEFORMATEX copy = format;
        description.lpwfxFormat = &copy;
        IDirectSoundBuffer* buffer = nullptr;
        if (FAILED(directSound->CreateSoundBuffer(&description, &buffer, nullptr))) return nullptr;
        buffers.push_back(buffer);
        LPVOID part1 = nullptr;
        DWORD bytes1 = 0;
        EXPECT_EQ(buffer->Lock(0, description.dwBufferBytes, &part1, &bytes1, nullptr, nullptr, 0), DS_OK);
        EXPECT_EQ(bytes1, bytes.size());
        std::memcpy(part1, bytes.data(), bytes.size());
        EXPECT_EQ(buffer->Unlock(part1, bytes1, nullptr, 0), DS_OK);
        return buffer;
    }

    // The next frames of the mix, interleaved left and right.
    Samples render(std::size_t frames) {
        Samples out(2 * frames);
        EXPECT_TRUE(dsoundRenderMix(directSound, out.data(), frames));
        return out;
    }

    testwindow::Window window;
    IDirectSound* directSound = nullptr;
    IDirectSoundBuffer* primary = nullptr;
    std::vector<IDirectSoundBuffer*> buffers;
};
