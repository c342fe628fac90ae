// The device draws in bands of rows on several threads: the game-like frame comes out the same,
// pixel for pixel, whatever the number of threads, as on one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <set>

#include "device_canvas.h"
#include "platform/win32/win32_sdl.h"

namespace {

std::vector<std::uint32_t> drawnWith(const char* threads, const scene::Layout& layout) {
    setenv("PYRELLE_DRAW_THREADS", threads, 1);
    DeviceCanvas canvas;
    if (!canvas.open(layout)) return {};
    // Twice: the second frame starts from the first one's Present.
    scene::draw(layout, canvas);
    canvas.device()->Present(nullptr, nullptr, nullptr, nullptr);
    scene::draw(layout, canvas);
    return canvas.backBuffer();
}

TEST(BandDrawing, TheGameFrameOnSeveralThreadsEqualsTheFrameOnOne) {
    ASSERT_TRUE(win32AcquireVideo()) << SDL_GetError();
    for (const auto& [width, height] : {std::pair{800, 600}, std::pair{333, 257}}) {
        SCOPED_TRACE(width);
        const scene::Layout layout = scene::gameFrame(width, height);
        const std::vector<std::uint32_t> one = drawnWith("1", layout);
        ASSERT_EQ(one.size(), std::size_t(width) * height);
        // A frame with something in it: tiles, figures, text.
        EXPECT_GT(std::set<std::uint32_t>(one.begin(), one.end()).size(), 1000u);
        for (const char* threads : {"2", "3", "8"}) {
            const std::vector<std::uint32_t> several = drawnWith(threads, layout);
            ASSERT_EQ(several.size(), one.size()) << threads;
            std::size_t differing = 0;
            for (std::size_t i = 0; i < one.size(); ++i) differing += one[i] != several[i];
            EXPECT_EQ(differing, 0u) << threads << " threads";
        }
    }
    unsetenv("PYRELLE_DRAW_THREADS");
}

}  // namespace
