/*
 * Builds the test scene as plain data and replays it on a Canvas. gameFrame and spriteField fill a
 * Layout from fixed integer formulas, so one size always yields the same calls. A Builder turns
 * each image path into an index into layout.images, adding a path only the first time it is asked
 * for. draw then passes the calls to the Canvas in the order clear, tiles, sprites, particles,
 * panels, text, finish.
 */
#include "game_scene.h"

#include <map>

namespace scene {

namespace {

constexpr const char* kDirections[4] = {"DownLeft", "DownRight", "UpLeft", "UpRight"};
constexpr const char* kBombDirections[4] = {"DL", "DR", "UL", "UR"};

// Holds a reference to the layout, so it must not outlive it; its map knows only the paths added
// through this Builder.
class Builder {
public:
    explicit Builder(Layout& layout) : layout_(layout) {}

    int image(const std::string& path) {
        // emplace keeps an existing entry, so a repeated path returns its first index; a new path
        // gets the current image count, which is the slot push_back fills next.
        auto [at, added] = indexes_.emplace(path, static_cast<int>(layout_.images.size()));
        if (added) layout_.images.push_back(Image{path});
        return at->second;
    }

private:
    Layout& layout_;
    std::map<std::string, int> indexes_;
};

// Tiles of 128 x 64 in rows half a tile apart, as the map walk visits them, far rows first;
// heights 0 to 3, each height unit 16 pixels up.
void layTiles(Layout& layout, Builder& images) {
    // Covers the frame with rows and columns to spare: 800 x 600 gives 600 / 32 + 4 = 22 rows of
    // 800 / 128 + 2 = 8 tiles.
    const int rows = layout.height / 32 + 4;
    const int columns = layout.width / 128 + 2;
    for (int row = 0; row < rows; ++row) {
        for (int column = 0; column < columns; ++column) {
            // Row 1, column 0 gives height 7 % 4 = 3, centre cx = -64 (odd rows shift half a tile
            // left), cy = 32 - 16 + 24 = 40, and h = 48.
            const int height = (row * 7 + column * 3) % 4;
            const float cx = float(column * 128 - (row % 2) * 64);
            const float cy = float(row * 32 - 16) + 24.0f;
            const float h = 16.0f * height;
            TileCall tile{};
            tile.top = images.image("grfx/tiles/" + std::to_string((row + column) % 14) + ".bmp");
            tile.side =
                images.image("grfx/tiles/" + std::to_string((row * 3 + column) % 14) + ".bmp");
            const float tx[4] = {cx - 64, cx, cx, cx + 64};
            const float ty[4] = {cy - h, cy - h - 32, cy - h + 32, cy - h};
            const float tu[4] = {0, 0, 1, 1};
            const float tv[4] = {1, 0, 1, 0};
            for (int i = 0; i < 4; ++i) {
                tile.x[i] = tx[i];
                tile.y[i] = ty[i];
                tile.u[i] = tu[i];
                tile.v[i] = tv[i];
            }
            // Only tiles above height 0 get side faces.
            tile.faces = height > 0;
            // v runs from t to 1 over a face, a quarter of the texture per height unit: height 3
            // gives t = 0.25.
            const float t = 1.0f - height * 0.25f;
            const float fx[6] = {cx - 64, cx - 64, cx, cx, cx + 64, cx + 64};
            const float fy[6] = {cy, cy - h, cy + 32, cy - h + 32, cy, cy - h};
            const float fu[6] = {0, 0, 1, 1, 2, 2};
            const float fv[6] = {1, t, 1, t, 1, t};
            for (int i = 0; i < 6; ++i) {
                tile.fx[i] = fx[i];
                tile.fy[i] = fy[i];
                tile.fu[i] = fu[i];
                tile.fv[i] = fv[i];
            }
            layout.tiles.push_back(tile);
        }
    }
}

// A spread of positions over the frame, between pixels as the map's projection places objects.
float spreadX(int i, int width, int span) {
    // Needs width greater than span, or the modulo is by zero or a negative. The remainder keeps x
    // below width - span, and the fraction puts the sprite between pixels: i = 1, width 800, span
    // 64 gives 97 % 736 + 0.37 = 97.37.
    return float((i * 97) % (width - span)) + 0.37f;
}

float spreadY(int i, int height, int span) {
    return float((i * 53) % (height - span)) + 0.61f;
}

}  // namespace

Layout gameFrame(int width, int height) {
    Layout layout{width, height, {}, {}, {}, {}, {}, "60"};
    Builder images(layout);
    layTiles(layout, images);
    for (int i = 0; i < 100; ++i) {
        const std::string frame = std::to_string(i % 12) + ".dds";
        const std::string direction = kBombDirections[i % 4];
        const float x = spreadX(i * 3 + 1, width, 64), y = spreadY(i * 3 + 1, height, 128);
        layout.sprites.push_back(
            {images.image("grfx/BombFeet/F" + direction + frame), x, y, 1.0f, 0xFFFFFFFFu});
        layout.sprites.push_back(
            {images.image("grfx/Bomb/B" + direction + frame), x, y - 8.0f, 1.0f, 0xFFFFFFFFu});
    }
    for (int i = 0; i < 16; ++i) {
        const std::string frame = std::to_string(i % 12) + ".dds";
        const std::string direction = kDirections[i % 4];
        const float x = spreadX(i * 7 + 2, width, 64), y = spreadY(i * 7 + 2, height, 128);
        // Each player's figure in its own colour.
        const std::uint32_t colour = 0xFF000000u | (0x404040u + 0x0B1D2Fu * std::uint32_t(i));
        // The tint goes to the body suit only. For i up to 15 the added value stays below
        // 0x1000000 (15 gives 0xE6F601), so no carry reaches the alpha byte.
        layout.sprites.push_back(
            {images.image("grfx/BodySuit/" + direction + frame), x, y, 1.0f, colour});
        layout.sprites.push_back(
            {images.image("grfx/Face/" + direction + "Face" + frame), x, y, 1.0f, 0xFFFFFFFFu});
    }
    for (int i = 0; i < 12; ++i) {
        layout.sprites.push_back(
            {images.image("grfx/Explosion/Exp" + std::to_string(i % 7) + ".dds"),
             spreadX(i * 11 + 5, width, 160), spreadY(i * 11 + 5, height, 160), 2.3f, 0xFFFFFFFFu});
    }
    for (int i = 0; i < 300; ++i) {
        // The modulo by width - 3 and height - 3 keeps each 3-pixel square inside the frame.
        // OR-ing in 0xFF000000 keeps alpha opaque even once i * 0x010305 passes 24 bits, from i =
        // 254 on.
        layout.particles.push_back({float((i * 131) % (width - 3)), float((i * 71) % (height - 3)),
                                    3.0f, 0xFF000000u | (0xFFC040u ^ std::uint32_t(i * 0x010305))});
    }
    // Eight panels along the top and eight along the bottom, three images each.
    for (int i = 0; i < 16; ++i) {
        const float x = float((i % 8) * (width / 8) + 4);
        const float y = i < 8 ? 20.0f : float(height - 36);
        for (int k = 0; k < 3; ++k) {
            layout.panels.push_back(
                {images.image("grfx/HUD/" + std::to_string((i + k * 5) % 17) + ".png"),
                 x + 32.0f * k, y, 1.0f, 0xFFFFFFFFu});
        }
    }
    return layout;
}

Layout spriteField(int width, int height, int count) {
    Layout layout{width, height, {}, {}, {}, {}, {}, ""};
    Builder images(layout);
    for (int i = 0; i < count; ++i) {
        const std::string path =
            std::string("grfx/BodySuit/") + kDirections[i % 4] + std::to_string(i % 12) + ".dds";
        layout.sprites.push_back({images.image(path), spreadX(i, width, 64),
                                  spreadY(i, height, 128), 1.0f, 0xFFFFFFFFu});
    }
    return layout;
}

// Later calls paint over earlier ones, so changing this order changes the frame's pixels; text is
// skipped when empty, as in spriteField.
void draw(const Layout& layout, Canvas& canvas) {
    canvas.clear(0xFF000000u);
    for (const TileCall& tile : layout.tiles) canvas.tile(tile);
    for (const SpriteCall& sprite : layout.sprites) canvas.sprite(sprite);
    for (const ParticleCall& particle : layout.particles) canvas.particle(particle);
    for (const SpriteCall& panel : layout.panels) canvas.sprite(panel);
    if (!layout.text.empty()) canvas.text(layout.text, 0, 0);
    canvas.finish();
}

}  // namespace scene
