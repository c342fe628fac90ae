#include "rasterizer.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "pixel_ops.h"

namespace {

// Vertex positions are snapped to 1/256 pixel; coverage is then decided in exact integers, so two
// triangles that share an edge never both cover, nor both miss, a pixel on it.
constexpr std::int64_t kSubpixel = 256;
constexpr double kGuardBand = 1e6;
// Texture coordinates (in texels) and colour channels are stepped as 16.16 fixed point.
constexpr double kFixedOne = 65536.0;
constexpr double kTwoTo32 = 4294967296.0;
constexpr double kClampLimit = 1073741824.0;

enum class Sample { None, Point, Linear };
enum class Shade { White, Flat, Gouraud };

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

// floor(n(Y) / d) for a numerator that changes by a fixed step from one row to the next, kept
// exact with a quotient and a remainder.
class EdgeStepper {
public:
    void start(std::int64_t n, std::int64_t step, std::int64_t d) {
        d_ = d;
        q_ = floorDiv(n, d, &r_);
        stepQ_ = floorDiv(step, d, &stepR_);
    }
    std::int64_t value() const { return q_; }
    void next() {
        q_ += stepQ_;
        r_ += stepR_;
        if (r_ >= d_) {
            ++q_;
            r_ -= d_;
        }
    }

private:
    std::int64_t d_ = 1, q_ = 0, r_ = 0, stepQ_ = 0, stepR_ = 0;
};

// A value interpolated linearly over the triangle: value(x, y) = at0 + gx (x - x0) + gy (y - y0).
struct Plane {
    double at0, gx, gy, x0, y0;
    double at(double x, double y) const { return at0 + gx * (x - x0) + gy * (y - y0); }
};

// Texel coordinates for WRAP addressing: modulo 2^32 in 16.16, which is modulo any power-of-two
// texture side, so coordinates of any size step without overflow.
std::uint32_t toWrapped(double v) {
    v = std::floor(v + 0.5);
    v -= std::floor(v / kTwoTo32) * kTwoTo32;
    return v < kTwoTo32 ? static_cast<std::uint32_t>(v) : 0;
}

// Texel coordinates for CLAMP addressing: held well inside the 32-bit range.
std::uint32_t toClamped(double v) {
    v = std::clamp(std::floor(v + 0.5), -kClampLimit, kClampLimit);
    return static_cast<std::uint32_t>(static_cast<std::int32_t>(v));
}

std::int32_t toColourFixed(double v) {
    return static_cast<std::int32_t>(std::clamp(std::floor(v + 0.5), -kClampLimit, kClampLimit));
}

struct Sampler {
    const std::uint32_t* texels;
    int width;
    int height;
    int shift;  // log2(width)
};

struct SpanCoords {
    std::uint32_t s, t;      // texel coordinates, 16.16
    std::int32_t colour[4];  // a, r, g, b, 8.16
};

template <TextureAddress A>
inline int addressTexel(int i, int size) {
    if constexpr (A == TextureAddress::Wrap) {
        return i & (size - 1);
    } else {
        return std::clamp(i, 0, size - 1);
    }
}

template <Sample S, TextureAddress A>
inline std::uint32_t fetch(const Sampler& tex, std::uint32_t s, std::uint32_t t) {
    const int x = static_cast<std::int32_t>(s) >> 16;
    const int y = static_cast<std::int32_t>(t) >> 16;
    if constexpr (S == Sample::Point) {
        return tex
            .texels[(addressTexel<A>(y, tex.height) << tex.shift) + addressTexel<A>(x, tex.width)];
    } else {
        const int x0 = addressTexel<A>(x, tex.width);
        const int x1 = addressTexel<A>(x + 1, tex.width);
        const std::uint32_t* row0 = tex.texels + (addressTexel<A>(y, tex.height) << tex.shift);
        const std::uint32_t* row1 = tex.texels + (addressTexel<A>(y + 1, tex.height) << tex.shift);
        const std::uint32_t fu = (s >> 8) & 0xFF;
        const std::uint32_t fv = (t >> 8) & 0xFF;
        return pixel::lerp(pixel::lerp(row0[x0], row0[x1], fu), pixel::lerp(row1[x0], row1[x1], fu),
                           fv);
    }
}

inline std::uint32_t packColour(const std::int32_t c[4]) {
    std::uint32_t packed = 0;
    for (int i = 0; i < 4; ++i) {
        packed = packed << 8 | static_cast<std::uint32_t>(std::clamp(c[i] >> 16, 0, 255));
    }
    return packed;
}

using SpanFn = void (*)(std::uint32_t*, int, SpanCoords, const SpanCoords&, const Sampler&,
                        std::uint32_t);

// One row of pixels: texture x diffuse, then written or blended.
template <Sample S, TextureAddress A, Shade C, bool Blend>
void drawSpan(std::uint32_t* dst, int count, SpanCoords at, const SpanCoords& step,
              const Sampler& tex, std::uint32_t flat) {
    for (int i = 0; i < count; ++i) {
        std::uint32_t colour = 0xFFFFFFFFu;
        if constexpr (S != Sample::None) {
            colour = fetch<S, A>(tex, at.s, at.t);
            at.s += step.s;
            at.t += step.t;
        }
        if constexpr (C == Shade::Flat) {
            colour = S == Sample::None ? flat : pixel::modulate(colour, flat);
        } else if constexpr (C == Shade::Gouraud) {
            const std::uint32_t diffuse = packColour(at.colour);
            colour = S == Sample::None ? diffuse : pixel::modulate(colour, diffuse);
            for (int k = 0; k < 4; ++k) at.colour[k] += step.colour[k];
        }
        if constexpr (Blend) {
            dst[i] = pixel::blend(colour, dst[i]);
        } else {
            dst[i] = colour;
        }
    }
}

template <Sample S, TextureAddress A, Shade C>
SpanFn pickBlend(bool blend) {
    return blend ? &drawSpan<S, A, C, true> : &drawSpan<S, A, C, false>;
}

template <Sample S, TextureAddress A>
SpanFn pickShade(Shade shade, bool blend) {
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
SpanFn pickAddress(TextureAddress address, Shade shade, bool blend) {
    return address == TextureAddress::Wrap ? pickShade<S, TextureAddress::Wrap>(shade, blend)
                                           : pickShade<S, TextureAddress::Clamp>(shade, blend);
}

SpanFn pickSpan(Sample sample, TextureAddress address, Shade shade, bool blend) {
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

}  // namespace

void rasterizeTriangle(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
                       const RasterVertex& a, const RasterVertex& b, const RasterVertex& c) {
    const RasterVertex* v[3] = {&a, &b, &c};
    std::int64_t px[3], py[3];
    for (int i = 0; i < 3; ++i) {
        if (!snap(v[i]->x, &px[i]) || !snap(v[i]->y, &py[i])) return;
    }
    const std::int64_t area = (px[1] - px[0]) * (py[2] - py[0]) - (py[1] - py[0]) * (px[2] - px[0]);
    if (area == 0) return;
    // Clockwise on the screen (y down) from here on, which puts the inside where every edge
    // function is positive.
    if (area < 0) {
        std::swap(v[1], v[2]);
        std::swap(px[1], px[2]);
        std::swap(py[1], py[2]);
    }

    const int left = std::max(clip.left, 0);
    const int right = std::min(clip.right, target.width);
    std::int64_t yStart =
        std::max<std::int64_t>({clip.top, 0, ceilDiv(std::min({py[0], py[1], py[2]}), kSubpixel)});
    std::int64_t yEnd = std::min<std::int64_t>(
        {clip.bottom, target.height, floorDiv(std::max({py[0], py[1], py[2]}), kSubpixel) + 1});

    // Edge i runs from vertex i to vertex i + 1; the pixel centre P is inside it when
    // E(P) = dx (Py - ay) - dy (Px - ax) > 0, or >= 0 on a top or left edge (the fill rule).
    // A horizontal edge limits the rows; any other gives a bound on x for every row:
    // a lower bound where it goes up (left edges), an upper bound where it goes down.
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const std::int64_t dx = px[j] - px[i];
        if (py[j] != py[i]) continue;
        if (dx > 0) {
            yStart = std::max(yStart, ceilDiv(py[i], kSubpixel));  // top edge: on it is inside
        } else {
            yEnd = std::min(yEnd, ceilDiv(py[i], kSubpixel));  // bottom edge: on it is outside
        }
    }
    if (left >= right || yStart >= yEnd) return;

    EdgeStepper lower[2], upper[2];
    int lowerCount = 0, upperCount = 0;
    for (int i = 0; i < 3; ++i) {
        const int j = (i + 1) % 3;
        const std::int64_t dx = px[j] - px[i];
        const std::int64_t dy = py[j] - py[i];
        if (dy == 0) continue;
        const std::int64_t bias = dy < 0 ? 1 : 0;
        // With Px = 256 X: E + bias > 0 <=> X > N / D (dy < 0) or X < -N / D (dy > 0), where
        // N = -(dx (Py - ay) + dy ax + bias) and D = 256 |dy|.
        const std::int64_t n = -(dx * (yStart * kSubpixel - py[i]) + dy * px[i] + bias);
        const std::int64_t d = kSubpixel * (dy < 0 ? -dy : dy);
        (dy < 0 ? lower[lowerCount++] : upper[upperCount++]).start(n, -kSubpixel * dx, d);
    }

    // Interpolation planes from the snapped positions.
    const double x0 = px[0] / double(kSubpixel), y0 = py[0] / double(kSubpixel);
    const double x1 = px[1] / double(kSubpixel), y1 = py[1] / double(kSubpixel);
    const double x2 = px[2] / double(kSubpixel), y2 = py[2] / double(kSubpixel);
    const double det = (x1 - x0) * (y2 - y0) - (x2 - x0) * (y1 - y0);
    auto plane = [&](double f0, double f1, double f2) {
        return Plane{f0, ((f1 - f0) * (y2 - y0) - (f2 - f0) * (y1 - y0)) / det,
                     ((f2 - f0) * (x1 - x0) - (f1 - f0) * (x2 - x0)) / det, x0, y0};
    };

    const bool textured = state.texture.texels != nullptr;
    Sampler sampler{state.texture.texels, state.texture.width, state.texture.height,
                    log2OfPowerOfTwo(state.texture.width)};
    Plane sPlane{}, tPlane{};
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
        sPlane = Plane{(u.at0 - offset) * kFixedOne, u.gx * kFixedOne, u.gy * kFixedOne, x0, y0};
        tPlane = Plane{(t.at0 - offset) * kFixedOne, t.gx * kFixedOne, t.gy * kFixedOne, x0, y0};
    }
    auto toTexel = state.address == TextureAddress::Wrap ? &toWrapped : &toClamped;

    Shade shade = Shade::White;
    std::uint32_t flat = a.diffuse;
    Plane colourPlanes[4]{};
    if (a.diffuse != b.diffuse || a.diffuse != c.diffuse) {
        shade = Shade::Gouraud;
        for (int k = 0; k < 4; ++k) {
            auto channel = [k](const RasterVertex* vertex) {
                return double((vertex->diffuse >> (24 - 8 * k)) & 0xFF) * kFixedOne;
            };
            colourPlanes[k] = plane(channel(v[0]), channel(v[1]), channel(v[2]));
        }
    } else if (flat != 0xFFFFFFFFu || !textured) {
        shade = Shade::Flat;
    }

    const SpanFn span = pickSpan(sample, state.address, shade, state.blend);
    // Linear filtering whose samples all fall on texel centres reads exactly one texel each.
    const SpanFn pointSpan = sample == Sample::Linear
                                 ? pickSpan(Sample::Point, state.address, shade, state.blend)
                                 : span;
    SpanCoords step{};
    if (textured) {
        step.s = toTexel(sPlane.gx);
        step.t = toTexel(tPlane.gx);
    }
    for (int k = 0; k < 4; ++k) step.colour[k] = toColourFixed(colourPlanes[k].gx);
    const bool stepsWhole = (step.s & 0xFFFF) == 0 && (step.t & 0xFFFF) == 0;

    for (std::int64_t y = yStart; y < yEnd; ++y) {
        std::int64_t xl = left, xr = right;
        for (int i = 0; i < lowerCount; ++i) xl = std::max(xl, lower[i].value() + 1);
        for (int i = 0; i < upperCount; ++i) xr = std::min(xr, -upper[i].value());
        if (xl < xr) {
            const double fx = double(xl), fy = double(y);
            SpanCoords at{};
            if (textured) {
                at.s = toTexel(sPlane.at(fx, fy));
                at.t = toTexel(tPlane.at(fx, fy));
            }
            if (shade == Shade::Gouraud) {
                for (int k = 0; k < 4; ++k)
                    at.colour[k] = toColourFixed(colourPlanes[k].at(fx, fy));
            }
            const bool onTexelCentres = stepsWhole && (at.s & 0xFF00) == 0 && (at.t & 0xFF00) == 0;
            (onTexelCentres ? pointSpan : span)(target.pixels + y * target.pitch + xl, int(xr - xl),
                                                at, step, sampler, flat);
        }
        for (int i = 0; i < lowerCount; ++i) lower[i].next();
        for (int i = 0; i < upperCount; ++i) upper[i].next();
    }
}
