// Particles: their flight under gravity, their bounces off higher tiles and the ground, the edge
// of the map, the end of their life, and the square they draw.

#include "world/particle.h"

#include <gtest/gtest.h>

#include "tests/world/local_match.h"
#include "tests/world/map/map_fixture.h"

using namespace maptest;

namespace {

constexpr float dt = 0.016f;

Vector3 v(float x, float y, float z) {
    return {x, y, z};
}

// Flat ground of height 0 with a wall of height 3 in column 2 and a block of height 2 at (0, 2).
class ParticleTest : public ::testing::Test {
protected:
    void SetUp() override { match.setMap(mapOf({"0 0 3 0", "0 0 3 0", "2 0 3 0"})); }

    LocalMatch match;
};

TEST_F(ParticleTest, FallsUnderGravity) {
    Particle p(v(1.5f, 1.5f, 3.0f), v(0, 0, 0), 1.0f);
    p.update(dt);
    // The step takes the velocity after gravity: -0.24 per second, 0.00384 down.
    EXPECT_FLOAT_EQ(p.getZ(), 3.0f - 0.24f * dt);
    p.update(dt);
    EXPECT_FLOAT_EQ(p.getZ(), 3.0f - 0.24f * dt - 0.48f * dt);
}

TEST_F(ParticleTest, FliesFreelyAndItsRectangleFollowsWithoutExtent) {
    Particle p(v(0.5f, 0.5f, 5.0f), v(2.0f, 1.0f, 0), 1.0f);
    p.update(dt);
    EXPECT_FLOAT_EQ(p.getPosition()->x, 0.5f + 2.0f * dt);
    EXPECT_FLOAT_EQ(p.getPosition()->y, 0.5f + 1.0f * dt);
    EXPECT_EQ(p.getPosition()->w, 0.0f);
    EXPECT_EQ(p.getPosition()->h, 0.0f);
}

TEST_F(ParticleTest, BouncesOffTheGroundKeepingFortyPerCent) {
    Particle p(v(0.5f, 2.5f, 2.05f), v(0, 0, -5.0f), 1.0f);
    p.update(dt);
    EXPECT_FLOAT_EQ(p.getZ(), 2.05f) << "the step into the block is undone";
    p.update(dt);
    // velocity.z became -5.24 x -0.4 = 2.096; gravity takes 0.24 of it in this step.
    EXPECT_NEAR(p.getZ(), 2.05f + (2.096f - 0.24f) * dt, 1e-5f);
}

TEST_F(ParticleTest, BouncesOffTheSideOfAHigherTileWithoutReflectingItsFall) {
    Particle p(v(1.9f, 0.5f, 1.0f), v(10.0f, 0, 0), 1.0f);
    p.update(dt);
    EXPECT_FLOAT_EQ(p.getPosition()->x, 1.9f);
    EXPECT_FLOAT_EQ(p.getZ(), 1.0f);
    p.update(dt);
    EXPECT_NEAR(p.getPosition()->x, 1.9f - 4.0f * dt, 1e-5f) << "back at 40 per cent";
    EXPECT_LT(p.getZ(), 1.0f) << "still falling";
}

TEST_F(ParticleTest, ANegativeBounceFactorKeepsTheDirection) {
    Particle p(v(1.9f, 0.5f, 1.0f), v(10.0f, 0, 0), 1.0f);
    p.setBounce(-0.4f);
    p.update(dt);
    p.update(dt);
    EXPECT_NEAR(p.getPosition()->x, 1.9f + 4.0f * dt, 1e-5f);
}

TEST_F(ParticleTest, AStepOffTheMapIsUndoneAndItHangsThere) {
    Particle p(v(0.01f, 1.5f, 2.0f), v(-5.0f, 0, 0), 1.0f);
    for (int i = 0; i < 20; ++i) p.update(dt);
    EXPECT_FLOAT_EQ(p.getPosition()->x, 0.01f);
    EXPECT_FLOAT_EQ(p.getPosition()->y, 1.5f);
    EXPECT_FLOAT_EQ(p.getZ(), 2.0f);
}

TEST_F(ParticleTest, FinishesInTheStepItsLifeRunsOut) {
    Particle brief(v(1.5f, 1.5f, 1.0f), v(0, 0, 0), 0.01f);
    EXPECT_TRUE(brief.update(dt));
    Particle exact(v(1.5f, 1.5f, 1.0f), v(0, 0, 0), dt);
    EXPECT_TRUE(exact.update(dt));
    Particle longer(v(1.5f, 1.5f, 1.0f), v(0, 0, 0), 0.02f);
    EXPECT_FALSE(longer.update(dt));
    EXPECT_TRUE(longer.update(dt));
}

class ParticleDrawing : public MainWindowFixture {
protected:
    std::uint32_t rgb(int x, int y) { return pixel(x, y) & 0xFFFFFF; }
};

TEST_F(ParticleDrawing, DrawsAnUntexturedSquareWithItsTopLeftCornerAtThePoint) {
    Particle::initQuad(device());
    device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
    Particle p(v(1, 1, 1), v(0, 0, 0), 1.0f);
    p.setColour(0xFF20C0E0);
    p.setSize(6.0f);
    EXPECT_TRUE(p.needsViewportOffset());
    const float point[2] = {100.0f, 50.0f};
    p.draw(point);
    EXPECT_EQ(rgb(100, 50), 0x20C0E0u);
    EXPECT_EQ(rgb(105, 55), 0x20C0E0u);
    EXPECT_EQ(rgb(106, 52), 0u);
    EXPECT_EQ(rgb(102, 56), 0u);
    EXPECT_EQ(rgb(99, 52), 0u);
    // The default: a 3-pixel white square.
    Particle plain(v(1, 1, 1), v(0, 0, 0), 1.0f);
    const float other[2] = {200.0f, 50.0f};
    plain.draw(other);
    EXPECT_EQ(rgb(202, 52), 0xFFFFFFu);
    EXPECT_EQ(rgb(203, 52), 0u);
    Particle::releaseStatics();
}

}  // namespace
