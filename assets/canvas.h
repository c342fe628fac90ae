// A supersampled drawing surface: shapes are painted at several samples per pixel and averaged
// down when the image is taken out, which gives smooth edges.
#pragma once

#include <functional>
#include <vector>

#include "image.h"
#include "shape.h"

namespace assets {

// Straight-alpha colour, each channel 0 to 1.
struct Colour {
    double r = 0.0, g = 0.0, b = 0.0, a = 1.0;
};
Colour rgb(int r, int g, int b, double a = 1.0);
Colour grey(double v, double a = 1.0);
Colour mix(Colour a, Colour b, double t);
Colour scaled(Colour c, double factor);

// The colour of a shape at a point; d is the signed distance, n the outward unit normal of the
// shape's outline there (only computed when the paint asks for it).
struct Paint {
    std::function<Colour(Vec2 p, double d, Vec2 n)> colourAt;
    bool needsNormal = false;
};

Paint solid(Colour c);
// Lit as a rounded cushion whose edge falls off over `thickness` pixels, light from the upper left.
Paint pillow(Colour base, double thickness, double ambient = 0.5, double shine = 0.25);
// Lit as a ball of the given centre and radius.
Paint sphere(Colour base, Vec2 centre, double radius, double ambient = 0.35, double shine = 0.6);
// Vertical gradient from `top` at y0 to `bottom` at y1.
Paint verticalGradient(Colour top, Colour bottom, double y0, double y1);

class Canvas {
public:
    Canvas(int width, int height, int samplesPerPixel = 4);

    int width() const { return w; }
    int height() const { return h; }

    void fill(const Shape& shape, const Paint& paint, double opacity = 1.0);
    // The shape over a dark outline of the given width.
    void outlined(const Shape& shape, const Paint& paint, Colour outline, double outlineWidth = 1.25);

    // Averages the samples down to pixels and bleeds colour into the transparent ones.
    Image resolve() const;

private:
    struct Premul {
        double r = 0.0, g = 0.0, b = 0.0, a = 0.0;
    };
    int w, h, s;
    std::vector<Premul> samples;
};

}  // namespace assets
