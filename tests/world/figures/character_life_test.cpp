// A figure's hits, invincibility and its blinking, its collisions, and the death sequence with
// its timings and particles.
#include <gtest/gtest.h>

#include <array>
#include <iterator>

#include "figures_fixture.h"
#include "framework/park_miller_random.h"
#include "world/bomb.h"
#include "world/explosion.h"
#include "world/homing_bomb.h"
#include "world/particle.h"
#include "world/thrown_bomb.h"

namespace {

constexpr float dt = 0.016f;
constexpr float twoTo31 = 2147483648.0f;

// What a particle shows of itself: its place, its velocity (from one update in free flight), its
// colour (drawn into the back buffer) and the updates it lives.
struct Measured {
    float x, y, z;
    float vx, vy, vz;
    std::uint32_t rgb;
    int steps;
};

class CharacterLifeTest : public FiguresFixture {
protected:
    Measured measure(Particle* particle) {
        Measured m{};
        m.x = particle->getPosition()->x;
        m.y = particle->getPosition()->y;
        m.z = particle->getZ();
        const float point[2] = {100.0f, 100.0f};
        particle->draw(point);
        m.rgb = pixel(100, 100) & 0xFFFFFFu;
        m.steps = 1;
        bool over = particle->update(dt);
        m.vx = (particle->getPosition()->x - m.x) / dt;
        m.vy = (particle->getPosition()->y - m.y) / dt;
        m.vz = (particle->getZ() - m.z) / dt + 15.0f * dt;
        for (; !over; ++m.steps) over = particle->update(dt);
        return m;
    }

    // The last n effects that the match holds.
    std::vector<Particle*> lastParticles(int n) {
        std::vector<Particle*> found;
        auto& effects = GameInspector{*game}.effects();
        for (auto e = std::prev(effects.end(), n); e != effects.end(); ++e) {
            found.push_back(dynamic_cast<Particle*>(e->get()));
        }
        return found;
    }
};

// The generator's state after n more draws from the current one.
std::uint32_t stateAfter(int draws) {
    std::uint32_t state = randomState;
    for (int i = 0; i < draws; ++i) state = parkMillerStep(state);
    return state;
}

// The updates of dt that a life lasts.
int stepsOf(float life) {
    int steps = 0;
    do {
        life -= dt;
        ++steps;
    } while (life > 0.0f);
    return steps;
}

std::uint32_t ember(std::uint32_t redDraw, std::uint32_t greenDraw) {
    return ((192u + redDraw % 64u) << 16) | ((greenDraw % 64u) << 8);
}

TEST_F(CharacterLifeTest, AHitCostsAPointAnnouncesItAndIsIgnoredWhileInvincible) {
    Character* figure = placed(1, 3.0f, 1.0f);
    newParticles();
    const std::uint32_t after = stateAfter(25 * 7);
    figure->takeHit();
    EXPECT_EQ(statsOf(figure).hp, 2);
    EXPECT_EQ(newParticles(), 25u);
    EXPECT_EQ(randomState, after);
    const auto hits = sentOfKind(network->server.sent, 36);
    ASSERT_EQ(hits.size(), 1u);
    EXPECT_EQ(hits[0].bytes, (std::vector<std::uint8_t>{36, 1}));

    // Invincible for invincibleTime: nothing at all happens, up to the step that ends it.
    const int steps = static_cast<int>(Character::invincibleTime / dt);
    for (int i = 0; i < steps; ++i) {
        figure->update(dt);
        figure->takeHit();
    }
    EXPECT_EQ(statsOf(figure).hp, 2);
    EXPECT_EQ(newParticles(), 0u);
    EXPECT_EQ(sentOfKind(network->server.sent, 36).size(), 1u);
    figure->update(dt);
    figure->takeHit();
    EXPECT_EQ(statsOf(figure).hp, 1);
}

TEST_F(CharacterLifeTest, HitParticlesTakeSevenDrawsEachInOrder) {
    Character* figure = placed(0, 3.5f, 1.5f);
    std::uint32_t state = randomState;
    figure->takeHit();
    for (Particle* particle : lastParticles(25)) {
        ASSERT_NE(particle, nullptr);
        std::uint32_t r[8];
        for (int k = 1; k <= 7; ++k) r[k] = state = parkMillerStep(state);
        const Measured m = measure(particle);
        EXPECT_FLOAT_EQ(m.x, 3.5f);
        EXPECT_FLOAT_EQ(m.y, 1.5f);
        EXPECT_FLOAT_EQ(m.z, 0.0f + 1.0f + static_cast<float>(r[4]) * 3.0f / twoTo31);
        EXPECT_NEAR(m.vx, static_cast<float>(r[3]) / twoTo31 - 0.5f, 1e-3);
        EXPECT_NEAR(m.vy, static_cast<float>(r[2]) / twoTo31 - 0.5f, 1e-3);
        EXPECT_NEAR(m.vz, static_cast<float>(r[1]) * 3.0f / twoTo31, 1e-3);
        EXPECT_EQ(m.steps, stepsOf(1.0f + static_cast<float>(r[5]) / 4294967296.0f));
        EXPECT_EQ(m.rgb, ember(r[6], r[7]));
    }
}

TEST_F(CharacterLifeTest, TheLastHitPointMakesTheNextUpdateStartTheDeath) {
    useCharacterSettings("hp=1\n");
    Character::invincibleTime = 0.0f;
    Character* figure = newFigure(3.0f, 1.0f);
    figure->takeHit();
    EXPECT_EQ(statsOf(figure).hp, 0);
    EXPECT_FALSE(figure->isDead());
    figure->update(dt);
    EXPECT_TRUE(figure->isDead());

    // A dead figure still takes every hit that its invincibility lets through.
    figure->takeHit();
    figure->takeHit();
    EXPECT_EQ(statsOf(figure).hp, -2);
    EXPECT_EQ(sentOfKind(network->server.sent, 36).size(), 3u);
    EXPECT_EQ(newParticles(), 25u + 3u + 25u + 25u);  // hit, death step, hit, hit
}

TEST_F(CharacterLifeTest, TheDeathShedsThreeParticlesAStepUntilFourAndAHalfSeconds) {
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->kill();
    figure->update(dt);  // the death starts, and its first step runs
    int steps = 1;
    while (newParticles() > 0) {
        figure->update(dt);
        ++steps;
    }
    // Particles in the steps until 4.5 s after death, none in the step after.
    EXPECT_EQ(steps - 1, 282);
    for (int i = 0; i < 100; ++i) figure->update(dt);
    EXPECT_EQ(newParticles(), 0u);
}

TEST_F(CharacterLifeTest, DeathParticlesDrawFourNumbersThenTwoForTheirColour) {
    Character* figure = placed(0, 3.0f, 1.0f);
    figure->kill();
    std::uint32_t state = randomState;
    figure->update(dt);
    for (Particle* particle : lastParticles(3)) {
        ASSERT_NE(particle, nullptr);
        std::uint32_t r[7];
        for (int k = 1; k <= 6; ++k) r[k] = state = parkMillerStep(state);
        const Measured m = measure(particle);
        EXPECT_FLOAT_EQ(m.x, 3.0f);
        EXPECT_FLOAT_EQ(m.y, 1.0f);
        EXPECT_FLOAT_EQ(m.z, 0.0f + 2.0f + static_cast<float>(r[4]) / 1073741824.0f);
        EXPECT_NEAR(m.vx, static_cast<float>(r[2]) * 10.0f / twoTo31, 1e-3);
        EXPECT_NEAR(m.vy, static_cast<float>(r[1]) * 10.0f / twoTo31, 1e-3);
        EXPECT_NEAR(m.vz, static_cast<float>(r[3]) * 15.0f / twoTo31, 1e-3);
        EXPECT_EQ(m.steps, stepsOf(10.0f));
        EXPECT_EQ(m.rgb, ember(r[5], r[6]));
    }
    EXPECT_EQ(randomState, state);
}

TEST_F(CharacterLifeTest, FiguresStepBackFromLiveFiguresAndBombsButNotFromDeadOrSmallOnes) {
    Character* figure = placed(0, 3.0f, 1.0f);
    Character* dead = newFigure(3.0f, 2.0f);
    dead->kill();
    dead->update(dt);
    const Rect at{3.0f, 1.0f, 0.5f, 0.5f};
    auto* small = new ThrownBomb(at, DownLeft, 2.0f, 5.0f, 0.5f, 1, dead);
    auto* large = new ThrownBomb(at, DownLeft, 2.0f, 5.0f, 0.5f, 2, dead);
    auto* homing = new HomingBomb(at, DownLeft, 2, 5.0f, 3.0f, dead);
    for (Entity* entity : std::initializer_list<Entity*>{small, large, homing}) {
        game->addEntity(entity);
    }
    struct Case {
        const char* name;
        Entity* other;
        bool stepsBack;
    };
    const Case cases[] = {{"a live figure", game->getCharacter(1), true},
                          {"a dead figure", dead, false},
                          {"a thrown bomb of size class 1", small, false},
                          {"a larger thrown bomb", large, true},
                          {"a homing bomb", homing, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        figure->setPosition(3.0f, 1.0f);
        figure->move(DownLeft, dt, false);
        figure->onCollision(c.other);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, c.stepsBack ? 1.0f : 1.0f + dt * 2.5f);
        EXPECT_EQ(statsOf(figure).hp, 3);
    }
}

// Figures that already overlap before a step (a shared start, a place reported from another
// machine) do not hold each other: any step that the map allows is taken, deeper in too, also for
// a figure that the map's edge or a wall leaves no other way. Figures that only touch or lie apart
// block each other, both of them when both step.
TEST_F(CharacterLifeTest, FiguresThatOverlapNeverHoldEachOtherAndOthersBlock) {
    Character* figure = placed(0, 3.0f, 1.0f);
    Character* other = newFigure(3.0f, 1.0f);
    constexpr int stands = -1;
    const struct {
        const char* name;
        float x, y;
        float otherX, otherY;
        int direction;
        int otherDirection;
        bool taken;
    } cases[] = {
        {"on one spot, up left", 3.0f, 1.0f, 3.0f, 1.0f, UpLeft, stands, true},
        {"on one spot, up right", 3.0f, 1.0f, 3.0f, 1.0f, UpRight, stands, true},
        {"on one spot, down right", 3.0f, 1.0f, 3.0f, 1.0f, DownRight, stands, true},
        {"on one spot, down left", 3.0f, 1.0f, 3.0f, 1.0f, DownLeft, stands, true},
        {"half over it, away", 3.0f, 1.0f, 3.25f, 1.0f, UpLeft, stands, true},
        {"half over it, along it", 3.0f, 1.0f, 3.25f, 1.0f, DownLeft, stands, true},
        {"half over it, deeper in", 3.0f, 1.0f, 3.25f, 1.0f, DownRight, stands, true},
        {"half over it, both deeper in", 3.0f, 1.0f, 3.25f, 1.0f, DownRight, UpLeft, true},
        // The map's top left corner, the other over it diagonally: every step that leaves the
        // overlap or keeps it would leave the map.
        {"in the corner, right into it", 0.021f, 0.021f, 0.32f, 0.345f, DownRight, stands, true},
        {"in the corner, down into it", 0.021f, 0.021f, 0.32f, 0.345f, DownLeft, stands, true},
        // The wall of height 3 on its left, the map's edge above it.
        {"beside a wall, into it", 3.0f, 0.0f, 3.3f, 0.0f, DownRight, stands, true},
        {"touching it, along it", 3.0f, 1.0f, 3.5f, 1.0f, DownLeft, stands, false},
        {"touching it, both into each other", 3.0f, 1.0f, 3.5f, 1.0f, DownRight, UpLeft, false},
        {"apart from it, into it", 3.0f, 1.0f, 3.5f + dt, 1.0f, DownRight, stands, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        other->setPosition(c.otherX, c.otherY);
        other->stand(dt, false);
        figure->setPosition(c.x, c.y);
        figure->stand(dt, false);
        figure->move(c.direction, dt, false);
        if (c.otherDirection != stands) other->move(c.otherDirection, dt, false);
        const Rect stepped = *figure->getPosition();
        const Rect otherStepped = *other->getPosition();
        ASSERT_TRUE(stepped.x != c.x || stepped.y != c.y) << "the map refused the step";
        ASSERT_TRUE(figure->collidesWith(other));
        figure->onCollision(other);
        other->onCollision(figure);
        const Rect& now = *figure->getPosition();
        EXPECT_FLOAT_EQ(now.x, c.taken ? stepped.x : c.x);
        EXPECT_FLOAT_EQ(now.y, c.taken ? stepped.y : c.y);
        const Rect& otherNow = *other->getPosition();
        EXPECT_FLOAT_EQ(otherNow.x, c.taken ? otherStepped.x : c.otherX);
        EXPECT_FLOAT_EQ(otherNow.y, c.taken ? otherStepped.y : c.otherY);
    }
}

// A step that the map refuses leaves the figure standing where it is: a figure that walked to the
// map's edge and presses on still blocks one that steps into it from beside it.
TEST_F(CharacterLifeTest, AFigurePressingIntoTheMapsEdgeBlocksAnotherThatWasApart) {
    Character* pressing = placed(0, 0.05f, 1.0f);
    Character* figure = newFigure(0.53f, 1.0f);
    figure->stand(dt, false);
    pressing->move(UpLeft, dt, false);
    const float atTheEdge = pressing->getPosition()->x;
    ASSERT_LT(atTheEdge, 0.05f);
    pressing->move(UpLeft, dt, false);
    ASSERT_FLOAT_EQ(pressing->getPosition()->x, atTheEdge) << "refused at the map's edge";
    figure->move(UpLeft, dt, false);
    ASSERT_TRUE(figure->collidesWith(pressing));
    figure->onCollision(pressing);
    pressing->onCollision(figure);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 0.53f);
    EXPECT_FLOAT_EQ(pressing->getPosition()->x, atTheEdge);
}

TEST_F(CharacterLifeTest, AnExplosionHitsOnlyWhereThisMachineDecidesHits) {
    Character* figure = placed(0, 3.0f, 1.0f);
    auto* explosion = new Explosion(Rect{3.0f, 1.0f, 0.99f, 0.99f}, 0.0f);
    game->addEntity(explosion);
    network->client.connected = true;  // a joining machine: the host's message brings the hit
    figure->onCollision(explosion);
    EXPECT_EQ(statsOf(figure).hp, 3);
    EXPECT_TRUE(network->server.sent.empty());
    network->client.connected = false;
    figure->onCollision(explosion);
    EXPECT_EQ(statsOf(figure).hp, 2);
    EXPECT_EQ(sentOfKind(network->server.sent, 36).size(), 1u);
}

TEST_F(CharacterLifeTest, AnInvincibleFigureBlinksInPhasesOfFifteenHundredthsOfASecond) {
    const float point[2] = {400.0f, 300.0f};
    auto drawn = [&](Character* figure) {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        figure->draw(point);
    };
    // The brightest pixel of a figure drawn opaque (white tint).
    Character* steady = newFigure(3.5f, 1.5f);
    steady->setColour(3);
    drawn(steady);
    int bestX = 0, bestY = 0;
    std::uint32_t best = 0;
    for (int y = 200; y < 300; y += 2) {
        for (int x = 370; x < 430; x += 2) {
            const std::uint32_t green = pixel(x, y) >> 8 & 0xFF;
            if (green > best) best = green, bestX = x, bestY = y;
        }
    }
    ASSERT_GT(best, 100u);

    struct Case {
        float invincibility;
        bool faint;
    };
    // The invincibility left counts in phases of 0.15 s: even phases draw at alpha 150, odd ones
    // and the end of invincibility at 255.
    const Case cases[] = {{3.0f, true}, {0.2f, false}, {0.1f, true}, {0.0f, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.invincibility);
        Character::invincibleTime = c.invincibility;
        Character* figure = newFigure(3.5f, 1.5f);
        figure->setColour(3);
        figure->takeHit();
        drawn(figure);
        const std::uint32_t green = pixel(bestX, bestY) >> 8 & 0xFF;
        if (c.faint) {
            EXPECT_NEAR(green, best * 150 / 255, 3);
        } else {
            EXPECT_EQ(green, best);
        }
    }
}

TEST_F(CharacterLifeTest, TheBodyIsTintedFromTheColourTableAndGreenBeyondIt) {
    const float point[2] = {400.0f, 300.0f};
    Character* figure = newFigure(3.5f, 1.5f);
    auto drawAs = [&](int index) {
        figure->setColour(index);
        EXPECT_EQ(figure->getColour(), index);
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        figure->draw(point);
    };
    // A bright pixel of the body alone: green under the green tint, no red from the face.
    drawAs(14);
    int bodyX = 0, bodyY = 0;
    std::uint32_t best = 0;
    for (int y = 200; y < 300; y += 2) {
        for (int x = 370; x < 430; x += 2) {
            const std::uint32_t rgb = pixel(x, y) & 0xFFFFFFu;
            if ((rgb >> 16) == 0 && (rgb >> 8 & 0xFF) > best) {
                best = rgb >> 8 & 0xFF;
                bodyX = x;
                bodyY = y;
            }
        }
    }
    ASSERT_GT(best, 50u);
    struct Case {
        int index;
        bool red, green, blue;
    };
    const Case cases[] = {{0, false, false, true},  {1, true, false, false},
                          {2, true, true, false},   {10, false, true, true},
                          {15, false, true, false}, {-1, false, true, false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.index);
        drawAs(c.index);
        const std::uint32_t rgb = pixel(bodyX, bodyY) & 0xFFFFFFu;
        EXPECT_EQ((rgb >> 16) != 0, c.red);
        EXPECT_EQ((rgb >> 8 & 0xFF) != 0, c.green);
        EXPECT_EQ((rgb & 0xFF) != 0, c.blue);
    }
}

}  // namespace
