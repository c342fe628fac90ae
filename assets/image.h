// An 8-bit RGBA image with straight (not premultiplied) alpha, rows top to bottom.
#pragma once

#include <cstdint>
#include <vector>

namespace assets {

struct Rgba8 {
    std::uint8_t r = 0, g = 0, b = 0, a = 0;
};

class Image {
public:
    Image() = default;
    Image(int width, int height) : w(width), h(height), px(static_cast<std::size_t>(width) * height) {}

    int width() const { return w; }
    int height() const { return h; }
    Rgba8& at(int x, int y) { return px[static_cast<std::size_t>(y) * w + x]; }
    const Rgba8& at(int x, int y) const { return px[static_cast<std::size_t>(y) * w + x]; }

    // The image flipped left to right.
    Image mirrored() const;

    // Gives every fully transparent pixel the colour of the nearest pixel that is not, so that
    // linear filtering at the edges of a sprite blends towards its own colours, not black.
    void bleedColourIntoTransparent();

    // Copies src, scaled up by a whole factor, over this image at (x, y), blending by alpha.
    void drawScaled(const Image& src, int x, int y, int factor);

private:
    int w = 0, h = 0;
    std::vector<Rgba8> px;
};

}  // namespace assets
