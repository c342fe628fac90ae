// Triangle rasterization as Direct3D does it for pre-transformed vertices: pixel centres at
// integer coordinates, the top-left fill rule, clipping to a rectangle (the viewport), texture
// coordinates and diffuse colour interpolated linearly across the triangle. Spans are drawn row
// by row with incremental stepping.
#pragma once

#include <cstdint>
#include <vector>

#include "quad_images.h"

enum class TextureFilter { Point, Linear };
enum class TextureAddress { Wrap, Clamp };

struct RasterTarget {
    std::uint32_t* pixels;
    int pitch;  // in pixels
    int width;
    int height;
};

// Half-open: left <= x < right, top <= y < bottom.
struct RasterRect {
    int left;
    int top;
    int right;
    int bottom;
};

// Where a texture row's visible texels lie: every texel of the row with an alpha above zero is in
// columns begin to end - 1; begin == end when the row has none.
struct TexelExtent {
    int begin;
    int end;
};

// texels null: no texture, which reads as opaque white. Sides are powers of two. extents, where
// given, has one entry per row: blended drawing then skips the pixels that could only read
// transparent texels, which leave the target as it is.
struct RasterTexture {
    const std::uint32_t* texels = nullptr;
    int width = 0;
    int height = 0;
    const TexelExtent* extents = nullptr;
    // A number that stands for these texels as they are now and for nothing else, ever; 0 where
    // there is none. A batch keeps the pixels of repeated opaque strips that read named texels.
    std::uint64_t contents = 0;
};

struct RasterState {
    RasterTexture texture;
    TextureFilter magFilter = TextureFilter::Point;
    TextureFilter minFilter = TextureFilter::Point;
    TextureAddress address = TextureAddress::Wrap;
    bool blend = false;  // source-alpha blending; otherwise the pixel is replaced
    // Triangles wound counter-clockwise on the screen are not drawn (Direct3D's default
    // D3DCULL_CCW); otherwise both windings are.
    bool cullCounterClockwise = false;
};

struct RasterVertex {
    float x;
    float y;
    float u;
    float v;
    std::uint32_t diffuse;  // 0xFFFFFFFF where the vertex has no colour
};

// Draws the triangle in either winding, unless the state culls its winding. A triangle with a
// coordinate that is not finite or lies beyond a guard band of a million pixels is not drawn.
void rasterizeTriangle(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
                       const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);

// Triangles recorded, set up once (prepare, any part of them at a time) and drawn later, any band
// of rows at a time: preparing the parts and drawing the bands one after another, in any order or
// at the same time on several threads, gives the same pixels as drawing every triangle whole in
// the order added. What the triangles read and write must stay as it is until they are drawn.
class TriangleBatch {
public:
    TriangleBatch();
    ~TriangleBatch();
    TriangleBatch(const TriangleBatch&) = delete;
    TriangleBatch& operator=(const TriangleBatch&) = delete;

    // As rasterizeTriangle, drawn at draw() once prepared.
    void add(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
             const RasterVertex& a, const RasterVertex& b, const RasterVertex& c);
    // An axis-aligned rectangle, its corners in order around it, whose values are interpolated
    // linearly from its first three corners: the pixels of its two triangles, one span a row.
    void addRectangle(const RasterTarget& target, const RasterRect& clip, const RasterState& state,
                      const RasterVertex corners[4]);
    // Sets up the triangles first to last - 1, in the order added; every one before draw().
    void prepare(int first, int last);
    // Rows top to bottom - 1 of every triangle, in the order they were added.
    void draw(int top, int bottom) const;
    int size() const;
    bool empty() const;
    void clear();

private:
    struct Triangle;
    struct Prepared;
    // The rows that each triangle draws (none before it is prepared or when it covers nothing),
    // kept apart from the set-up so that a band passes over the triangles it misses quickly.
    struct RowRange {
        int top;
        int bottom;
    };
    void record(const Triangle& triangle);
    void findImage(Triangle& pair);
    void prepareImage(std::size_t at);

    std::vector<Triangle> triangles_;
    std::vector<Prepared> prepared_;  // kept, as many as ever recorded at once, from batch to batch
    std::vector<RowRange> rows_;
    QuadImages images_;
};
