// A figure walking over the tiles of the test map (row 0: heights 0 1 3 0 0 0): the step in each
// direction, climbing, the map's edges, shrinking and growing back, the replay of a reported
// movement, and the trace of its move time.
#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <fstream>
#include <limits>
#include <sstream>

#include "figures_fixture.h"
#include "framework/trace_streams.h"
#include "world/map.h"

namespace {

using CharacterMovementTest = FiguresFixture;

constexpr float dt = 0.016f;
constexpr float speed = 2.5f;  // the fixture's settings

TEST_F(CharacterMovementTest, AStepGoesSpeedTimesTheTimeAlongItsAxisAndCanBeTakenBack) {
    struct Case {
        int direction;
        float dx, dy;
    };
    const Case cases[] = {{UpLeft, -1, 0}, {UpRight, 0, -1}, {DownRight, 1, 0}, {DownLeft, 0, 1}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Character* figure = placed(0, 3.2f, 1.2f);
        figure->move(c.direction, dt, false);
        EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.2f + c.dx * dt * speed);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.2f + c.dy * dt * speed);
        EXPECT_EQ(figure->getDirection(), c.direction);
        EXPECT_FALSE(BodyOf::of(figure).isStopped());
        figure->restorePosition();
        EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.2f);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.2f);
    }
}

TEST_F(CharacterMovementTest, ClimbsOneLevelAStepAndDropsAnyNumber) {
    // From the ground onto the tile of height 1.
    Character* figure = placed(0, 0.49f, 0.2f);
    EXPECT_FLOAT_EQ(figure->getZ(), 0.0f);
    figure->move(DownRight, dt, false);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 0.49f + dt * speed);
    EXPECT_FLOAT_EQ(figure->getZ(), 1.0f);

    // From height 1 towards height 3: refused, and the walk stops.
    figure->setPosition(1.49f, 0.2f);
    figure->move(DownRight, dt, false);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 1.49f);
    EXPECT_FLOAT_EQ(figure->getZ(), 1.0f);
    EXPECT_TRUE(BodyOf::of(figure).isStopped());

    // From height 3 down to the ground in one step.
    figure->setPosition(2.45f, 0.2f);
    EXPECT_FLOAT_EQ(figure->getZ(), 3.0f);
    figure->move(DownRight, 0.24f, false);  // 0.6 tiles
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.05f);
    EXPECT_FLOAT_EQ(figure->getZ(), 0.0f);
}

TEST_F(CharacterMovementTest, TheMapsEdgeStopsTheStepButTheFigureTurns) {
    struct Case {
        float x, y;
        int direction;
    };
    // The right and bottom edges refuse a rectangle that reaches them exactly.
    const Case cases[] = {{0.01f, 1.0f, UpLeft},
                          {3.0f, 0.01f, UpRight},
                          {5.49f, 1.0f, DownRight},
                          {3.0f, 2.49f, DownLeft}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        Character* figure = placed(0, c.x, c.y);
        figure->move(c.direction == DownLeft ? UpRight : DownLeft, dt, false);  // walking
        figure->setPosition(c.x, c.y);
        figure->move(c.direction, dt, false);
        EXPECT_FLOAT_EQ(figure->getPosition()->x, c.x);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, c.y);
        EXPECT_EQ(figure->getDirection(), c.direction);
        EXPECT_FALSE(BodyOf::of(figure).isStopped());
    }
}

TEST_F(CharacterMovementTest, ADirectionFromAnotherMachineOutsideTheFourMovesNothing) {
    Character* figure = placed(0, 3.0f, 1.0f);
    for (int direction : {4, 200, -1}) {
        figure->move(direction, dt, true);
        EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
        EXPECT_EQ(figure->getDirection(), direction);
        figure->draw(std::array<float, 2>{400.0f, 300.0f}.data());
    }
}

TEST_F(CharacterMovementTest, APositionOffTheMapOrNoNumberIsRefused) {
    Character* figure = placed(0, 3.0f, 1.0f);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    const float refused[][2] = {{-0.1f, 1.0f}, {5.5f, 1.0f}, {3.0f, 2.5f},  {nan, 1.0f},
                                {3.0f, inf},   {-inf, 0.0f}, {1e30f, 1e30f}};
    for (const auto& p : refused) {
        figure->setPosition(p[0], p[1]);
        EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
    }
    figure->setPosition(2.2f, 0.1f);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 2.2f);
    EXPECT_FLOAT_EQ(figure->getZ(), 3.0f);
}

TEST_F(CharacterMovementTest, ASpawnRectangleOffTheMapStillPlacesTheFigureOnIt) {
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const Rect spawns[] = {{-40.0f, 1.0f, 0.35f, 0.35f},
                           {100.0f, 100.0f, 0.35f, 0.35f},
                           {nan, nan, 0.35f, 0.35f},
                           {2.0f, 1.0f, 1e30f, 0.35f}};
    for (const Rect& spawn : spawns) {
        auto* figure = new Character(spawn, DownLeft, 0);
        game->addEntity(figure);
        const Rect start = *figure->getPosition();
        EXPECT_FALSE(game->getMap()->isRectOutside(start)) << start.x << ", " << start.y;
        // Not stuck: it walks towards the middle of the map.
        figure->move(start.x < 3.0f ? DownRight : UpLeft, dt, false);
        EXPECT_NE(figure->getPosition()->x, start.x);
    }
}

// The replay of a movement reported one delay ago, as the match's handlers do it: the reported
// position, the dead reckoning of the old state taken back, the new state walked for the delay.
void replay(Character* figure, float x, float y, bool wasMoving, int direction, float delay) {
    figure->setPosition(x, y);
    if (wasMoving) {
        figure->rewindMove(delay);
    } else {
        figure->rewindTime(delay);
    }
    figure->move(direction, delay, true);
}

TEST_F(CharacterMovementTest, AReportedMovementIsReplayedByItsDelay) {
    Character* figure = placed(0, 3.0f, 1.0f);
    // Standing, then reported walking DownLeft 0.2 s ago from (3.0, 1.0): 0.5 tiles on.
    replay(figure, 3.0f, 1.0f, false, DownLeft, 0.2f);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.5f);
    // Walking DownLeft, then reported turning UpLeft 0.1 s ago at (3.0, 1.25): the DownLeft walk
    // since is taken back, the UpLeft one walked.
    replay(figure, 3.0f, 1.25f, true, UpLeft, 0.1f);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 2.75f);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
}

TEST_F(CharacterMovementTest, NoDelayFromAnotherMachineLeavesTheFigureOffTheMap) {
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->move(DownLeft, dt, false);
    // The longest delay a 32-bit send time can give, in both directions of the rewind.
    for (float delay : {4294967.0f, 0.8f, 3.0f}) {
        for (int direction : {UpLeft, UpRight, DownRight, DownLeft}) {
            replay(figure, 3.0f, 1.0f, true, direction, delay);
            EXPECT_FALSE(game->getMap()->isRectOutside(*figure->getPosition()));
        }
    }
    // A figure that has been replayed to the edge walks on inside the map.
    figure->move(DownRight, dt, true);
    EXPECT_FALSE(game->getMap()->isRectOutside(*figure->getPosition()));
}

TEST_F(CharacterMovementTest, ShrinkingAndGrowingBackWaitForRoom) {
    Character* figure = placed(0, 3.0f, 1.0f);
    Character* other = placed(1, 3.4f, 1.0f);
    figure->setShrunk(true);
    EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.2f);
    EXPECT_FLOAT_EQ(figure->getPosition()->h, 0.2f);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f);

    // The other figure, alive and then dead, overlaps the grown rectangle.
    for (bool dead : {false, true}) {
        if (dead) {
            other->kill();
            other->update(dt);
            ASSERT_TRUE(other->isDead());
        }
        figure->setShrunk(false);
        EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.2f);
        figure->update(dt);
        EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.2f);
    }
    // Once the place is free the next update grows the figure back.
    other->setPosition(0.2f, 2.2f);
    figure->update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.5f);
    EXPECT_FLOAT_EQ(figure->getPosition()->h, 0.5f);
}

TEST_F(CharacterMovementTest, GrowingBackIsRefusedAtTheEdgeAndBelowAHighTile) {
    placed(1, 3.0f, 2.2f);
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->setShrunk(true);
    // Shrunk at the right edge: the grown rectangle would reach past it.
    figure->setPosition(5.7f, 1.0f);
    ASSERT_FLOAT_EQ(figure->getPosition()->x, 5.7f);
    figure->setShrunk(false);
    EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.2f);
    // Shrunk on the tile of height 1: the grown rectangle would reach the tile of height 3.
    figure->setPosition(1.75f, 0.1f);
    ASSERT_FLOAT_EQ(figure->getZ(), 1.0f);
    figure->update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.2f);
    figure->setPosition(1.2f, 0.1f);
    figure->update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.5f);
}

TEST_F(CharacterMovementTest, EveryUpdateWritesTheMoveTimeUntilAFigureIsDestroyed) {
    const std::string trace = std::string(::testing::TempDir()) + "figures-outchar.txt";
    characterLog.open(trace, std::ios::trunc);
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->move(DownLeft, 0.5f, true);
    figure->stand(0.25f, true);
    figure->move(DownLeft, 0.5f, false);
    figure->update(dt);
    figure->rewindTime(1.0f);
    figure->update(dt);
    figure->rewindMove(0.25f);
    figure->update(dt);
    delete new Character(Rect{3.0f, 1.0f, 0.5f, 0.5f}, DownLeft, 0);  // closes the trace for good
    figure->update(dt);

    std::ifstream written(trace);
    std::stringstream lines;
    lines << written.rdbuf();
    EXPECT_EQ(lines.str(), "0.75\n-0.25\n-0.5\n");
}

}  // namespace
