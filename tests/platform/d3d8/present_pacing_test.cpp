// Present's pace: in full screen each Present waits for the display's next refresh, on a steady
// timeline of the display mode's period that starts again when a frame comes late; in a window it
// never waits. The device's clock is replaced by one that records the waits and whose time the
// test moves on, standing for the drawing between presents; one test paces on the real clock.
#include <gtest/gtest.h>

#include <chrono>
#include <vector>

#include "device_fixture.h"
#include "platform/d3d8/refresh_pacer.h"

namespace d3d8test {
namespace {

using namespace std::chrono_literals;
using Duration = RefreshClock::Duration;
using TimePoint = RefreshClock::TimePoint;

// Time moves only when the test moves it or a wait ends.
class RecordingClock final : public RefreshClock {
public:
    TimePoint now() override { return time; }
    void sleepUntil(TimePoint deadline) override {
        waits.push_back(deadline);
        if (deadline > time) time = deadline;
    }
    TimePoint time = TimePoint{} + 1000s;
    std::vector<TimePoint> waits;
};

TEST(RefreshPacer, WaitsForEachRefreshOnASteadyTimelineAndStartsAgainAfterALateFrame) {
    RecordingClock clock;
    RefreshPacer pacer(clock);
    pacer.waitForRefresh();
    EXPECT_TRUE(clock.waits.empty()) << "not pacing: immediate";

    pacer.pace(50);
    EXPECT_EQ(pacer.period(), Duration(20ms));
    // The first present starts the timeline; frames of 5 ms then wait for refreshes 20 ms apart,
    // whatever the wake-up's own delay (a wait that ends late does not shift the timeline).
    pacer.waitForRefresh();
    const TimePoint start = clock.time;
    for (int frame = 1; frame <= 4; ++frame) {
        clock.time += 5ms;
        pacer.waitForRefresh();
        ASSERT_EQ(clock.waits.size(), static_cast<std::size_t>(frame));
        EXPECT_EQ(clock.waits.back(), start + frame * 20ms);
        if (frame == 2) clock.time += 3ms;
    }
    // A frame of 45 ms misses its refresh: shown at once, and the next waits a period from it.
    const std::size_t before = clock.waits.size();
    clock.time += 45ms;
    const TimePoint late = clock.time;
    pacer.waitForRefresh();
    EXPECT_EQ(clock.waits.size(), before);
    clock.time += 1ms;
    pacer.waitForRefresh();
    ASSERT_EQ(clock.waits.size(), before + 1);
    EXPECT_EQ(clock.waits.back(), late + 20ms);

    // A rate the display does not give is 60 Hz; stopping makes presents immediate again.
    pacer.pace(0);
    EXPECT_EQ(pacer.period(), std::chrono::duration_cast<Duration>(1s) / 60);
    pacer.stop();
    clock.waits.clear();
    for (int frame = 0; frame < 3; ++frame) pacer.waitForRefresh();
    EXPECT_TRUE(clock.waits.empty());
}

D3DPRESENT_PARAMETERS fullScreenParameters(HWND window) {
    D3DPRESENT_PARAMETERS p = windowedParameters(window, 800, 600);
    p.BackBufferFormat = D3DFMT_A8R8G8B8;
    p.Windowed = FALSE;
    p.FullScreen_RefreshRateInHz = 60;
    p.FullScreen_PresentationInterval = D3DPRESENT_INTERVAL_ONE;
    return p;
}

// The display's refresh period as the adapter reports its mode (60 Hz where it gives none).
Duration refreshPeriod(IDirect3D8* direct3D) {
    D3DDISPLAYMODE mode{};
    EXPECT_EQ(direct3D->GetAdapterDisplayMode(D3DADAPTER_DEFAULT, &mode), S_OK);
    const int hz = mode.RefreshRate > 0 ? static_cast<int>(mode.RefreshRate) : 60;
    return std::chrono::duration_cast<Duration>(1s) / hz;
}

class PresentPacing : public DeviceFixture {
protected:
    void SetUp() override {
        previous_ = RefreshClock::use(&clock_);
        DeviceFixture::SetUp();
    }
    void TearDown() override {
        DeviceFixture::TearDown();
        RefreshClock::use(previous_);
    }

    // Presents frames that each take the time to draw; answers the waits they made.
    std::vector<TimePoint> presentFrames(int frames, Duration drawing) {
        clock_.waits.clear();
        for (int frame = 0; frame < frames; ++frame) {
            clock_.time += drawing;
            clearTo(0xFF102030);
            EXPECT_EQ(device_->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
        }
        return clock_.waits;
    }

    RecordingClock clock_;
    RefreshClock* previous_ = nullptr;
};

TEST_F(PresentPacing, FullScreenWaitsForEveryRefreshAndAWindowNeverWaits) {
    const Duration period = refreshPeriod(direct3D_);
    EXPECT_TRUE(presentFrames(5, 1ms).empty()) << "a window presents at once";

    D3DPRESENT_PARAMETERS full = fullScreenParameters(window_);
    ASSERT_EQ(device_->Reset(&full), S_OK);
    const std::vector<TimePoint> waits = presentFrames(6, 2ms);
    ASSERT_EQ(waits.size(), 5u) << "each present after the first waits";
    for (std::size_t i = 1; i < waits.size(); ++i) EXPECT_EQ(waits[i] - waits[i - 1], period);

    D3DPRESENT_PARAMETERS windowed = windowedParameters(window_, kWidth, kHeight);
    ASSERT_EQ(device_->Reset(&windowed), S_OK);
    EXPECT_TRUE(presentFrames(5, 1ms).empty()) << "back in a window, presents are at once again";
}

TEST_F(PresentPacing, ADeviceMadeForFullScreenPacesFromItsFirstPresent) {
    device_->Release();
    D3DPRESENT_PARAMETERS full = fullScreenParameters(window_);
    ASSERT_EQ(direct3D_->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window_,
                                      D3DCREATE_SOFTWARE_VERTEXPROCESSING, &full, &device_),
              S_OK);
    EXPECT_EQ(presentFrames(4, 1ms).size(), 3u);
}

// On the real clock: n presents in full screen span at least n - 1 refresh periods, which no
// slowness of the machine can break; the bound holds only if every present waited.
TEST(PresentPacingOnTheSteadyClock, PresentsInFullScreenAreNeverCloserThanTheRefresh) {
    HWND window = createTestWindow(160, 160);
    ASSERT_NE(window, nullptr);
    IDirect3D8* direct3D = Direct3DCreate8(D3D_SDK_VERSION);
    ASSERT_NE(direct3D, nullptr);
    D3DPRESENT_PARAMETERS full = fullScreenParameters(window);
    IDirect3DDevice8* device = nullptr;
    ASSERT_EQ(direct3D->CreateDevice(D3DADAPTER_DEFAULT, D3DDEVTYPE_HAL, window,
                                     D3DCREATE_SOFTWARE_VERTEXPROCESSING, &full, &device),
              S_OK);
    constexpr int presents = 10;
    const auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < presents; ++i) {
        device->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000u | static_cast<D3DCOLOR>(i), 0, 0);
        EXPECT_EQ(device->Present(nullptr, nullptr, nullptr, nullptr), S_OK);
    }
    EXPECT_GE(std::chrono::steady_clock::now() - start, (presents - 1) * refreshPeriod(direct3D));
    device->Release();
    direct3D->Release();
    DestroyWindow(window);
}

}  // namespace
}  // namespace d3d8test
