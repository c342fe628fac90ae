// The game-like frame and a field of sprites come out pixel for pixel as they always have: the
// pixels' hash is the one recorded from the plain one-pixel-at-a-time drawing, so that a faster
// way of drawing any of their spans cannot change a pixel unnoticed. The scenes are drawn from the
// game's images as assets/ makes them; a change there changes these hashes too.
#include <gtest/gtest.h>

#include <cstdlib>

#include "device_canvas.h"
#include "platform/win32/win32_sdl.h"

namespace {

// FNV-1a over the pixels' bytes, little-endian.
std::uint64_t hashOf(const std::vector<std::uint32_t>& pixels) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    for (std::uint32_t pixel : pixels) {
        for (int shift = 0; shift < 32; shift += 8) {
            hash = (hash ^ ((pixel >> shift) & 0xFF)) * 0x100000001B3ull;
        }
    }
    return hash;
}

struct Case {
    const char* name;
    scene::Layout layout;
    std::uint64_t hash;
};

TEST(FramePixels, ScenesComeOutAsRecorded) {
    ASSERT_TRUE(win32AcquireVideo()) << SDL_GetError();
    setenv("PYRELLE_DRAW_THREADS", "1", 1);
    const Case cases[] = {
        {"game frame 800 x 600", scene::gameFrame(800, 600), 0xd5cae3696500c123ull},
        {"game frame 333 x 257", scene::gameFrame(333, 257), 0x08987cb2007ed186ull},
        {"game frame 1280 x 720", scene::gameFrame(1280, 720), 0x1295d308c4c74c8aull},
        {"300 sprites", scene::spriteField(800, 600, 300), 0x1f5e8516891295f2ull},
    };
    for (const Case& c : cases) {
        DeviceCanvas canvas;
        ASSERT_TRUE(canvas.open(c.layout)) << c.name;
        scene::draw(c.layout, canvas);
        const std::vector<std::uint32_t> pixels = canvas.backBuffer();
        ASSERT_EQ(pixels.size(), std::size_t(c.layout.width) * c.layout.height) << c.name;
        EXPECT_EQ(hashOf(pixels), c.hash) << c.name << std::hex << ": 0x" << hashOf(pixels);
    }
    unsetenv("PYRELLE_DRAW_THREADS");
}

}  // namespace
