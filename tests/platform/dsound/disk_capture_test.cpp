// The mix as it reaches a real SDL audio device: the disk driver writes the device's output to a
// file, where the played sound must appear sample for sample.
#include <chrono>
#include <fstream>
#include <iterator>
#include <thread>

#include "dsound_fixture.h"
#include "tests/support/riff.h"

TEST(DirectSoundDevice, TheDiskDriverCapturesTheMix) {
    const auto wave = riff::sine(2205, 441, 22050, 12000);
    {
        CoInitialize(nullptr);
        testwindow::Window window;
        void* object = nullptr;
        ASSERT_EQ(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound, &object), S_OK);
        auto* directSound = static_cast<IDirectSound*>(object);
        ASSERT_EQ(directSound->Initialize(nullptr), DS_OK);
        ASSERT_EQ(directSound->SetCooperativeLevel(window.hwnd, DSSCL_PRIORITY), DS_OK);
        WAVEFORMATEX format = waveFormat(1, 22050, 16);
        DSBUFFERDESC description{};
        description.dwSize = sizeof description;
        description.dwFlags = DSBCAPS_STATIC;
        description.dwBufferBytes = static_cast<DWORD>(wave.size() * 2);
        description.lpwfxFormat = &format;
        IDirectSoundBuffer* buffer = nullptr;
        ASSERT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
        LPVOID part = nullptr;
        DWORD bytes = 0;
        ASSERT_EQ(buffer->Lock(0, description.dwBufferBytes, &part, &bytes, nullptr, nullptr, 0), DS_OK);
        const riff::Bytes data = riff::samples16(wave);
        std::memcpy(part, data.data(), data.size());
        ASSERT_EQ(buffer->Unlock(part, bytes, nullptr, 0), DS_OK);
        ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
        DWORD status = DSBSTATUS_PLAYING;
        for (int i = 0; i < 500 && (status & DSBSTATUS_PLAYING); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(10));
            buffer->GetStatus(&status);
        }
        EXPECT_EQ(status, 0u);
        buffer->Release();
        directSound->Release();  // closes the device, which ends the file
        CoUninitialize();
    }
    std::ifstream file("capture.raw", std::ios::binary);
    const riff::Bytes raw{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    std::vector<std::int16_t> captured(raw.size() / 2);
    for (std::size_t i = 0; i < captured.size(); ++i) {
        captured[i] = static_cast<std::int16_t>(raw[2 * i] | raw[2 * i + 1] << 8);
    }
    // Silence until the sound starts at some frame; then the sine in both channels.
    std::size_t start = 0;
    while (start < captured.size() && captured[start] == 0 && captured[start + 1] == 0) start += 2;
    // The sine starts at 0: the first audible frame is its second one.
    ASSERT_GE(captured.size(), start + 2 * (wave.size() - 1));
    for (std::size_t i = 1; i < wave.size(); ++i) {
        ASSERT_EQ(captured[start + 2 * (i - 1)], wave[i]) << "frame " << i;
        ASSERT_EQ(captured[start + 2 * (i - 1) + 1], wave[i]) << "frame " << i;
    }
}
