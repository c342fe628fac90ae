// Drawing the map: every view walks its visible tiles back to front, drawing each tile and then
// the drawables queued on it, so that tiles and objects overlap in the right order.
#include <algorithm>

#include "drawable.h"
#include "framework/game_dx.h"
#include "framework/globals.h"
#include "map.h"
#include "view_walk.h"

namespace {

constexpr DWORD tileVertexFormat = D3DFVF_XYZRHW | D3DFVF_TEX1;
constexpr D3DCOLOR backgroundColour = 0xFF400000;
constexpr D3DCOLOR separatorColour = 0xFFE1E10F;

// A tile of a screen row with the height that orders the row.
struct RowEntry {
    TilePlace place;
    int height;
};

struct View {
    D3DVIEWPORT8 viewport;
    int target;
};

}  // namespace

Point Map::worldToScreen(const float point[2], float refX, float refY) {
    float dx = point[0] - refX;
    float dy = point[1] - refY;
    return {64.0f * (dx - dy), 32.0f * (dx + dy) - 32.0f};
}

void Map::queueDrawable(Drawable* drawable) {
    const Rect& r = *drawable->getPosition();
    // The tile under the rectangle's far corner, the one drawn last among those it covers.
    int col = clampedIndex(r.x + r.w, cols);
    int row = clampedIndex(r.y + r.h, rows);
    const float centre[2] = {r.x + r.w * 0.5f, r.y + r.h * 0.5f};
    Point offset = worldToScreen(centre, static_cast<float>(col), static_cast<float>(row));
    std::vector<QueuedDrawable>& list = tile(col, row).drawList;
    auto before = std::find_if(list.begin(), list.end(),
                               [&](const QueuedDrawable& e) { return e.sy >= offset.y; });
    list.insert(before, {drawable, offset.x, offset.y});
}

void Map::drawTileContents(int col, int row, int sx, int sy, int ox, int oy) {
    for (const QueuedDrawable& entry : tile(col, row).drawList) {
        Drawable* drawable = entry.drawable;
        float z = drawable->getZ();
        // A negative base stands the drawable on the highest tile under it.
        float lift = z >= 0.0f ? 16.0f * z : 16.0f * maxHeightUnder(*drawable->getPosition());
        float point[2] = {sx + entry.sx, sy - lift + entry.sy};
        if (drawable->needsViewportOffset()) {
            point[0] += ox;
            point[1] += oy;
        }
        drawable->draw(point);
    }
}

void Map::drawTile(int col, int row, int sx, int sy, int ox, int oy) {
    IDirect3DDevice8* device = gameDX->getDevice();
    const Tile& t = tile(col, row);
    float cx = static_cast<float>(sx + ox);
    float cy = static_cast<float>(sy + oy);
    float h = static_cast<float>(16 * t.height);

    // The top diamond: left, top, bottom, right corner.
    const float top[4][2] = {
        {cx - 64, cy - h}, {cx, cy - h - 32}, {cx, cy - h + 32}, {cx + 64, cy - h}};
    for (int i = 0; i < 4; ++i) {
        vertices[i].x = top[i][0];
        vertices[i].y = top[i][1];
    }
    device->SetVertexShader(tileVertexFormat);
    device->SetTexture(0, t.topTexture);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 2, &vertices[0], sizeof(TileVertex));

    if (t.height < 1) {
        return;
    }
    // The two front faces from the ground up to the top. One side image spans four height units,
    // anchored at the ground; texture wrapping repeats it above that.
    float v = 1.0f - t.height * 0.25f;
    const float side[6][2] = {{cx - 64, cy},     {cx - 64, cy - h}, {cx, cy + 32},
                              {cx, cy - h + 32}, {cx + 64, cy},     {cx + 64, cy - h}};
    for (int i = 0; i < 6; ++i) {
        TileVertex& vertex = vertices[5 + i];
        vertex.x = side[i][0];
        vertex.y = side[i][1];
        if (i % 2 == 1) {
            vertex.v = v;
        }
    }
    device->SetTexture(0, t.sideTexture);
    device->DrawPrimitiveUP(D3DPT_TRIANGLESTRIP, 4, &vertices[5], sizeof(TileVertex));
}

void Map::drawView(const float target[2], int width, int height, int ox, int oy) {
    gameDX->getDevice()->Clear(0, nullptr, D3DCLEAR_TARGET, backgroundColour, 0.0f, 0);
    std::vector<TilePlace> places;
    std::vector<RowEntry> entries;
    for (ViewWalk walk(target, width, height); walk.nextRow(places);) {
        // Lowest tiles first; among equal heights the tile further right first.
        entries.clear();
        for (const TilePlace& place : places) {
            const int index[2] = {place.col, place.row};
            if (isTileOutside(index)) {
                continue;
            }
            int tileHeight = tile(place.col, place.row).height;
            auto before = std::find_if(entries.begin(), entries.end(),
                                       [&](const RowEntry& e) { return e.height >= tileHeight; });
            entries.insert(before, {place, tileHeight});
        }
        for (const RowEntry& e : entries) {
            drawTile(e.place.col, e.place.row, e.place.x, e.place.y, ox, oy);
            drawTileContents(e.place.col, e.place.row, e.place.x, e.place.y, ox, oy);
        }
    }
}

void Map::drawSplitScreen(int width, int height, int mode) {
    IDirect3DDevice8* device = gameDX->getDevice();
    D3DVIEWPORT8 saved;
    device->GetViewport(&saved);

    const DWORD w = static_cast<DWORD>(width);
    const DWORD h = static_cast<DWORD>(height);
    const DWORD halfW = w / 2;
    const DWORD halfH = h / 2;
    std::vector<View> views;
    std::vector<D3DVIEWPORT8> bars;
    switch (mode) {
        case 1:
            views = {{{0, 0, halfW - 2, h, 0.0f, 1.0f}, 0},
                     {{halfW + 2, 0, halfW - 2, h, 0.0f, 1.0f}, 1}};
            bars = {{halfW - 2, 0, 4, h, 0.0f, 1.0f}};
            break;
        case 2:
            views = {{{0, 0, w, halfH - 2, 0.0f, 1.0f}, 0},
                     {{0, halfH + 2, w, halfH - 2, 0.0f, 1.0f}, 1}};
            bars = {{0, halfH - 2, w, 4, 0.0f, 1.0f}};
            break;
        case 3:
            views = {{{0, 0, halfW - 2, halfH - 2, 0.0f, 1.0f}, 0},
                     {{halfW + 2, 0, halfW - 2, halfH - 2, 0.0f, 1.0f}, 1},
                     {{0, halfH + 2, halfW - 2, halfH - 2, 0.0f, 1.0f}, 2},
                     {{halfW + 2, halfH + 2, halfW - 2, halfH - 2, 0.0f, 1.0f}, 3}};
            bars = {{halfW - 2, 0, 4, h, 0.0f, 1.0f}, {0, halfH - 2, w, 4, 0.0f, 1.0f}};
            break;
        default:
            views = {{{0, 0, w, h, 0.0f, 1.0f}, 0}};
            break;
    }

    // A view without a target, or whose viewport the device refuses, is not drawn.
    for (const View& view : views) {
        Drawable* target = viewTargets[view.target];
        if (target == nullptr || FAILED(device->SetViewport(&view.viewport))) {
            continue;
        }
        Point centre = target->getPosition()->getCenter();
        const float point[2] = {centre.x, centre.y};
        drawView(point, static_cast<int>(view.viewport.Width),
                 static_cast<int>(view.viewport.Height), static_cast<int>(view.viewport.X),
                 static_cast<int>(view.viewport.Y));
    }
    for (const D3DVIEWPORT8& bar : bars) {
        device->SetViewport(&bar);
        device->Clear(0, nullptr, D3DCLEAR_TARGET, separatorColour, 0.0f, 0);
    }
    device->SetViewport(&saved);
}
