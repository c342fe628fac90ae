// The walk of a view over the tiles: where it starts, which tiles each screen row visits, and
// where it ends.

#include "world/view_walk.h"

#include <gtest/gtest.h>

#include <vector>

#include "world/map.h"

void PrintTo(const TilePlace& p, std::ostream* out) {
    *out << "tile (" << p.col << ", " << p.row << ") at (" << p.x << ", " << p.y << ")";
}

namespace {

std::vector<std::vector<TilePlace>> walkRows(float x, float y, int width, int height) {
    const float target[2] = {x, y};
    std::vector<std::vector<TilePlace>> rows;
    std::vector<TilePlace> places;
    for (ViewWalk walk(target, width, height); walk.nextRow(places);) rows.push_back(places);
    return rows;
}

TEST(ViewWalk, CoversAnEightHundredBySixHundredViewFromAboveItsTopToBelowItsBottom) {
    const auto rows = walkRows(5.5f, 5.5f, 800, 600);
    ASSERT_EQ(rows.size(), 27u);
    std::vector<TilePlace> firstRow;
    for (int i = 0; i < 8; ++i) firstRow.push_back({-5 + i, 3 - i, -112 + 128 * i, -84});
    EXPECT_EQ(rows[0], firstRow);
    EXPECT_EQ(rows[1].front(), (TilePlace{-4, 3, -48, -52}));
    EXPECT_EQ(rows[1].back(), (TilePlace{3, -4, 848, -52}));
    EXPECT_EQ(rows.back().front().y, 748);
    // Every row half a tile below the one before, each starting half a tile left or right of it.
    for (std::size_t i = 1; i < rows.size(); ++i) {
        EXPECT_EQ(rows[i].front().y, rows[i - 1].front().y + 32);
        EXPECT_EQ(std::abs(rows[i].front().x - rows[i - 1].front().x), 64);
    }
}

TEST(ViewWalk, PutsTheTargetAtTheViewsCentre) {
    struct Case {
        float x, y;
        int expectX, expectY;  // where the centre of tile (5, 7) lies
    } cases[] = {{5.5f, 7.5f, 400, 300}, {5.0f, 7.0f, 400, 332}, {5.75f, 7.5f, 384, 292}};
    for (const Case& c : cases) {
        bool found = false;
        for (const auto& row : walkRows(c.x, c.y, 800, 600))
            for (const TilePlace& p : row)
                if (p.col == 5 && p.row == 7) {
                    EXPECT_EQ(p.x, c.expectX) << c.x << ", " << c.y;
                    EXPECT_EQ(p.y, c.expectY) << c.x << ", " << c.y;
                    found = true;
                }
        EXPECT_TRUE(found);
    }
}

TEST(ViewWalk, ScreenProjection) {
    const float point[2] = {3.5f, 2.0f};
    Point offset = Map::worldToScreen(point, 1.0f, 1.0f);
    EXPECT_FLOAT_EQ(offset.x, 64.0f * 1.5f);
    EXPECT_FLOAT_EQ(offset.y, 32.0f * 3.5f - 32.0f);
}

}  // namespace
