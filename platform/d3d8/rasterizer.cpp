#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

#include "raster_coverage.h"
#include "raster_span.h"

namespace {

using raster::Coverage;
using raster::Sample;
using raster::Sampler;
using raster::Shade;
using raster::SpanCoords;

// Vertex positions are snapped to 1/256 pixel; coverage is then decided in exact integers, so two
// triangles that share an edge never both cover, nor both miss, a pixel on it.
constexpr std::int64_t kSubpixel = 256;
constexpr double kGuardBand = 1e6;
// Colour channels are stepped as 16.16 fixed point.
constexpr double kFixedOne = 65536.0;
constexpr double kTwoTo32 = 4294967296.0;
constexpr double kClampTexels = 16384.0;
constexpr double kClampLimit = 1073741824.0;
constexpr std::uint64_t kRoundingBias = 0x8000;

std::int64_t floorDiv(std::int64_t n, std::int64_t d, std::int64_t* remainder) {
    std::int64_t q = n / d;
    std::int64_t r = n % d;
    if (r < 0) {
        --q;
        r += d;
    }
    *remainder = r;
    return q;
}

std::int64_t floorDiv(std::int64_t n, std::int64_t d) {
    std::int64_t r;
    return floorDiv(n, d, &r);
}

std::int64_t ceilDiv(std::int64_t n, std::int64_t d) {
    return -floorDiv(-n, d);
}

// floor((n + k step) / d) for the rows k = 0, 1, ... of a triangle, kept exact with a quotient
// and a remainder (At) from the row where it starts.
class EdgeStepper {
public:
    struct At {
        std::int64_t q, r;
    };
    void setUp(std::int64_t n, std::int64_t step, std::int64_t d) {
        n_ = n;
        step_ = step;
        d_ = d;
        stepQ_ = floorDiv(step, d, &stepR_);
    }
    At startAt(std::int64_t k) const {
        At at;
        at.q = floorDiv(n_ + k * step_, d_, &at.r);
        return at;
    }
    void next(At& at) const {
        at.q += stepQ_;
        at.r += stepR_;
        if (at.r >= d_) {
            ++at.q;
            at.r -= d_;
        }
    }

private:
    std::int64_t n_ = 0, step_ = 0, d_ = 1, stepQ_ = 0, stepR_ = 0;
};

// A value interpolated linearly over the triangle: value(x, y) = at0 + gx (x - x0) + gy (y - y0).
struct Plane {
    double at0, gx, gy, x0, y0;
    double at(double x, double y) const { return at0 + gx * (x - x0) + gy * (y - y0); }
};

// A texture coordinate in texels, stepped in exact integers as 32.32 fixed point across the
// triangle and along each span. Each pixel's coordinate is rounded to 16 fractional bits before
// it picks its texel (the bias below). For WRAP it is kept modulo 2^32 texels, which is
// modulo every power-of-two side, so coordinates of any size step without overflow; for CLAMP it
// is held within kClampTexels.
//
// It starts from its value at a whole pixel, its origin, worked out from a plane given relative
// to that pixel: a triangle moved by whole pixels, its origin with it, gets every pixel's
// coordinate exactly as before, wherever it is clipped or cut into bands.
class TexelStepper {
public:
    TexelStepper() = default;
    TexelStepper(const Plane& local, double size, TextureAddress address, std::int64_t originX,
                 std::int64_t originY)
        : size_(size), address_(address), originX_(originX), originY_(originY) {
        first_ = toFixed(local.at(0.0, 0.0));
        perX_ = toFixed(local.gx);
        perY_ = toFixed(local.gy);
    }
    // The coordinate at the origin's column of row y, and the step from one row to the next.
    std::uint64_t rowAt(std::int64_t y) const {
        return first_ + perY_ * static_cast<std::uint64_t>(y - originY_);
    }
    std::uint64_t perRow() const { return perY_; }
    // The coordinate at pixel x of a row, and its step from one pixel to the next.
    std::uint64_t at(std::uint64_t row, std::int64_t x) const {
        return row + perX_ * static_cast<std::uint64_t>(x - originX_) + kRoundingBias;
    }
    std::uint64_t perPixel() const { return perX_; }
    // Whether other gives every pixel the same texel and fraction as this one: for WRAP modulo
    // the texture's size.
    bool continuedBy(const TexelStepper& other) const {
        std::uint64_t period = 0;  // 2^64
        if (address_ == TextureAddress::Wrap) period = static_cast<std::uint64_t>(size_) << 32;
        const std::uint64_t there = at(rowAt(other.originY_), other.originX_) - kRoundingBias;
        return perX_ == other.perX_ && perY_ == other.perY_ &&
               ((there - other.first_) & (period - 1)) == 0;
    }

private:
    std::uint64_t toFixed(double v) const {
        if (!std::isfinite(v)) v = 0.0;
        if (address_ == TextureAddress::Wrap) {
            v -= std::floor(v / size_) * size_;
        } else {
            v = std::clamp(v, -kClampTexels, kClampTexels);
        }
        return static_cast<std::uint64_t>(
            static_cast<std::int64_t>(std::floor(v * kTwoTo32 + 0.5)));
    }

    double size_ = 1.0;
    TextureAddress address_ = TextureAddress::Wrap;
    std::int64_t originX_ = 0, originY_ = 0;
    std::uint64_t first_ = 0, perX_ = 0, perY_ = 0;
};

std::int32_t toColourFixed(double v) {
    return static_cast<std::int32_t>(std::clamp(std::floor(v + 0.5), -kClampLimit, kClampLimit));
}

struct TriangleRows;
// Draws rows top to bottom - 1 of the triangle; opaque drawing given a coverage draws only the
// pixels not yet drawn in it, and counts its own as drawn.
using RowsFn = void (*)(const TriangleRows&, std::int64_t, std::int64_t, Coverage*);

// Everything that the rows of one triangle need, set up once. Any of its rows can be drawn on
// their own, with the same pixels as when all are drawn together.
struct TriangleRows {
    RasterTarget target;
    std::int64_t yStart, yEnd;  // the rows drawn
    std::int64_t yBase;         // the row that the steppers start from
    std::int64_t left, right;
    // Bounds on x: from left edges, from right edges (a convex quadrilateral has up to three
    // of one kind).
    EdgeStepper lower[3], upper[3];
    int lowerCount = 0, upperCount = 0;
    TexelStepper s, t;
    Plane colour[4];  // a, r, g, b, for Gouraud shading
    SpanCoords step;
    Sampler sampler;
    const TexelExtent* extents;
    std::uint32_t flat;
    RowsFn draw;
    // Every pixel it draws is replaced by a colour of its own, whatever was there before.
    bool opaque;
    // Drawn from kept pixels: the image and where its top left lies on the target.
    const QuadImage* image;
    std::int64_t imageX, imageY;
};

// Whole steps from a texel centre: every sample of the span falls on a texel centre.
bool onTexelCentres(const SpanCoords& at, const SpanCoords& step) {
    constexpr std::uint64_t kFraction = raster::kOneTexel - 1;
    return (step.s & kFraction) == 0 && (step.t & kFraction) == 0 &&
           raster::fractionOf(at.s) == 0 && raster::fractionOf(at.t) == 0;
}

template <Sample S, TextureAddress A, Shade C, bool Blend>
void drawSpan(const TriangleRows& rows, std::uint32_t* dst, int count, const SpanCoords& at) {
    if constexpr (S == Sample::Linear) {
        // Linear filtering whose samples all fall on texel centres reads one texel each. Along a
        // texel row at one texel a pixel (a sprite at its own size on whole pixels) the span
        // for that, blending with zero fractions, gives each pixel its texel too, several at a
        // time.
        const bool alongTexelRow = rows.step.s == raster::kOneTexel && rows.step.t == 0;
        if (onTexelCentres(at, rows.step) && (C == Shade::Gouraud || !alongTexelRow)) {
            raster::drawSpan<Sample::Point, A, C, Blend>(dst, count, at, rows.step, rows.sampler,
                                                         rows.flat);
        } else {
            raster::drawLinearSpan<A, C, Blend>(dst, count, at, rows.step, rows.sampler, rows.flat);
        }
    } else {
        raster::drawSpan<S, A, C, Blend>(dst, count, at, rows.step, rows.sampler, rows.flat);
    }
}

// The pixels i of a span, from first up to last, whose texel column floor(s_i) with
// s_i = s + i ds lies in [low, high).
void columnsWithin(std::int64_t s, std::int64_t ds, std::int64_t low, std::int64_t high, int* first,
                   int* last) {
    const std::int64_t lowAt = low * std::int64_t{raster::kOneTexel};
    const std::int64_t highAt = high * std::int64_t{raster::kOneTexel};
    std::int64_t from = 0, to = *last;
    if (ds == std::int64_t{raster::kOneTexel}) {
        // One texel per pixel, as a sprite at its own size: the divisions are shifts.
        from = (lowAt - s + ds - 1) >> 32;
        to = (highAt - s + ds - 1) >> 32;
    } else if (ds > 0) {
        from = ceilDiv(lowAt - s, ds);
        to = ceilDiv(highAt - s, ds);
    } else if (ds < 0) {
        from = floorDiv(s - highAt, -ds) + 1;
        to = floorDiv(s - lowAt, -ds) + 1;
    } else if (s < lowAt || s >= highAt) {
        to = 0;
    }
    *first = static_cast<int>(std::clamp<std::int64_t>(from, *first, *last));
    *last = static_cast<int>(std::clamp<std::int64_t>(to, *first, *last));
}

// Row by row from top to bottom - 1: the span between the edges, its starting coordinates, then
// its pixels. Every stepper starts at the first of these rows exactly as if it had stepped there.
template <Sample S, TextureAddress A, Shade C, bool Blend>
void drawRows(const TriangleRows& rows, std::int64_t top, std::int64_t bottom, Coverage* cover) {
    const std::int64_t from = std::max(rows.yStart, top);
    const std::int64_t to = std::min(rows.yEnd, bottom);
    if (from >= to) return;
    const std::int64_t skipped = from - rows.yBase;
    EdgeStepper::At lower[3], upper[3];
    for (int i = 0; i < rows.lowerCount; ++i) lower[i] = rows.lower[i].startAt(skipped);
    for (int i = 0; i < rows.upperCount; ++i) upper[i] = rows.upper[i].startAt(skipped);
    std::uint64_t sRow = 0, tRow = 0;
    if constexpr (S != Sample::None) {
        sRow = rows.s.rowAt(from);
        tRow = rows.t.rowAt(from);
    }
    const Sampler& tex = rows.sampler;
    for (std::int64_t y = from; y < to; ++y) {
        std::int64_t xl = rows.left, xr = rows.right;
        for (int i = 0; i < rows.lowerCount; ++i) xl = std::max(xl, lower[i].q + 1);
        for (int i = 0; i < rows.upperCount; ++i) xr = std::min(xr, -upper[i].q);
        std::uint32_t* const targetRow = rows.target.pixels + y * rows.target.pitch;
        if constexpr (Blend) {
            // The next row's pixels are read for blending: asked for now, they arrive while
            // this row is drawn.
            if (y + 1 < to && xl < xr) {
                const std::uint32_t* next = targetRow + rows.target.pitch;
                for (std::int64_t x = xl; x < xr; x += 16) __builtin_prefetch(next + x, 1);
            }
        }
        if (xl < xr) {
            SpanCoords at{};
            if constexpr (S != Sample::None) {
                at.s = rows.s.at(sRow, xl);
                at.t = rows.t.at(tRow, xl);
            }
            if constexpr (C == Shade::Gouraud) {
                for (int k = 0; k < 4; ++k) {
                    at.colour[k] = toColourFixed(rows.colour[k].at(double(xl), double(y)));
                }
            }
            int first = 0, last = static_cast<int>(xr - xl);
            // Blended along a texel row, the pixels that read only transparent texels are left
            // out: their blend would leave the target as it is.
            if constexpr (Blend && A == TextureAddress::Clamp && S != Sample::None) {
                if (rows.extents != nullptr && rows.step.t == 0) {
                    const int reach = S == Sample::Linear ? 1 : 0;
                    const int row = raster::texelOf(at.t);
                    const TexelExtent a = rows.extents[std::clamp(row, 0, tex.height - 1)];
                    const TexelExtent b = rows.extents[std::clamp(row + reach, 0, tex.height - 1)];
                    const int low = std::min(a.begin == a.end ? tex.width : a.begin,
                                             b.begin == b.end ? tex.width : b.begin);
                    const int high = std::max(a.end, b.end);
                    if (low >= high) {
                        last = 0;
                    } else {
                        // Clamping reads an edge column for every coordinate beyond it.
                        columnsWithin(
                            static_cast<std::int64_t>(at.s), static_cast<std::int64_t>(rows.step.s),
                            low == 0 ? -(std::int64_t{1} << 30) : low - reach,
                            high == tex.width ? std::int64_t{1} << 30 : high, &first, &last);
                    }
                    at.s += rows.step.s * static_cast<std::uint64_t>(first);
                    if constexpr (C == Shade::Gouraud) {
                        for (int k = 0; k < 4; ++k) at.colour[k] += rows.step.colour[k] * first;
                    }
                }
            }
            if constexpr (!Blend && C != Shade::Gouraud) {
                // Each pixel's values depend on its place alone, so the span can be drawn in
                // parts.
                if (cover != nullptr) {
                    cover->drawUncovered(int(y), int(xl), int(xr), [&](int begin, int end) {
                        SpanCoords part = at;
                        part.s += rows.step.s * static_cast<std::uint64_t>(begin - xl);
                        part.t += rows.step.t * static_cast<std::uint64_t>(begin - xl);
                        drawSpan<S, A, C, Blend>(rows, targetRow + begin, end - begin, part);
                    });
                    last = 0;
                }
            }
            if (last > first)
                drawSpan<S, A, C, Blend>(rows, targetRow + xl + first, last - first, at);
        }
        for (int i = 0; i < rows.lowerCount; ++i) rows.lower[i].next(lower[i]);
        for (int i = 0; i < rows.upperCount; ++i) rows.upper[i].next(upper[i]);
        if constexpr (S != Sample::None) {
            sRow += rows.s.perRow();
            tRow += rows.t.perRow();
        }
    }
}

template <Sample S, TextureAddress A, Shade C>
RowsFn pickBlend(bool blend) {
    return blend ? &drawRows<S, A, C, true> : &drawRows<S, A, C, false>;
}

template <Sample S, TextureAddress A>
RowsFn pickShade(Shade shade, bool blend) {
    switch (shade) {
        case Shade::White:
            return pickBlend<S, A, Shade::White>(blend);
        case Shade::Flat:
            return pickBlend<S, A, Shade::Flat>(blend);
        case Shade::Gouraud:
            break;
    }
    return pickBlend<S, A, Shade::Gouraud>(blend);
}

template <Sample S>
RowsFn pickAddress(TextureAddress address, Shade shade, bool blend) {
    return address == TextureAddress::Wrap ? pickShade<S, TextureAddress::Wrap>(shade, blend)
                                           : pickShade<S, TextureAddress::Clamp>(shade, blend);
}

RowsFn pickRows(Sample sample, TextureAddress address, Shade shade, bool blend) {
    switch (sample) {
        case Sample::None:
            return pickShade<Sample::None, TextureAddress::Wrap>(shade, blend);
        case Sample::Point:
            return pickAddress<Sample::Point>(address, shade, blend);
        case Sample::Linear:
            break;
    }
    return pickAddress<Sample::Linear>(address, shade, blend);
}

bool snap(float v, std::int64_t* fixed) {
    if (!std::isfinite(v) || std::fabs(v) > kGuardBand) return false;
    *fixed = static_cast<std::int64_t>(std::floor(static_cast<double>(v) * kSubpixel + 0.5));
    return true;
}

int log2OfPowerOfTwo(int n) {
    int shift = 0;
    while ((1 << shift) < n) ++shift;
    return shift;
}

// Snaps the corners to the subpixel grid; false when one cannot be placed.
bool snapAll(const RasterVertex* const* corners, int count, std::int64_t* px, std::int64_t* py) {
    for (int i = 0; i < count; ++i) {
        if (!snap(corners[i]->x, &px[i]) || !snap(corners[i]->y, &py[i])) return false;
    }
    return true;
}

// Twice the signed area of the triangle of snapped points i, j, k: positive when clockwise on
// the screen (y down).
std::int64_t doubleArea(const std::int64_t* px, const std::int64_t* py, int i, int j, int k) {
    return (px[j] - px[i]) * (py[k] - py[i]) - (py[j] - py[i]) * (px[k] - px[i]);
}

// The rows and the edges of a convex polygon of snapped corners, clockwise on the screen (y down):
// false when it covers no row for certain.
bool setUpEdges(const RasterTarget& target, const RasterRect& clip, const std::int64_t* px,
                const std::int64_t* py, int count, TriangleRows& rows) {
    rows.target = target;
    rows.left = std::max(clip.left, 0);
    rows.right = std::min(clip.right, target.width);
    rows.yStart = std::max<std::int64_t>(
        {clip.top, 0, ceilDiv(*std::min_element(py, py + count), kSubpixel)});
    rows.yEnd = std::min<std::int64_t>(
        {clip.bottom, target.height, floorDiv(*std::max_element(py, py + count), kSubpixel) + 1});

    // Edge i runs from vertex i to vertex i + 1; the pixel centre P is inside it when
    // E(P) = dx (Py - ay) - dy (Px - ax) > 0, or >= 0 on a top or left edge (the fill rule).
    // A horizontal edge limits the rows; any other gives a bound on x for every row:
    // a lower bound where it goes up (left edges), an upper bound where it goes down.
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        if (py[j] != py[i]) continue;
        if (px[j] > px[i]) {
            rows.yStart = std::max(rows.yStart, ceilDiv(py[i], kSubpixel));  // top: on it is in
        } else {
            rows.yEnd = std::min(rows.yEnd, ceilDiv(py[i], kSubpixel));  // bottom: on it is out
        }
    }
    if (rows.left >= rows.right || rows.yStart >= rows.yEnd) return false;
    rows.yBase = rows.yStart;

    rows.lowerCount = rows.upperCount = 0;
    for (int i = 0; i < count; ++i) {
        const int j = (i + 1) % count;
        const std::int64_t dx = px[j] - px[i];
        const std::int64_t dy = py[j] - py[i];
        if (dy == 0) continue;
        const std::int64_t bias = dy < 0 ? 1 : 0;
        // With Px = 256 X: E + bias > 0 <=> X > N / D (dy < 0) or X < -N / D (dy > 0), where
        // N = -(dx (Py - ay) + dy ax + bias) and D = 256 |dy|.
        const std::int64_t n = -(dx * (rows.yStart * kSubpixel - py[i]) + dy * px[i] + bias);
        const std::int64_t d = kSubpixel * (dy < 0 ? -dy : dy);
        EdgeStepper& edge = dy < 0 ? rows.lower[rows.lowerCount++] : rows.upper[rows.upperCount++];
        edge.setUp(n, -kSubpixel * dx, d);
    }
    return true;
}

// The set-up of a triangle for drawing; false when it covers no pixel centre for certain.
// A triangle, or an axis-aligned rectangle as four vertices in order around it (count 3 or 4):
// the rectangle covers the pixels that its two triangles would, with one span a row. The values
// interpolated over it come from its first three vertices.
bool setUp(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
           const RasterVertex* const* corners, int count, TriangleRows& rows) {
    const RasterVertex* v[4];
    std::int64_t px[4], py[4];
    std::copy(corners, corners + count, v);
    if (!snapAll(v, count, px, py)) return false;
    const std::int64_t area = doubleArea(px, py, 0, 1, 2);
    if (area == 0 || (area < 0 && state.cullCounterClockwise)) return false;
    // Clockwise on the screen (y down) from here on, which puts the inside where every edge
    // function is positive.
    if (area < 0) {
        std::reverse(v + 1, v + count);
        std::reverse(px + 1, px + count);
        std::reverse(py + 1, py + count);
    }

    rows = TriangleRows{};
    if (!setUpEdges(target, clip, px, py, count, rows)) return false;

    // Interpolation planes from the snapped positions, taken relative to the whole pixel at or
    // above and left of the first corner (the texture coordinates' origin).
    const std::int64_t originX = floorDiv(px[0], kSubpixel), originY = floorDiv(py[0], kSubpixel);
    auto local = [](std::int64_t p, std::int64_t origin) {
        return double(p - origin * kSubpixel) / double(kSubpixel);
    };
    const double x0 = local(px[0], originX), y0 = local(py[0], originY);
    const double x1 = local(px[1], originX), y1 = local(py[1], originY);
    const double x2 = local(px[2], originX), y2 = local(py[2], originY);
    const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    auto plane = [&](double f0, double f1, double f2) {
        return Plane{f0, ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) / det,
                     ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) / det, x0, y0};
    };

    const bool textured = state.texture.texels != nullptr;
    Sample sample = Sample::None;
    if (textured) {
        const double w = state.texture.width, h = state.texture.height;
        const Plane u = plane(v[0]->u * w, v[1]->u * w, v[2]->u * w);
        const Plane t = plane(v[0]->v * h, v[1]->v * h, v[2]->v * h);
        // More than one texel per pixel along x or y is minification.
        const double rho2 = std::max(u.gx * u.gx + t.gx * t.gx, u.gy * u.gy + t.gy * t.gy);
        const TextureFilter filter = rho2 <= 1.0 ? state.magFilter : state.minFilter;
        sample = filter == TextureFilter::Linear ? Sample::Linear : Sample::Point;
        // Point sampling takes texel floor(u w); linear sampling blends the four texels around
        // u w - 1/2.
        const double offset = sample == Sample::Linear ? 0.5 : 0.0;
        rows.s = TexelStepper(Plane{u.at0 - offset, u.gx, u.gy, x0, y0}, w, state.address, originX,
                              originY);
        rows.t = TexelStepper(Plane{t.at0 - offset, t.gx, t.gy, x0, y0}, h, state.address, originX,
                              originY);
        rows.step.s = rows.s.perPixel();
        rows.step.t = rows.t.perPixel();
        rows.sampler = Sampler{state.texture.texels, state.texture.width, state.texture.height,
                               log2OfPowerOfTwo(state.texture.width)};
        rows.extents = state.texture.extents;
    }

    Shade shade = Shade::White;
    rows.flat = v[0]->diffuse;
    if (std::any_of(v + 1, v + count,
                    [&](const RasterVertex* corner) { return corner->diffuse != rows.flat; })) {
        shade = Shade::Gouraud;
        for (int k = 0; k < 4; ++k) {
            auto channel = [k](const RasterVertex* vertex) {
                return double((vertex->diffuse >> (24 - 8 * k)) & 0xFF) * kFixedOne;
            };
            // Evaluated at pixels on the screen.
            rows.colour[k] = plane(channel(v[0]), channel(v[1]), channel(v[2]));
            rows.colour[k].x0 += double(originX);
            rows.colour[k].y0 += double(originY);
            rows.step.colour[k] = toColourFixed(rows.colour[k].gx);
        }
    } else if (rows.flat != 0xFFFFFFFFu || !textured) {
        shade = Shade::Flat;
    }

    if (state.blend && textured && state.address == TextureAddress::Clamp &&
        rows.extents != nullptr && rows.step.t == 0) {
        // Blended rows that read only transparent texel rows would leave the target as it is:
        // the rows at the top and bottom that do are left out.
        const int reach = sample == Sample::Linear ? 1 : 0;
        const int last = state.texture.height - 1;
        auto transparent = [&](std::int64_t y) {
            const int row = raster::texelOf(rows.t.at(rows.t.rowAt(y), 0));
            const TexelExtent a = rows.extents[std::clamp(row, 0, last)];
            const TexelExtent b = rows.extents[std::clamp(row + reach, 0, last)];
            return a.begin == a.end && b.begin == b.end;
        };
        while (rows.yStart < rows.yEnd && transparent(rows.yStart)) ++rows.yStart;
        while (rows.yEnd > rows.yStart && transparent(rows.yEnd - 1)) --rows.yEnd;
        if (rows.yStart >= rows.yEnd) return false;
    }

    rows.draw = pickRows(sample, state.address, shade, state.blend);
    rows.opaque = !state.blend && shade != Shade::Gouraud;
    return true;
}

// Two triangles of a strip, a b c and then c b d, sharing the edge b c. Where both are drawn
// alike (the same opaque drawing, with every pixel's texel and colour the one the other would
// give it there) and together make a strictly convex quadrilateral a b d c, first becomes that
// quadrilateral, drawn with one span a row, and the answer is true. Its pixels are exactly theirs:
// the fill rule decides a pixel centre on an edge as if it lay a hair to the right (and below, on
// a horizontal edge), so a centre on the shared edge, or on a corner, is in the quadrilateral
// exactly when it is in one of the two.
bool mergeStripPair(const RasterTarget& target, const RasterRect& clip,
                    const RasterVertex* const* corners, TriangleRows& first,
                    const TriangleRows& second) {
    if (!first.opaque || first.draw != second.draw || first.flat != second.flat) return false;
    if (!first.s.continuedBy(second.s) || !first.t.continuedBy(second.t)) {
        return false;
    }
    const RasterVertex* around[4] = {corners[0], corners[1], corners[3], corners[2]};
    std::int64_t px[4], py[4];
    if (!snapAll(around, 4, px, py)) return false;
    int clockwise = 0;
    for (int i = 0; i < 4; ++i) {
        const std::int64_t turn = doubleArea(px, py, (i + 3) % 4, i, (i + 1) % 4);
        clockwise += turn > 0 ? 1 : turn < 0 ? -1 : 0;
    }
    if (clockwise != 4 && clockwise != -4) return false;
    if (clockwise < 0) {
        std::reverse(px + 1, px + 4);
        std::reverse(py + 1, py + 4);
    }
    TriangleRows quad = first;
    if (!setUpEdges(target, clip, px, py, 4, quad)) return false;
    first = quad;
    return true;
}

// The rows of a kept image, copied; opaque drawing given a coverage copies only the pixels not
// yet drawn in it, and counts its own as drawn.
void drawImageRows(const TriangleRows& rows, std::int64_t top, std::int64_t bottom,
                   Coverage* cover) {
    const QuadImage& image = *rows.image;
    const std::int64_t from = std::max(rows.yStart, top);
    const std::int64_t to = std::min(rows.yEnd, bottom);
    for (std::int64_t y = from; y < to; ++y) {
        const std::int64_t row = y - rows.imageY;
        const QuadImage::Span span = image.rows[static_cast<std::size_t>(row)];
        const std::int64_t xl = std::max<std::int64_t>(rows.left, span.begin + rows.imageX);
        const std::int64_t xr = std::min<std::int64_t>(rows.right, span.end + rows.imageX);
        if (xl >= xr) continue;
        std::uint32_t* const targetRow = rows.target.pixels + y * rows.target.pitch;
        const std::uint32_t* const imageRow = image.pixels.data() + row * image.width;
        auto copy = [&](std::int64_t begin, std::int64_t end) {
            std::memcpy(targetRow + begin, imageRow + (begin - rows.imageX),
                        static_cast<std::size_t>(end - begin) * sizeof(std::uint32_t));
        };
        if (cover != nullptr) {
            cover->drawUncovered(int(y), int(xl), int(xr), copy);
        } else {
            copy(xl, xr);
        }
    }
}

// The pixels of row y that a set-up convex polygon covers.
QuadImage::Span spanOf(const TriangleRows& rows, std::int64_t y) {
    if (y < rows.yStart || y >= rows.yEnd) return {0, 0};
    std::int64_t xl = rows.left, xr = rows.right;
    for (int i = 0; i < rows.lowerCount; ++i) {
        xl = std::max(xl, rows.lower[i].startAt(y - rows.yBase).q + 1);
    }
    for (int i = 0; i < rows.upperCount; ++i) {
        xr = std::min(xr, -rows.upper[i].startAt(y - rows.yBase).q);
    }
    if (xl >= xr) return {0, 0};
    return {static_cast<std::int32_t>(xl), static_cast<std::int32_t>(xr)};
}

// The strip a b c, c b d drawn on its own into an image of its size, with its corners where the
// key puts them; not drawn when it is not one convex quadrilateral (or draws nothing).
QuadImage drawQuadImage(const QuadImageKey& key, const RasterState& state, int width, int height) {
    QuadImage image;
    image.width = width;
    image.height = height;
    image.pixels.assign(std::size_t(width) * std::size_t(height), 0);
    RasterVertex corners[4];
    for (int i = 0; i < 4; ++i) {
        float u, v;
        std::memcpy(&u, &key.u[i], sizeof u);
        std::memcpy(&v, &key.v[i], sizeof v);
        corners[i] = RasterVertex{float(key.x[i]) / float(kSubpixel),
                                  float(key.y[i]) / float(kSubpixel), u, v, key.diffuse[i]};
    }
    const RasterTarget target{image.pixels.data(), width, width, height};
    const RasterRect whole{0, 0, width, height};
    const RasterVertex* first[3] = {&corners[0], &corners[1], &corners[2]};
    const RasterVertex* second[3] = {&corners[2], &corners[1], &corners[3]};
    const RasterVertex* all[4] = {&corners[0], &corners[1], &corners[2], &corners[3]};
    TriangleRows quad, other;
    if (!setUp(target, whole, state, first, 3, quad) ||
        !setUp(target, whole, state, second, 3, other) ||
        !mergeStripPair(target, whole, all, quad, other)) {
        return QuadImage{};
    }
    quad.draw(quad, 0, height, nullptr);
    image.rows.resize(std::size_t(height));
    for (int y = 0; y < height; ++y) image.rows[std::size_t(y)] = spanOf(quad, y);
    image.drawn = true;
    return image;
}

}  // namespace

void rasterizeTriangle(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
                       const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    const RasterVertex* corners[3] = {&a, &b, &c};
    TriangleRows rows;
    if (setUp(target, clip, state, corners, 3, rows)) {
        rows.draw(rows, rows.yStart, rows.yEnd, nullptr);
    }
}

// What was drawn, as given; its set-up once prepared is kept apart (a triangle or rectangle that
// covers nothing is left out). A triangle that follows one of the same strip, sharing its edge,
// may be drawn together with it: the first of the pair is then prepared with the second's
// corner d as its fourth, and prepares both.
struct TriangleBatch::Triangle {
    enum class Pair : std::uint8_t { None, First, Second };
    RasterTarget target;
    RasterRect clip;
    RasterState state;
    RasterVertex corners[4];
    int count;
    Pair pair = Pair::None;
    // The first of a pair drawn from kept pixels: the image and its top left on the target.
    const QuadImage* image = nullptr;
    std::int64_t imageX = 0, imageY = 0;
};

namespace {

bool sameVertex(const RasterVertex& a, const RasterVertex& b) {
    return a.x == b.x && a.y == b.y && a.u == b.u && a.v == b.v && a.diffuse == b.diffuse;
}

bool sameState(const RasterState& a, const RasterState& b) {
    return a.texture.texels == b.texture.texels && a.texture.width == b.texture.width &&
           a.texture.height == b.texture.height && a.texture.extents == b.texture.extents &&
           a.texture.contents == b.texture.contents && a.magFilter == b.magFilter &&
           a.minFilter == b.minFilter && a.address == b.address && a.blend == b.blend &&
           a.cullCounterClockwise == b.cullCounterClockwise;
}

}  // namespace

struct TriangleBatch::Prepared : TriangleRows {};

TriangleBatch::TriangleBatch() = default;
TriangleBatch::~TriangleBatch() = default;

void TriangleBatch::add(const RasterTarget& target, const RasterRect& clip,
                        const RasterState& state, const RasterVertex& a, const RasterVertex& b,
                        const RasterVertex& c) {
    // The second triangle of a strip's pair, c b d after a b c, drawn the same way.
    if (!triangles_.empty()) {
        Triangle& last = triangles_.back();
        if (last.count == 3 && last.pair == Triangle::Pair::None && !state.blend &&
            last.target.pixels == target.pixels && last.target.pitch == target.pitch &&
            last.target.width == target.width && last.target.height == target.height &&
            last.clip.left == clip.left && last.clip.top == clip.top &&
            last.clip.right == clip.right && last.clip.bottom == clip.bottom &&
            sameState(last.state, state) && sameVertex(a, last.corners[2]) &&
            sameVertex(b, last.corners[1])) {
            last.pair = Triangle::Pair::First;
            last.corners[3] = c;
            findImage(last);
            record(Triangle{target, clip, state, {a, b, c, c}, 3, Triangle::Pair::Second});
            return;
        }
    }
    record(Triangle{target, clip, state, {a, b, c, c}, 3});
}

void TriangleBatch::addRectangle(const RasterTarget& target, const RasterRect& clip,
                                 const RasterState& state, const RasterVertex corners[4]) {
    record(Triangle{target, clip, state, {corners[0], corners[1], corners[2], corners[3]}, 4});
}

// The set-ups of earlier batches are kept for reuse: each one is written in full when prepared,
// and one not prepared is never drawn.
void TriangleBatch::record(const Triangle& triangle) {
    triangles_.push_back(triangle);
    if (prepared_.size() < triangles_.size()) prepared_.emplace_back();
    rows_.push_back(RowRange{0, 0});
}

int TriangleBatch::size() const {
    return static_cast<int>(triangles_.size());
}

bool TriangleBatch::empty() const {
    return triangles_.empty();
}

void TriangleBatch::clear() {
    triangles_.clear();
    rows_.clear();
    images_.endBatch();
}

void TriangleBatch::prepare(int first, int last) {
    auto prepareOne = [this](std::size_t i, const RasterVertex* const* corners, int count) {
        const Triangle& t = triangles_[i];
        TriangleRows& set = prepared_[i];
        const bool drawn = setUp(t.target, t.clip, t.state, corners, count, set);
        rows_[i] = drawn ? RowRange{static_cast<int>(set.yStart), static_cast<int>(set.yEnd)}
                         : RowRange{0, 0};
        return drawn;
    };
    for (int i = first; i < last; ++i) {
        const std::size_t at = static_cast<std::size_t>(i);
        const Triangle& t = triangles_[at];
        // The second of a pair is prepared with the first, whichever part that is in.
        if (t.pair == Triangle::Pair::Second) continue;
        if (t.image != nullptr) {
            prepareImage(at);
            continue;
        }
        const RasterVertex* corners[4] = {&t.corners[0], &t.corners[1], &t.corners[2],
                                          &t.corners[3]};
        const bool drawn = prepareOne(at, corners, t.count);
        if (t.pair != Triangle::Pair::First) continue;
        const RasterVertex* second[3] = {corners[2], corners[1], corners[3]};
        if (prepareOne(at + 1, second, 3) && drawn &&
            mergeStripPair(t.target, t.clip, corners, prepared_[at], prepared_[at + 1])) {
            const TriangleRows& quad = prepared_[at];
            rows_[at] = RowRange{static_cast<int>(quad.yStart), static_cast<int>(quad.yEnd)};
            rows_[at + 1] = RowRange{0, 0};
        }
    }
}

// A strip of two opaque textured triangles of one colour, whose texels are named, is drawn from
// its kept image: found, or drawn now and kept.
void TriangleBatch::findImage(Triangle& pair) {
    const RasterState& state = pair.state;
    if (state.blend || state.texture.texels == nullptr || state.texture.contents == 0) return;
    const RasterVertex* corners[4] = {&pair.corners[0], &pair.corners[1], &pair.corners[2],
                                      &pair.corners[3]};
    if (std::any_of(corners + 1, corners + 4, [&](const RasterVertex* corner) {
            return corner->diffuse != corners[0]->diffuse;
        })) {
        return;
    }
    std::int64_t px[4], py[4];
    if (!snapAll(corners, 4, px, py)) return;
    const std::int64_t left = floorDiv(*std::min_element(px, px + 4), kSubpixel);
    const std::int64_t top = floorDiv(*std::min_element(py, py + 4), kSubpixel);
    const std::int64_t width = floorDiv(*std::max_element(px, px + 4), kSubpixel) - left + 1;
    const std::int64_t height = floorDiv(*std::max_element(py, py + 4), kSubpixel) - top + 1;
    if (width * height > std::int64_t(QuadImages::kLargestPixels)) return;

    QuadImageKey key{};
    key.contents = state.texture.contents;
    key.textureWidth = state.texture.width;
    key.textureHeight = state.texture.height;
    key.magFilter = static_cast<std::uint8_t>(state.magFilter);
    key.minFilter = static_cast<std::uint8_t>(state.minFilter);
    key.address = static_cast<std::uint8_t>(state.address);
    key.cullCounterClockwise = state.cullCounterClockwise ? 1 : 0;
    for (int i = 0; i < 4; ++i) {
        key.x[i] = static_cast<std::int32_t>(px[i] - left * kSubpixel);
        key.y[i] = static_cast<std::int32_t>(py[i] - top * kSubpixel);
        std::memcpy(&key.u[i], &corners[i]->u, sizeof key.u[i]);
        std::memcpy(&key.v[i], &corners[i]->v, sizeof key.v[i]);
        key.diffuse[i] = corners[i]->diffuse;
    }
    const QuadImage* image = images_.find(key);
    if (image == nullptr) {
        if (!images_.roomFor(int(width), int(height))) return;
        image = images_.keep(key, drawQuadImage(key, state, int(width), int(height)));
    }
    if (!image->drawn) return;
    pair.image = image;
    pair.imageX = left;
    pair.imageY = top;
}

void TriangleBatch::prepareImage(std::size_t at) {
    const Triangle& t = triangles_[at];
    TriangleRows& set = prepared_[at];
    set = TriangleRows{};
    set.target = t.target;
    set.left = std::max(t.clip.left, 0);
    set.right = std::min(t.clip.right, t.target.width);
    set.yStart = std::max<std::int64_t>({t.clip.top, 0, t.imageY});
    set.yEnd = std::min<std::int64_t>({t.clip.bottom, t.target.height, t.imageY + t.image->height});
    set.draw = &drawImageRows;
    set.opaque = true;
    set.image = t.image;
    set.imageX = t.imageX;
    set.imageY = t.imageY;
    const bool drawn = set.left < set.right && set.yStart < set.yEnd;
    rows_[at] =
        drawn ? RowRange{static_cast<int>(set.yStart), static_cast<int>(set.yEnd)} : RowRange{0, 0};
    rows_[at + 1] = RowRange{0, 0};
}

// A run of opaque drawing into one target is drawn last first, each span only where nothing later
// in the run has drawn: every pixel is written once, with the colour it would have had.
void TriangleBatch::draw(int top, int bottom) const {
    const std::size_t count = rows_.size();
    auto touches = [&](std::size_t i) { return rows_[i].top < bottom && rows_[i].bottom > top; };
    Coverage cover;
    for (std::size_t i = 0; i < count; ++i) {
        if (!touches(i)) continue;
        const TriangleRows& rows = prepared_[i];
        std::size_t end = i + 1, drawn = 1;
        if (rows.opaque) {
            for (; end < count; ++end) {
                if (!touches(end)) continue;
                const TriangleRows& next = prepared_[end];
                if (!next.opaque || next.target.pixels != rows.target.pixels) break;
                ++drawn;
            }
        }
        if (drawn == 1) {
            rows.draw(rows, top, bottom, nullptr);
            continue;
        }
        cover.reset(top, bottom, rows.target.width);
        for (std::size_t k = end; k-- > i;) {
            if (touches(k)) prepared_[k].draw(prepared_[k], top, bottom, &cover);
        }
        i = end - 1;
    }
}
