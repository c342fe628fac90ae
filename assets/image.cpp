/*
 * Implements Image's pixel operations on its row-major pixel vector: a left-right flip, colour
 * bleeding into transparent pixels, and upscaled drawing with alpha blending.
 */
#include "image.h"

#include <deque>
#include <utility>

namespace assets {

Image Image::mirrored() const {
    Image out(w, h);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) out.at(w - 1 - x, y) = at(x, y);
    return out;
}

void Image::bleedColourIntoTransparent() {
    // Breadth-first search from every pixel with some alpha: each transparent pixel takes the
    // colour of the first seeded neighbour that reaches it.
    std::vector<bool> done(px.size(), false);
    std::deque<std::pair<int, int>> queue;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (at(x, y).a != 0) {
                done[static_cast<std::size_t>(y) * w + x] = true;
                queue.emplace_back(x, y);
            }
    // A fully transparent image has no seed, so it is left unchanged.
    if (queue.empty()) return;
    const int dx[4] = {1, -1, 0, 0};
    const int dy[4] = {0, 0, 1, -1};
    while (!queue.empty()) {
        const auto [x, y] = queue.front();
        queue.pop_front();
        for (int i = 0; i < 4; ++i) {
            const int nx = x + dx[i];
            const int ny = y + dy[i];
            if (nx < 0 || ny < 0 || nx >= w || ny >= h) continue;
            const std::size_t n = static_cast<std::size_t>(ny) * w + nx;
            if (done[n]) continue;
            // A pixel is marked when it is queued, not when it is popped, so each transparent
            // pixel is written exactly once, by the first neighbour dequeued next to it.
            done[n] = true;
            // The source may itself be a pixel filled earlier in the search; that is how colour
            // travels more than one step from the sprite.
            const Rgba8 source = at(x, y);
            px[n] = Rgba8{source.r, source.g, source.b, 0};
            queue.emplace_back(nx, ny);
        }
    }
}

void Image::drawScaled(const Image& src, int x0, int y0, int factor) {
    for (int y = 0; y < src.height() * factor; ++y) {
        const int ty = y0 + y;
        if (ty < 0 || ty >= h) continue;
        for (int x = 0; x < src.width() * factor; ++x) {
            const int tx = x0 + x;
            if (tx < 0 || tx >= w) continue;
            // Integer division by factor repeats each source pixel factor times in both
            // directions, giving nearest-neighbour scaling.
            const Rgba8 s = src.at(x / factor, y / factor);
            Rgba8& d = at(tx, ty);
            const int a = s.a;
            // The + 127 rounds the blend. For example, with a = 128, over 255 and under 0, (32640
            // + 127) / 255 gives 128.
            auto mix = [a](int over, int under) { return static_cast<std::uint8_t>((over * a + under * (255 - a) + 127) / 255); };
            d = Rgba8{mix(s.r, d.r), mix(s.g, d.g), mix(s.b, d.b), static_cast<std::uint8_t>(a + d.a * (255 - a) / 255)};
        }
    }
}

}  // namespace assets
