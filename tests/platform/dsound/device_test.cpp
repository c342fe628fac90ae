// The DirectSound object through COM, and its real SDL audio device pulling the mix.
#include <chrono>
#include <thread>

#include "dsound_fixture.h"
#include "platform/dsound/msacm.h"
#include "tests/support/riff.h"

namespace {

// Returns null on any failing HRESULT, so callers check the result with ASSERT_NE. The calling
// thread must already have called CoInitialize, as the first test shows.
IDirectSound* createDirectSound() {
    void* object = nullptr;
    if (FAILED(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound, &object))) {
        return nullptr;
    }
    return static_cast<IDirectSound*>(object);
}

}  // namespace

TEST(DirectSoundCom, CreatesOnlyDirectSoundOnAnInitialisedThread) {
    // Starts non-null so that the next check proves the failing call clears the out pointer.
    void* object = reinterpret_cast<void*>(1);
    EXPECT_EQ(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound, &object),
              CO_E_NOTINITIALIZED);
    EXPECT_EQ(object, nullptr);

    EXPECT_EQ(CoInitialize(nullptr), S_OK);
    // A second CoInitialize on the same thread gives S_FALSE but still counts, which is why the
    // test ends with two CoUninitialize calls.
    EXPECT_EQ(CoInitialize(nullptr), S_FALSE);
    // An interface id passed where a class id belongs names no registered class.
    EXPECT_EQ(CoCreateInstance(IID_IDirectSound, nullptr, CLSCTX_INPROC_SERVER, IID_IDirectSound, &object),
              REGDB_E_CLASSNOTREG);
    // The DirectSound class, asked for an interface named by its own class id, has no such
    // interface.
    EXPECT_EQ(CoCreateInstance(CLSID_DirectSound, nullptr, CLSCTX_INPROC_SERVER, CLSID_DirectSound, &object),
              E_NOINTERFACE);
    IDirectSound* directSound = createDirectSound();
    ASSERT_NE(directSound, nullptr);

    // Nothing works before Initialize; Initialize works once.
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    description.dwFlags = DSBCAPS_PRIMARYBUFFER;
    IDirectSoundBuffer* buffer = nullptr;
    EXPECT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_UNINITIALIZED);
    ASSERT_EQ(directSound->Initialize(nullptr), DS_OK);
    EXPECT_EQ(directSound->Initialize(nullptr), DSERR_ALREADYINITIALIZED);
    // A cooperative level first; the primary format needs the priority level.
    EXPECT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), DSERR_PRIOLEVELNEEDED);
    testwindow::Window window;
    ASSERT_EQ(directSound->SetCooperativeLevel(window.hwnd, DSSCL_NORMAL), DS_OK);
    // Under DSSCL_NORMAL the primary buffer can be created, but its format cannot be set until the
    // level is raised to priority.
    ASSERT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    const WAVEFORMATEX format = waveFormat(2, 22050, 16);
    EXPECT_EQ(buffer->SetFormat(&format), DSERR_PRIOLEVELNEEDED);
    ASSERT_EQ(directSound->SetCooperativeLevel(window.hwnd, DSSCL_PRIORITY), DS_OK);
    EXPECT_EQ(buffer->SetFormat(&format), DS_OK);
    // Each Release returns the remaining reference count, so a zero shows the test held the last
    // reference to the buffer and then to the object.
    EXPECT_EQ(buffer->Release(), 0u);
    EXPECT_EQ(directSound->Release(), 0u);
    CoUninitialize();
    CoUninitialize();
}

TEST(DirectSoundCom, TheLargestFormatRecordIsAWaveFormat) {
    DWORD size = 0;
    EXPECT_EQ(acmMetrics(nullptr, ACM_METRIC_MAX_SIZE_FORMAT, &size), MMSYSERR_NOERROR);
    EXPECT_EQ(size, sizeof(WAVEFORMATEX));
    EXPECT_EQ(acmMetrics(nullptr, 1, &size), MMSYSERR_NOTSUPPORTED);
}

// The device of the default (dummy) driver pulls the mix by itself: a one-shot sound ends.
TEST(DirectSoundDevice, PlaysThroughTheSdlAudioDevice) {
    CoInitialize(nullptr);
    testwindow::Window window;
    IDirectSound* directSound = createDirectSound();
    ASSERT_NE(directSound, nullptr);
    ASSERT_EQ(directSound->Initialize(nullptr), DS_OK);
    ASSERT_EQ(directSound->SetCooperativeLevel(window.hwnd, DSSCL_PRIORITY), DS_OK);
    DSBUFFERDESC description{};
    description.dwSize = sizeof description;
    WAVEFORMATEX format = waveFormat(1, 22050, 16);
    // 2205 frames of 16-bit mono take 4410 bytes, a tenth of a second at 22050 Hz, so the one-shot
    // ends well before the deadline.
    description.dwBufferBytes = 2205 * 2;
    description.lpwfxFormat = &format;
    IDirectSoundBuffer* buffer = nullptr;
    ASSERT_EQ(directSound->CreateSoundBuffer(&description, &buffer, nullptr), DS_OK);
    ASSERT_EQ(buffer->Play(0, 0, 0), DS_OK);
    DWORD status = DSBSTATUS_PLAYING;
    // The deadline turns a device that never pulls the mix into a failure instead of a hang.
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while ((status & DSBSTATUS_PLAYING) && std::chrono::steady_clock::now() < end) {
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
        buffer->GetStatus(&status);
    }
    // Zero means neither the playing nor the looping flag is set, so the device played the buffer
    // through to its end.
    EXPECT_EQ(status, 0u);
    buffer->Release();
    directSound->Release();
    CoUninitialize();
}
