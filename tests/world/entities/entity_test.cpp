// The collision test that all entities share, and the turn-around of a direction.

#include "world/entity.h"

#include <gtest/gtest.h>

#include <cmath>

#include "framework/game_dx.h"
#include "framework/globals.h"

namespace {

// An entity with a chosen base and extent; getZ keeps the default unless a base is given.
class Block : public Entity {
public:
    // Entity is built with the rect and 0, and the vertical extent goes into the inherited height
    // afterwards. With ownBase false, getZ falls back to Entity::getZ, which the default-base test
    // expects to give -1.
    Block(Rect rect, float extent, float base, bool ownBase = true)
        : Entity(rect, 0), base(base), ownBase(ownBase) {
        height = extent;
    }
    void draw(const float*) override {}
    float getZ() override { return ownBase ? base : Entity::getZ(); }
    bool update(float) override { return false; }
    // Sets the inherited direction to any int, including values outside 0 to 3, so
    // reverseDirection can be tried on them.
    void setDirection(int value) { direction = value; }

private:
    float base;
    bool ownBase;
};

// Entities hold an Animation, which registers with the graphics roots; no device is needed.
class EntityTest : public ::testing::Test {
protected:
    // Points the global gameDX at this fixture's dx for the test, and TearDown clears it so no
    // later test keeps a pointer to a destroyed object.
    void SetUp() override { gameDX = &dx; }
    void TearDown() override { gameDX = nullptr; }

    GameDX dx;
};

struct CollisionCase {
    const char* name;
    Rect a;
    float aHeight, aBase;
    Rect b;
    float bHeight, bBase;
    bool collides;
};

// Every comparison with NaN is false, so each NaN case below expects no collision.
const float nan = std::nanf("");

const CollisionCase collisionCases[] = {
    {"edges touching", {0, 0, 1, 1}, 1, 0, {1, 0, 1, 1}, 1, 0, true},
    {"corners touching", {0, 0, 1, 1}, 1, 0, {1, 1, 1, 1}, 1, 0, true},
    {"just apart along x", {0, 0, 1, 1}, 1, 0, {1.0001f, 0, 1, 1}, 1, 0, false},
    {"just apart along y", {0, 0, 1, 1}, 1, 0, {0, 1.0001f, 1, 1}, 1, 0, false},
    {"other side along x", {2, 0, 1, 1}, 1, 0, {0, 0, 1, 1}, 1, 0, false},
    {"standing exactly on top", {0, 0, 1, 1}, 1, 2, {0, 0, 1, 1}, 2, 0, false},
    {"a little lower than on top", {0, 0, 1, 1}, 1, 1.999f, {0, 0, 1, 1}, 2, 0, true},
    {"below the other, reaching up into it", {0, 0, 1, 1}, 1, 0, {0, 0, 1, 1}, 1, 0.5f, true},
    {"equal bases, flat one tested", {0, 0, 1, 1}, 0, 0, {0, 0, 1, 1}, 2, 0, false},
    {"equal bases, tall one tested", {0, 0, 1, 1}, 2, 0, {0, 0, 1, 1}, 0, 0, true},
    {"NaN x", {nan, 0, 1, 1}, 1, 0, {0, 0, 1, 1}, 1, 0, false},
    {"NaN width of the other", {0, 0, 1, 1}, 1, 0, {0, 0, nan, 1}, 1, 0, false},
    {"NaN height along y", {0, 0, 1, nan}, 1, 0, {0, 0, 1, 1}, 1, 0, false},
};

TEST_F(EntityTest, CollisionTestOverlapsClosedRectanglesAndOpenVerticalExtents) {
    for (const CollisionCase& c : collisionCases) {
        Block a(c.a, c.aHeight, c.aBase);
        Block b(c.b, c.bHeight, c.bBase);
        // The case name is added to the failure message, so a failing row can be found.
        EXPECT_EQ(a.collidesWith(&b), c.collides) << c.name;
    }
}

TEST_F(EntityTest, DefaultBaseCollidesAsIfItWereAtMinusOne) {
    Block standing({0, 0, 1, 1}, 1.5f, 0.0f, false);
    Block atMinusOne({0, 0, 1, 1}, 1.0f, -1.0f);
    Block atHalf({0, 0, 1, 1}, 1.0f, 0.5f);
    Block atOne({0, 0, 1, 1}, 1.0f, 1.0f);
    // Extent 1.5 from -1 reaches 0.5, so the block at 0.5 only touches the open top and misses.
    EXPECT_FLOAT_EQ(standing.getZ(), -1.0f);
    // It reaches from -1 up to 0.5 (open at the top).
    EXPECT_TRUE(standing.collidesWith(&atMinusOne));
    EXPECT_FALSE(standing.collidesWith(&atHalf));
    EXPECT_FALSE(standing.collidesWith(&atOne));
}

TEST_F(EntityTest, ReverseDirectionSwapsOppositeDirectionsAndKeepsOtherValues) {
    // Pairs of {set, expected}: 0 and 2 swap, 1 and 3 swap, and 7 and -1 stay as they are.
    const int cases[][2] = {{0, 2}, {1, 3}, {2, 0}, {3, 1}, {7, 7}, {-1, -1}};
    for (const auto& c : cases) {
        Block block({0, 0, 1, 1}, 1, 0);
        block.setDirection(c[0]);
        block.reverseDirection();
        EXPECT_EQ(block.getDirection(), c[1]) << "from " << c[0];
    }
}

TEST_F(EntityTest, PositionIsTheEntitysOwnRectangle) {
    Block block({2, 3, 0.5f, 0.5f}, 1, 0);
    // getPosition gives a pointer into the block's own rect, so this write moves it to x 4, onto
    // other.
    block.getPosition()->x = 4;
    Block other({4, 3, 0.5f, 0.5f}, 1, 0);
    EXPECT_TRUE(block.collidesWith(&other));
}

}  // namespace
