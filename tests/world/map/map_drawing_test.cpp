// Map drawing: where drawables are queued and drawn, the order of tiles and drawables, and what
// a small hand-made map looks like in the back buffer.

#include <gtest/gtest.h>

#include <string>
#include <tuple>
#include <vector>

#include "framework/game_dx.h"
#include "map_fixture.h"
#include "world/drawable.h"

using namespace maptest;

namespace {

// A drawable that notes where and in which order it is drawn.
class Recorder : public Drawable {
public:
    // A drawable with a fixed rectangle and depth; several recorders may share one log, so their
    // names land in it in the order the map draws them.
    Recorder(Rect rect, float z = 0.0f, std::vector<std::string>* log = nullptr,
             std::string name = "", bool viewportOffset = false)
        : rect(rect), z(z), log(log), name(std::move(name)), viewportOffset(viewportOffset) {}

    // Keeps each point the map hands over, so a test checks both where and how often it was drawn.
    void draw(const float point[2]) override {
        points.push_back({point[0], point[1]});
        if (log != nullptr) log->push_back(name);
    }
    Rect* getPosition() override { return &rect; }
    float getZ() override { return z; }
    bool needsViewportOffset() override { return viewportOffset; }

    Rect rect;
    float z;
    std::vector<std::string>* log;
    std::string name;
    bool viewportOffset;
    std::vector<Point> points;
};

std::unique_ptr<Map> flatMap() {
    return mapOf(
        {"0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0", "0 0 0 0 0 0"});
}

// The size check is an ASSERT, so a wrong count ends only this helper and the calling test carries
// on.
void expectDrawnAt(const Recorder& r, float x, float y) {
    ASSERT_EQ(r.points.size(), 1u);
    EXPECT_FLOAT_EQ(r.points[0].x, x);
    EXPECT_FLOAT_EQ(r.points[0].y, y);
}

TEST(MapQueue, ADrawableGoesToTheTileUnderItsFarCornerWithItsOffsetFromThatTilesCentre) {
    auto map = flatMap();
    Recorder inside({2.25f, 3.25f, 0.5f, 0.5f});
    Recorder straddling({2.75f, 3.75f, 0.5f, 0.5f});
    Recorder beyond({5.8f, -3.0f, 0.5f, 0.5f});
    map->queueDrawable(&inside);
    map->queueDrawable(&straddling);
    map->queueDrawable(&beyond);
    // Arguments: the tile's column and row, that tile's screen point, then the view's origin, here
    // zero.
    map->drawTileContents(2, 3, 100, 200, 0, 0);
    expectDrawnAt(inside, 100, 200);
    map->drawTileContents(3, 4, 100, 200, 0, 0);
    // straddling's far corner (3.25, 4.25) lies in tile (3, 4); its centre (3, 4) is half a unit
    // back on both axes from that tile's centre (3.5, 4.5), so x moves by 0 and y by 32 × (−0.5 −
    // 0.5) = −32: 200 − 32 = 168.
    expectDrawnAt(straddling, 100, 168);
    // Beyond the grid: the nearest edge tile, (5, 0), measured from that tile's centre.
    map->drawTileContents(5, 0, 0, 0, 0, 0);
    // beyond's centre (6.05, −2.75) against tile (5, 0)'s centre (5.5, 0.5) gives offsets 0.55 and
    // −3.25: x = 64 × (0.55 + 3.25) ≈ 243.2 and y = 32 × (0.55 − 3.25) = −86.4.
    expectDrawnAt(beyond, 64.0f * (6.05f - 5.0f - (-2.75f - 0.0f)),
                  32.0f * (1.05f - 2.75f) - 32.0f);
}

// All four fall in tile (1, 1); back lies nearest the screen's top and front nearest its bottom,
// and first and second share one rectangle, so only queue order separates them.
TEST(MapQueue, ATilesDrawablesAreDrawnInScreenDepthTheLaterQueuedFirstAmongEquals) {
    auto map = flatMap();
    std::vector<std::string> log;
    Recorder front({1.5f, 1.5f, 0.45f, 0.45f}, 0.0f, &log, "front");
    Recorder back({1.05f, 1.05f, 0.45f, 0.45f}, 0.0f, &log, "back");
    Recorder first({1.25f, 1.25f, 0.5f, 0.5f}, 0.0f, &log, "first queued");
    Recorder second({1.25f, 1.25f, 0.5f, 0.5f}, 0.0f, &log, "second queued");
    for (Recorder* r : {&front, &first, &back, &second}) map->queueDrawable(r);
    map->drawTileContents(1, 1, 0, 0, 0, 0);
    EXPECT_EQ(log, (std::vector<std::string>{"back", "second queued", "first queued", "front"}));

    log.clear();
    map->clearQueuedDrawables();
    map->drawTileContents(1, 1, 0, 0, 0, 0);
    EXPECT_TRUE(log.empty());
}

// Heights are 0 at (0, 0) and 3 at (1, 0): a negative z stands a drawable on the highest tile
// under it, while z 2.5 is taken as its height whatever the ground.
TEST(MapQueue, ANegativeBaseStandsOnTheHighestTileUnderTheDrawable) {
    auto map = mapOf({"0 3", "0 0"});
    Recorder onGround({0.25f, 0.25f, 0.5f, 0.5f}, -1.0f);
    Recorder onTile({1.25f, 0.25f, 0.5f, 0.5f}, -1.0f);
    Recorder raisedOnGround({0.25f, 0.25f, 0.5f, 0.5f}, 2.5f);
    Recorder raisedOnTile({1.25f, 0.25f, 0.5f, 0.5f}, 2.5f);
    for (Recorder* r : {&onGround, &onTile, &raisedOnGround, &raisedOnTile}) map->queueDrawable(r);
    map->drawTileContents(0, 0, 0, 100, 0, 0);
    map->drawTileContents(1, 0, 0, 100, 0, 0);
    // 3 height units make 48 px, so one unit is 16 px.
    EXPECT_FLOAT_EQ(onGround.points.at(0).y - onTile.points.at(0).y, 48.0f);
    // 2.5 × 16 = 40 px.
    EXPECT_FLOAT_EQ(raisedOnGround.points.at(0).y, onGround.points.at(0).y - 40.0f);
    EXPECT_FLOAT_EQ(raisedOnTile.points.at(0).y, raisedOnGround.points.at(0).y);
}

TEST(MapQueue, OnlyDrawablesInRenderTargetPixelsTakeTheViewsOrigin) {
    auto map = flatMap();
    Recorder animated({2.25f, 3.25f, 0.5f, 0.5f});
    Recorder particle({2.25f, 3.25f, 0.5f, 0.5f}, 0.0f, nullptr, "", true);
    map->queueDrawable(&animated);
    map->queueDrawable(&particle);
    // Only the particle, which answers true to needsViewportOffset, gets the origin added: 10 +
    // 402 = 412, 20 + 7 = 27.
    map->drawTileContents(2, 3, 10, 20, 402, 7);
    expectDrawnAt(animated, 10, 20);
    expectDrawnAt(particle, 412, 27);
}

class MapDrawing : public TileSetFixture {
protected:
    std::uint32_t rgb(int x, int y) { return pixel(x, y) & 0xFFFFFF; }
};

// In one screen row the lowest tiles come first, and of equal heights the one further right;
// rows go from the back to the front; each tile's drawables follow it.
TEST_F(MapDrawing, ViewDrawsRowsBackToFrontAndEachRowFromItsLowestTile) {
    auto map = mapOf({"0 0 1", "0 1 0", "2 0 0"});
    std::vector<std::string> log;
    std::vector<std::unique_ptr<Recorder>> recorders;
    // Queued out of drawing order, so the log can only come out right through the map's own
    // ordering.
    for (auto [col, row] : {std::pair{2, 2}, {0, 2}, {1, 1}, {2, 0}, {0, 0}}) {
        std::string name = "(" + std::to_string(col) + ", " + std::to_string(row) + ")";
        recorders.push_back(std::make_unique<Recorder>(Rect{col + 0.25f, row + 0.25f, 0.5f, 0.5f},
                                                       0.0f, &log, name));
        map->queueDrawable(recorders.back().get());
    }
    const float target[2] = {1.5f, 1.5f};
    map->drawView(target, 800, 600, 0, 0);
    // By col + row, (0, 0) has 0 and (2, 2) has 4; (2, 0), (1, 1) and (0, 2) share 2, where height
    // 2 puts (0, 2) last and the tie puts (2, 0), further right, before (1, 1).
    EXPECT_EQ(log, (std::vector<std::string>{"(0, 0)", "(2, 0)", "(1, 1)", "(0, 2)", "(2, 2)"}));
}

// A 3 by 3 map around the centre of tile (1, 1): tile (2, 2), four units high, stands right in
// front of (1, 1), so that its top covers that of (1, 1) exactly.
TEST_F(MapDrawing, RendersTheBackgroundTileTopsAndSideFacesInOverlapOrder) {
    bool loaded = false;
    auto map = loadText(
        "3 3\n"
        "0 0 1 - 0  0 0 1 - 0  0 0 1\n"
        "0 0 1 - 0  0 3 1 - 0  0 0 1\n"
        "0 0 1 - 0  0 0 1 - 0  4 1 2\n",
        &loaded);
    ASSERT_TRUE(loaded);
    Recorder target({1.25f, 1.25f, 0.5f, 0.5f});
    map->setViewTarget(&target, 0);
    map->drawSplitScreen(800, 600, 0);

    // Tile (1, 1) has its centre at (400, 300); (0, 0) lies 64 px above, (2, 2) 64 px below.
    EXPECT_EQ(rgb(10, 10), 0x400000u) << "background outside the map";
    EXPECT_EQ(rgb(400, 236), tileColours[0]) << "top of tile (0, 0)";
    // Tile (2, 2)'s ground lies 64 px lower, and 4 × 16 = 64 px of height lift its top back to y
    // 300, so its texture 1 shows rather than (1, 1)'s texture 3.
    EXPECT_EQ(rgb(400, 300), tileColours[1]) << "top of the high tile in front of (1, 1)";
    EXPECT_EQ(rgb(368, 348), tileColours[2]) << "left face of the high tile";
    EXPECT_EQ(rgb(432, 348), tileColours[2]) << "right face of the high tile";
    EXPECT_EQ(rgb(400, 390), tileColours[2]) << "near the bottom corner of its faces";
    EXPECT_EQ(rgb(400, 420), 0x400000u) << "below the map";
}

TEST_F(MapDrawing, ATileWithoutTexturesIsDrawnPlain) {
    bool loaded = false;
    // Texture numbers 7 and 9 lie beyond the four images, and height 2 raises the top 2 × 16 = 32
    // px.
    auto map = loadText("1 1\n2 7 9\n", &loaded);
    ASSERT_TRUE(loaded);
    Recorder target({0.25f, 0.25f, 0.5f, 0.5f});
    map->setViewTarget(&target, 0);
    map->drawSplitScreen(800, 600, 0);
    EXPECT_EQ(rgb(400, 300 - 32), 0xFFFFFFu) << "top";
    EXPECT_EQ(rgb(400 - 32, 300 + 16 - 16), 0xFFFFFFu) << "left face";
}

struct Spot {
    int x, y;
};

struct SplitCase {
    int mode;
    std::vector<Spot> viewCentres;  // of views 0, 1, ...
    std::vector<Spot> bars;
    std::vector<Spot> background;  // just beside the bars
};

// With a 4 px bar, 796 px split into two views of 398: view 0 spans x 0 to 397 (centre 199), the
// bar 398 to 401, view 1 402 to 799 (centre 601); rows split the same way, giving 149, 451 and
// bars at y 298 to 301.
const SplitCase splitCases[] = {
    {0, {{400, 300}}, {}, {{400, 590}}},
    {7, {{400, 300}}, {}, {{400, 590}}},
    {1,
     {{199, 300}, {601, 300}},
     {{398, 590}, {399, 590}, {400, 590}, {401, 590}},
     {{397, 50}, {402, 50}}},
    {2,
     {{400, 149}, {400, 451}},
     {{10, 298}, {10, 299}, {10, 300}, {10, 301}},
     {{10, 297}, {10, 302}}},
    {3,
     {{199, 149}, {601, 149}, {199, 451}, {601, 451}},
     {{398, 590}, {401, 590}, {10, 298}, {10, 301}},
     {{397, 50}, {402, 50}, {10, 297}, {10, 302}}},
};

// Each view follows its own target, the centre of a tile with a top image of its own; the views
// lie 4 px apart with a bar between them.
TEST_F(MapDrawing, SplitScreenViewsFollowTheirTargetsWithBarsBetween) {
    // Tile (col, row) has top texture col + 2 × row, so target i stands on a tile of colour
    // tileColours[i].
    auto map = loadText("2 2\n0 0 1 - 0 0 1 1\n0 2 1 - 0 0 3 1\n");
    Recorder targets[4] = {
        Recorder({0.25f, 0.25f, 0.5f, 0.5f}), Recorder({1.25f, 0.25f, 0.5f, 0.5f}),
        Recorder({0.25f, 1.25f, 0.5f, 0.5f}), Recorder({1.25f, 1.25f, 0.5f, 0.5f})};
    for (int view = 0; view < 4; ++view) map->setViewTarget(&targets[view], view);
    for (const SplitCase& c : splitCases) {
        D3DVIEWPORT8 before{};
        // The test expects drawSplitScreen to hand back the viewport it found, whatever it sets
        // per view.
        device()->GetViewport(&before);
        // Cleared to black, so the 0x400000 background and the bars can only come from this mode's
        // drawing.
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        map->drawSplitScreen(800, 600, c.mode);
        for (std::size_t view = 0; view < c.viewCentres.size(); ++view) {
            const Spot& s = c.viewCentres[view];
            EXPECT_EQ(rgb(s.x, s.y), tileColours[view]) << "mode " << c.mode << ", view " << view;
        }
        for (const Spot& s : c.bars)
            EXPECT_EQ(rgb(s.x, s.y), 0xE1E10Fu)
                << "mode " << c.mode << " at " << s.x << ", " << s.y;
        for (const Spot& s : c.background)
            EXPECT_EQ(rgb(s.x, s.y), 0x400000u)
                << "mode " << c.mode << " at " << s.x << ", " << s.y;
        D3DVIEWPORT8 after{};
        device()->GetViewport(&after);
        EXPECT_EQ(std::tie(after.X, after.Y, after.Width, after.Height),
                  std::tie(before.X, before.Y, before.Width, before.Height))
            << "mode " << c.mode;
    }
}

TEST_F(MapDrawing, OneViewWithoutATargetDrawsNothing) {
    auto map = mapOf({"0 0", "0 0"});
    device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF123456, 0.0f, 0);
    map->drawSplitScreen(800, 600, 0);
    EXPECT_EQ(rgb(400, 300), 0x123456u);
    EXPECT_EQ(rgb(5, 5), 0x123456u);
}

}  // namespace
