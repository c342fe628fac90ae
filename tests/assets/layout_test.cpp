// The sprites sit where the game's draw offsets expect them: the figure's feet at row 96, the
// bomb's bottom at row 100 centred on x = 32, the feet at x = 38 in rows 50 to 80, the
// explosion around (24, 32), the power-up discs around (32, 34).

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "assets/art.h"

namespace {

struct Bounds {
    int left = 1 << 20, top = 1 << 20, right = -1, bottom = -1;
    double centreX() const { return (left + right + 1) / 2.0; }
    double centreY() const { return (top + bottom + 1) / 2.0; }
};

// The box around the pixels at least half opaque, optionally only within rows [fromRow, toRow).
Bounds opaqueBounds(const assets::Image& image, int fromRow = 0, int toRow = 1 << 20) {
    Bounds b;
    for (int y = std::max(0, fromRow); y < std::min(image.height(), toRow); ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.at(x, y).a >= 128) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

}  // namespace

TEST(SpriteLayout, FiguresStandOnRow96AndAreAboutSixtyFourPixelsTall) {
    for (int d = 0; d < 4; ++d) {
        const auto body = assets::bodySuitFrames(d);
        // Standing, the soles are on row 96; walking, the feet step a little before and behind it.
        const Bounds standing = opaqueBounds(body[0]);
        EXPECT_NEAR(standing.bottom, 96, 1.5) << "direction " << d;
        for (int f = 0; f < assets::walkFrames; ++f) {
            SCOPED_TRACE("direction " + std::to_string(d) + " frame " + std::to_string(f));
            const Bounds b = opaqueBounds(body[static_cast<std::size_t>(f)]);
            EXPECT_NEAR(b.bottom, 96, 4.5);
            EXPECT_NEAR(b.centreX(), 32.0, 5.0);
            EXPECT_LE(b.top, 36);
            EXPECT_GE(b.top, 24);
        }
        // The face lies on the head, around row 44.
        const Bounds face = opaqueBounds(assets::faceFrames(d)[0]);
        EXPECT_GE(face.top, 30);
        EXPECT_LE(face.bottom, 62);
    }
}

TEST(SpriteLayout, BombsRestOnRow100CentredOnColumn32) {
    for (int d = 0; d < 4; ++d)
        for (const assets::Image& frame : assets::bombFrames(d)) {
            SCOPED_TRACE("direction " + std::to_string(d));
            const Bounds ball = opaqueBounds(frame, 70, 128);
            EXPECT_NEAR(ball.bottom, 99, 1.5);
            EXPECT_NEAR(ball.centreX(), 32.0, 1.0);
        }
}

TEST(SpriteLayout, BombFeetStepInRows50To80AroundColumn38) {
    for (int d = 0; d < 4; ++d)
        for (const assets::Image& frame : assets::bombFeetFrames(d)) {
            SCOPED_TRACE("direction " + std::to_string(d));
            const Bounds b = opaqueBounds(frame);
            EXPECT_GE(b.top, 46);
            EXPECT_LE(b.bottom, 81);
            EXPECT_GE(b.bottom, 76);
            EXPECT_NEAR(b.centreX(), 38.0, 3.0);
        }
}

TEST(SpriteLayout, ExplosionGrowsToRadius24AroundItsCentre) {
    const auto frames = assets::explosionFrames();
    ASSERT_EQ(frames.size(), 7u);
    int previousWidth = 0;
    for (std::size_t f = 0; f < 4; ++f) {
        const Bounds b = opaqueBounds(frames[f]);
        EXPECT_NEAR(b.centreX(), 24.0, 3.0) << f;
        EXPECT_NEAR(b.centreY(), 32.0, 3.0) << f;
        EXPECT_GT(b.right - b.left, previousWidth) << f;
        previousWidth = b.right - b.left;
    }
    EXPECT_NEAR(previousWidth / 2.0, 24.0, 4.0);
}

TEST(SpriteLayout, PowerUpDiscsHaveRadius24AroundTheirCentre) {
    for (char kind : std::string("BDEGHTZ")) {
        const Bounds b = opaqueBounds(assets::powerUpIcon(kind));
        EXPECT_NEAR(b.centreX(), 32.0, 1.0) << kind;
        EXPECT_NEAR(b.centreY(), 34.0, 1.0) << kind;
        EXPECT_NEAR((b.right - b.left + 1) / 2.0, 24.0, 1.5) << kind;
    }
}
