/*
 * Paints the fourteen tile images procedurally. Each image has a per-pixel painter returning a
 * Colour from fixed seeds; top images are wrapped by withBorder and side images by withCourses,
 * and paintTile samples the result at every pixel into opaque 8-bit RGBA. tileImages stores each
 * image at its TileImage index.
 */
#include <cmath>
#include <functional>

#include "art.h"
#include "canvas.h"
#include "det_math.h"
#include "random.h"
#include "tile_set.h"

namespace assets {

namespace {

// The painters hard-code positions derived from this (32, 16, 31.5, 6 and 57), so changing it
// means changing them too.
constexpr int size = 64;
// Sixteen rows per unit gives four height units in a 64-row side image.
constexpr int unitRows = 16;  // one height unit of a side image

using PixelPainter = std::function<Colour(int x, int y)>;

Image paintTile(const PixelPainter& painter) {
    Image image(size, size);
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour c = painter(x, y);
            // Clamped to [0, 1], then rounded: 0.5 gives 127.5 + 0.5, so 128.
            auto byte = [](double v) { return static_cast<std::uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); };
            image.at(x, y) = Rgba8{byte(c.r), byte(c.g), byte(c.b), 255};
        }
    return image;
}

// Noise that wraps around the tile, so that neighbouring copies meet without a seam.
double tileNoise(std::uint32_t seed, int x, int y, double cells, int octaves = 3) {
    // Maps 0 to 64 pixels onto 0 to `cells` noise cells, e.g. cells 8 puts x = 8 at 1.0.
    return fractalNoise(seed, x * cells / size, y * cells / size, octaves, static_cast<int>(cells));
}

// Top images: one even, darker frame all round. The texture wraps and is filtered linearly, so
// each edge blends with the opposite one; a frame of one colour makes every seam the same.
PixelPainter withBorder(PixelPainter inner, double darken = 0.7) {
    // Averages the inner painter over all 4096 pixels, so every inner pixel is painted twice per
    // image: once here and once in paintTile.
    Colour sum{0.0, 0.0, 0.0, 1.0};
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            const Colour c = inner(x, y);
            sum = {sum.r + c.r, sum.g + c.g, sum.b + c.b, 1.0};
        }
    // Dividing the sum by 4096 makes it the mean colour, darkened by `darken`; e.g. a mean grey of
    // 0.5 with 0.7 gives 0.35.
    const Colour frame = scaled(sum, darken / (size * size));
    return [inner, frame](int x, int y) {
        // Only the outermost one-pixel ring is replaced.
        const bool edge = x == 0 || y == 0 || x == size - 1 || y == size - 1;
        return edge ? frame : inner(x, y);
    };
}

// Side images: a course line at the top of every height unit, and dark corner columns.
PixelPainter withCourses(PixelPainter inner) {
    return [inner](int x, int y) {
        Colour c = inner(x, y);
        // Rows 0, 16, 32 and 48 are darkened and the row below each is brightened, giving a groove
        // with a highlight.
        if (y % unitRows == 0) c = scaled(c, 0.62);
        if (y % unitRows == 1) c = scaled(c, 1.12);
        // Applied last, so where a corner column crosses a course line both factors multiply.
        if (x == 0 || x == size - 1) c = scaled(c, 0.6);
        return c;
    };
}

Colour grassAt(int x, int y) {
    const double n = tileNoise(1, x, y, 8.0);
    // A per-pixel lattice value picks scattered light blades above 0.93 and dark ones below 0.05.
    const double blades = latticeValue(2, x, y);
    Colour c = mix(rgb(62, 128, 44), rgb(104, 170, 62), n);
    if (blades > 0.93) c = rgb(140, 196, 84);
    if (blades < 0.05) c = rgb(46, 100, 36);
    return c;
}

Colour earthAt(int x, int y) {
    const double n = tileNoise(3, x, y, 8.0);
    Colour c = mix(rgb(110, 72, 42), rgb(146, 100, 60), n);
    // Dividing by 3 makes each pebble a 3 × 3 pixel block.
    if (latticeValue(4, x / 3, y / 3) > 0.94) c = rgb(168, 150, 128);  // pebbles
    return c;
}

Colour stoneSlabAt(int x, int y) {
    const double n = tileNoise(5, x, y, 16.0, 2);
    Colour c = mix(rgb(128, 128, 132), rgb(166, 164, 160), n);
    // Four slabs with grout between them.
    const int gx = x % 32;
    const int gy = y % 32;
    if (gx == 0 || gy == 0) c = rgb(92, 90, 92);
    if (gx == 1 || gy == 1) c = scaled(c, 1.1);
    return c;
}

Colour stoneBrickAt(int x, int y) {
    const int course = y / 8;
    // Odd courses are shifted by 8 pixels so vertical joints alternate, e.g. x = 10 on course 1
    // gives bx = 2.
    const int shift = course % 2 == 0 ? 0 : 8;
    const int bx = (x + shift) % 16;
    const int by = y % 8;
    const double n = tileNoise(6, x, y, 16.0, 2);
    // One lattice value per brick gives each brick its own tone.
    const double tone = latticeValue(7, (x + shift) / 16, course);
    Colour c = mix(rgb(120, 118, 122), rgb(156, 152, 150), 0.5 * n + 0.5 * tone);
    // bx 0 is the vertical joint and by 7 the bed joint at the foot of each 8-row course.
    if (bx == 0 || by == 7) c = rgb(78, 76, 80);
    if (by == 0) c = scaled(c, 1.12);
    return c;
}

Colour sandAt(int x, int y) {
    const double n = tileNoise(8, x, y, 8.0);
    // Diagonal ripples whose phase is bent by the noise.
    const double ripple = dsin((x + y) * 0.45 + n * 5.0);
    Colour c = mix(rgb(214, 186, 124), rgb(236, 214, 156), 0.5 + 0.35 * ripple);
    if (latticeValue(9, x, y) > 0.96) c = rgb(180, 150, 96);
    return c;
}

Colour sandstoneAt(int x, int y) {
    const double n = tileNoise(10, x, y, 8.0);
    const double strata = dsin(y * 0.9 + n * 3.0);
    return mix(rgb(176, 124, 74), rgb(212, 160, 102), 0.5 + 0.4 * strata);
}

Colour metalTopAt(int x, int y) {
    const double n = tileNoise(11, x, y, 4.0, 2);
    Colour c = mix(rgb(118, 124, 134), rgb(146, 152, 160), n);
    // Raised diamond tread.
    const int u = (x + y) % 8;
    // Adding 64 keeps x - y non-negative, since % of a negative number is negative in C++; x = 0,
    // y = 5 gives 59 % 8 = 3.
    const int v = (x - y + 64) % 8;
    // Diagonals of opposite direction alternate every four columns, forming the tread.
    if ((u == 0 && (x / 4) % 2 == 0) || (v == 0 && (x / 4) % 2 == 1)) c = rgb(184, 190, 198);
    // Rivets near the corners.
    for (int cx : {6, 57})
        for (int cy : {6, 57}) {
            const int dx = x - cx, dy = y - cy;
            // Radius-2 rivets at (6, 6), (6, 57), (57, 6) and (57, 57); the upper-left half is
            // lit, the rest shaded.
            if (dx * dx + dy * dy <= 4) c = dx + dy < 0 ? rgb(210, 214, 220) : rgb(80, 84, 92);
        }
    return c;
}

Colour metalSideAt(int x, int y) {
    const double n = tileNoise(12, x, y, 4.0, 2);
    Colour c = mix(rgb(96, 102, 112), rgb(124, 130, 140), n);
    // Seams at x = 31 and 63 are dark, with a light edge at x = 0 and 32.
    if (x % 32 == 31) c = rgb(64, 68, 76);  // panel seam
    if (x % 32 == 0) c = rgb(150, 156, 166);
    const int ry = y % unitRows;
    // Row 4 of each height unit, at x = 8, 24, 40 and 56.
    if (ry == 4 && (x % 16 == 8)) c = rgb(190, 196, 204);  // rivets
    return c;
}

Colour spawnPadAt(int x, int y) {
    // A centre of 31.5 lies between the two middle pixels, so the rings are symmetric across the
    // 64 pixels.
    const double dx = x - 31.5, dy = y - 31.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    Colour c = mix(rgb(46, 64, 96), rgb(62, 84, 120), tileNoise(13, x, y, 8.0, 2));
    // Later tests overwrite earlier ones: glow ring 20 to 24.5, then the core disc within 8, then
    // a dark ring from 8 to 9.5.
    if (d > 20.0 && d < 24.5) c = mix(rgb(90, 220, 255), rgb(200, 250, 255), smoothstep(24.5, 22.0, d));
    if (d < 8.0) c = rgb(120, 230, 255);
    if (d >= 8.0 && d < 9.5) c = rgb(30, 44, 70);
    // Four chevrons pointing in.
    const double ax = std::abs(dx), ay = std::abs(dy);
    // Bars 6 pixels wide, between 12 and 18 from the centre on each axis, drawn over the rings.
    if (ax < 3.0 && ay > 12.0 && ay < 18.0) c = rgb(255, 220, 90);
    if (ay < 3.0 && ax > 12.0 && ax < 18.0) c = rgb(255, 220, 90);
    return c;
}

Colour itemPadAt(int x, int y) {
    const double dx = x - 31.5, dy = y - 31.5;
    const double d = std::sqrt(dx * dx + dy * dy);
    Colour c = mix(rgb(150, 112, 60), rgb(186, 144, 80), tileNoise(14, x, y, 8.0, 2));
    if (d > 18.0 && d < 22.0) c = rgb(246, 206, 96);
    if (d >= 22.0 && d < 23.5) c = rgb(110, 74, 36);
    const double a = datan2(dy, dx);
    // cos(8a) > 0.6 gives eight spokes within the ring from 10 to 14.
    if (d > 10.0 && d < 14.0 && dcos(a * 8.0) > 0.6) c = rgb(240, 220, 150);
    return c;
}

Colour snowAt(int x, int y) {
    const double n = tileNoise(15, x, y, 8.0);
    Colour c = mix(rgb(214, 226, 240), rgb(246, 250, 255), n);
    if (latticeValue(16, x, y) > 0.97) c = rgb(255, 255, 255);
    return c;
}

Colour iceAt(int x, int y) {
    const double n = tileNoise(17, x, y, 4.0);
    Colour c = mix(rgb(150, 206, 232), rgb(196, 232, 248), n);
    // Cracks where a ridged noise comes close to its middle.
    const double ridge = std::abs(tileNoise(18, x, y, 4.0, 2) - 0.5);
    // Cracks are thin lines where the second noise comes within 0.025 of its middle.
    if (ridge < 0.025) c = rgb(236, 248, 255);
    // Gloss streaks.
    if ((x - y + 64) % 64 < 3 && ((x + y) / 8) % 3 == 0) c = mix(c, grey(1.0), 0.6);
    return c;
}

Colour woodDeckAt(int x, int y) {
    // Four planks of 16 rows; each plank's seed, 19 + plank, gives it its own grain, and y * 8
    // makes the noise change faster down the plank than along it.
    const int plank = y / 16;
    const double grain = tileNoise(19 + plank, x, y * 8, 8.0);
    Colour c = mix(rgb(132, 86, 46), rgb(172, 120, 70), 0.4 * grain + 0.6 * latticeValue(20, plank, 0));
    if (y % 16 == 15) c = rgb(78, 48, 26);
    if (y % 16 == 0) c = scaled(c, 1.1);
    // Nails at columns 6 and 57, on rows 4 and 11 of each plank.
    if ((x == 6 || x == 57) && (y % 16 == 4 || y % 16 == 11)) c = rgb(60, 60, 64);  // nails
    return c;
}

Colour woodSideAt(int x, int y) {
    const int board = y / 8;
    // Eight boards of 8 rows, each with its own grain seed and tone.
    const double grain = tileNoise(21 + board, x, y * 8, 8.0);
    Colour c = mix(rgb(112, 70, 36), rgb(150, 102, 58), 0.5 * grain + 0.5 * latticeValue(22, board, 1));
    if (y % 8 == 7) c = rgb(70, 42, 22);
    return c;
}

}  // namespace

std::vector<Image> tileImages() {
    // Sized by tileImageCount and filled by enum index, so the order matches TileImage. The metal
    // tops and pads take a darker frame (0.6), and snow and ice lighter ones.
    std::vector<Image> tiles(tileImageCount);
    tiles[grassTop] = paintTile(withBorder(grassAt));
    tiles[earthSide] = paintTile(withCourses(earthAt));
    tiles[stoneSlabTop] = paintTile(withBorder(stoneSlabAt));
    tiles[stoneBrickSide] = paintTile(withCourses(stoneBrickAt));
    tiles[sandTop] = paintTile(withBorder(sandAt));
    tiles[sandstoneSide] = paintTile(withCourses(sandstoneAt));
    tiles[metalTop] = paintTile(withBorder(metalTopAt, 0.6));
    tiles[metalSide] = paintTile(withCourses(metalSideAt));
    tiles[spawnPadTop] = paintTile(withBorder(spawnPadAt, 0.6));
    tiles[itemPadTop] = paintTile(withBorder(itemPadAt, 0.6));
    tiles[snowTop] = paintTile(withBorder(snowAt, 0.85));
    tiles[iceTop] = paintTile(withBorder(iceAt, 0.8));
    tiles[woodDeckTop] = paintTile(withBorder(woodDeckAt));
    tiles[woodSide] = paintTile(withCourses(woodSideAt));
    return tiles;
}

}  // namespace assets
