/*
 * Implements the colour helpers, the paints and the supersampled canvas. Each fill walks the
 * samples inside the shape's bounds plus one pixel and turns the signed distance into coverage. It
 * asks the paint for a colour, with a normal from the distance field only when the paint needs
 * one, and blends that colour over the sample in premultiplied form. resolve averages each pixel's
 * s*s samples and converts them back to straight-alpha bytes.
 */
#include "canvas.h"

#include <algorithm>
#include <cmath>

#include "det_math.h"

namespace assets {

Colour rgb(int r, int g, int b, double a) { return {r / 255.0, g / 255.0, b / 255.0, a}; }
Colour grey(double v, double a) { return {v, v, v, a}; }
Colour mix(Colour a, Colour b, double t) {
    return {lerp(a.r, b.r, t), lerp(a.g, b.g, t), lerp(a.b, b.b, t), lerp(a.a, b.a, t)};
}
Colour scaled(Colour c, double f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

namespace {

struct Vec3 {
    double x, y, z;
};
Vec3 normalised(Vec3 v) {
    const double l = std::sqrt(v.x * v.x + v.y * v.y + v.z * v.z);
    return {v.x / l, v.y / l, v.z / l};
}
// Points up-left and towards the viewer, since y grows downwards; it is normalised once, so the
// dot products below are cosines.
const Vec3 light = normalised({-0.45, -0.6, 0.65});

Colour lit(Colour base, Vec3 n, double ambient, double shine) {
    const double diffuse = std::max(0.0, n.x * light.x + n.y * light.y + n.z * light.z);
    // Highlight where the normal points halfway between the light and the viewer.
    const Vec3 half = normalised({light.x, light.y, light.z + 1.0});
    const double facing = std::max(0.0, n.x * half.x + n.y * half.y + n.z * half.z);
    const double f2 = facing * facing;
    const double f4 = f2 * f2;
    // Raising facing to the 12th power narrows the highlight: facing 0.9 gives spec = shine *
    // 0.28.
    const double spec = shine * f4 * f4 * f4;
    const double k = ambient + (1.0 - ambient) * diffuse;
    auto channel = [k, spec](double c) { return std::min(1.0, c * k + spec); };
    return {channel(base.r), channel(base.g), channel(base.b), base.a};
}

}  // namespace

Paint solid(Colour c) {
    return {[c](Vec2, double, Vec2) { return c; }, false};
}

Paint pillow(Colour base, double thickness, double ambient, double shine) {
    return {[=](Vec2, double d, Vec2 n) {
                // inward runs from 0 on the outline to 1 at thickness pixels inside, and up
                // follows a quarter circle. Thickness 3 and d = -1.5 give inward 0.5 and up ≈
                // 0.87, so the rim tilts outward and the middle faces the viewer.
                const double inward = clamp01(-d / thickness);
                const double up = std::sqrt(1.0 - (1.0 - inward) * (1.0 - inward));
                const double side = 1.0 - inward;
                return lit(base, normalised({n.x * side, n.y * side, up + 1e-6}), ambient, shine);
            },
            true};
}

Paint sphere(Colour base, Vec2 c, double r, double ambient, double shine) {
    return {[=](Vec2 p, double, Vec2) {
                const double x = (p.x - c.x) / r;
                const double y = (p.y - c.y) / r;
                const double z2 = 1.0 - x * x - y * y;
                // Outside the ball z2 is negative and is clamped to 0, so points there get a
                // normal lying flat in the picture.
                return lit(base, normalised({x, y, std::sqrt(std::max(z2, 0.0)) + 1e-6}), ambient, shine);
            },
            false};
}

Paint verticalGradient(Colour top, Colour bottom, double y0, double y1) {
    return {[=](Vec2 p, double, Vec2) { return mix(top, bottom, clamp01((p.y - y0) / (y1 - y0))); }, false};
}

Canvas::Canvas(int width, int height, int samplesPerPixel)
    : w(width), h(height), s(samplesPerPixel), samples(static_cast<std::size_t>(width) * height * s * s) {}

void Canvas::fill(const Shape& shape, const Paint& paint, double opacity) {
    const int sw = w * s;
    const int sh = h * s;
    // The bounds widen by one pixel for the soft fringe and are clipped to the sample grid: x0 =
    // 3.2 with s = 4 starts at sample 8.
    const int x0 = std::max(0, static_cast<int>(std::floor((shape.bounds.x0 - 1.0) * s)));
    const int y0 = std::max(0, static_cast<int>(std::floor((shape.bounds.y0 - 1.0) * s)));
    const int x1 = std::min(sw, static_cast<int>(std::ceil((shape.bounds.x1 + 1.0) * s)));
    const int y1 = std::min(sh, static_cast<int>(std::ceil((shape.bounds.y1 + 1.0) * s)));
    const double step = 1.0 / s;
    const double eps = 0.25 / s;
    for (int iy = y0; iy < y1; ++iy) {
        for (int ix = x0; ix < x1; ++ix) {
            const Vec2 p{(ix + 0.5) * step, (iy + 0.5) * step};
            const double d = shape.distance(p);
            // Coverage ramps across one pixel: with s = 4, d = -0.125 gives 1, d = 0 gives 0.5 and
            // d = 0.125 gives 0.
            const double coverage = clamp01(0.5 - d * s);
            if (coverage <= 0.0) continue;
            Vec2 n{0.0, 0.0};
            if (paint.needsNormal) {
                // Central differences of the distance give its gradient, which points outward; a
                // zero gradient leaves n as zero.
                const double gx = shape.distance({p.x + eps, p.y}) - shape.distance({p.x - eps, p.y});
                const double gy = shape.distance({p.x, p.y + eps}) - shape.distance({p.x, p.y - eps});
                const double gl = std::sqrt(gx * gx + gy * gy);
                if (gl > 0.0) n = {gx / gl, gy / gl};
            }
            const Colour c = paint.colourAt(p, d, n);
            const double a = clamp01(c.a * coverage * opacity);
            Premul& dst = samples[static_cast<std::size_t>(iy) * sw + ix];
            dst.r = c.r * a + dst.r * (1.0 - a);
            dst.g = c.g * a + dst.g * (1.0 - a);
            dst.b = c.b * a + dst.b * (1.0 - a);
            dst.a = a + dst.a * (1.0 - a);
        }
    }
}

void Canvas::outlined(const Shape& shape, const Paint& paint, Colour outline, double outlineWidth) {
    // The outline is the shape grown by outlineWidth and filled first, so the shape itself covers
    // all of it except a rim of that width.
    fill(offset(shape, outlineWidth), solid(outline));
    fill(shape, paint);
}

Image Canvas::resolve() const {
    Image out(w, h);
    const int sw = w * s;
    const double n = static_cast<double>(s * s);
    auto byte = [](double v) { return static_cast<std::uint8_t>(std::floor(clamp01(v) * 255.0 + 0.5)); };
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Premul sum;
            for (int sy = 0; sy < s; ++sy)
                for (int sx = 0; sx < s; ++sx) {
                    const Premul& p = samples[static_cast<std::size_t>(y * s + sy) * sw + x * s + sx];
                    sum.r += p.r;
                    sum.g += p.g;
                    sum.b += p.b;
                    sum.a += p.a;
                }
            const double a = sum.a / n;
            Rgba8& px = out.at(x, y);
            px.a = byte(a);
            if (px.a != 0) {
                // Dividing by the summed alpha undoes the premultiplication; pixels whose alpha
                // rounds to byte 0 skip the division.
                px.r = byte(sum.r / sum.a);
                px.g = byte(sum.g / sum.a);
                px.b = byte(sum.b / sum.a);
            }
        }
    }
    out.bleedColourIntoTransparent();
    return out;
}

}  // namespace assets
