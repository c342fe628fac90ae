// The controllers: the arrow keys' priority, the throw that charges while its key is held and goes
// off on release, the homing and target keys that act on release, what each kind sends, and the
// dead reckoning of a reported movement.
#include <gtest/gtest.h>

#include <cstring>
#include <vector>

#include "figures_fixture.h"
#include "framework/globals.h"
#include "world/client_keyboard_controller.h"
#include "world/dead_reckoning_controller.h"
#include "world/homing_bomb.h"
#include "world/keyboard_controller.h"
#include "world/non_dedicated_server_controller.h"
#include "world/thrown_bomb.h"

namespace {

constexpr float dt = 0.016f;
constexpr float speed = 2.5f;
// The match's key table: left, right, up, down, left Shift, H, Tab.
constexpr int keys[keyCount] = {0xCB, 0xCD, 0xC8, 0xD0, 0x2A, 0x23, 0x0F};

class ControllersTest : public FiguresFixture {
protected:
    // Holds the key for one update and releases it for the next.
    void tap(Controller& controller, SDL_Scancode key) {
        press(key);
        controller.update(dt);
        release(key);
        controller.update(dt);
    }
    // Charges a throw for ten updates and lets it go in the next.
    void throwAfterTenUpdates(Controller& controller) {
        press(SDL_SCANCODE_LSHIFT);
        for (int i = 0; i < 10; ++i) controller.update(dt);
        release(SDL_SCANCODE_LSHIFT);
        controller.update(dt);
    }
};

float floatAt(const std::vector<std::uint8_t>& bytes, std::size_t offset) {
    float value;
    std::memcpy(&value, bytes.data() + offset, sizeof value);  // little-endian machine
    return value;
}

TEST_F(ControllersTest, TheFirstArrowKeyInPriorityDecidesTheWalk) {
    struct Case {
        std::vector<SDL_Scancode> held;
        int direction;  // -1: stands
        float dx, dy;
    };
    const Case cases[] = {
        {{SDL_SCANCODE_UP, SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN},
         UpRight,
         0,
         -1},
        {{SDL_SCANCODE_RIGHT, SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, DownRight, 1, 0},
        {{SDL_SCANCODE_LEFT, SDL_SCANCODE_DOWN}, UpLeft, -1, 0},
        {{SDL_SCANCODE_DOWN}, DownLeft, 0, 1},
        {{}, -1, 0, 0},
    };
    Character* figure = placed(0, 3.0f, 1.0f);
    KeyboardController controller(figure, keys);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.direction);
        figure->setPosition(3.0f, 1.0f);
        for (SDL_Scancode key : c.held) press(key);
        controller.update(dt);
        for (SDL_Scancode key : c.held) release(key);
        EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f + c.dx * dt * speed);
        EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f + c.dy * dt * speed);
        if (c.direction >= 0) {
            EXPECT_EQ(figure->getDirection(), c.direction);
        }
    }
}

TEST_F(ControllersTest, TheThrowChargesWhileHeldAndGoesOffOnRelease) {
    Character* figure = placed(0, 3.0f, 1.0f);
    KeyboardController controller(figure, keys);
    press(SDL_SCANCODE_LSHIFT);
    for (int i = 0; i < 10; ++i) controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f + 10 * dt * 0.5f);
    EXPECT_EQ(countOf<ThrownBomb>(), 0);
    release(SDL_SCANCODE_LSHIFT);
    controller.update(dt);
    EXPECT_EQ(countOf<ThrownBomb>(), 1);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);
    EXPECT_FALSE(figure->canThrowBomb());

    // With its one bomb in play the figure charges nothing and throws nothing.
    press(SDL_SCANCODE_LSHIFT);
    for (int i = 0; i < 10; ++i) controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);
    release(SDL_SCANCODE_LSHIFT);
    controller.update(dt);
    EXPECT_EQ(countOf<ThrownBomb>(), 1);
    EXPECT_TRUE(network->server.sent.empty());
}

// A figure whose top power lies at or below the idle power never charges: its key throws nothing.
TEST_F(ControllersTest, ATopPowerAtOrBelowTheIdlePowerNeverCharges) {
    for (const char* setting : {"maxPower=0.2\n", "maxPower=0.1\n", "maxPower=0\n"}) {
        SCOPED_TRACE(setting);
        useCharacterSettings(setting);
        Character* figure = newFigure(3.0f, 1.0f);
        KeyboardController controller(figure, keys);
        press(SDL_SCANCODE_LSHIFT);
        for (int i = 0; i < 10; ++i) controller.update(dt);
        EXPECT_FALSE(figure->isCharging());
        release(SDL_SCANCODE_LSHIFT);
        controller.update(dt);
        EXPECT_EQ(countOf<ThrownBomb>(), 0);
    }
}

TEST_F(ControllersTest, HomingAndTargetKeysActOnReleaseAndSkipDeadPlayers) {
    Character* own = placed(0, 3.9f, 1.2f);
    Character* other = placed(1, 1.0f, 2.0f);
    KeyboardController controller(own, keys);

    // Held for three updates: nothing until the release.
    press(SDL_SCANCODE_H);
    for (int i = 0; i < 3; ++i) controller.update(dt);
    EXPECT_EQ(countOf<HomingBomb>(), 0);
    release(SDL_SCANCODE_H);
    controller.update(dt);
    // Before the first target change the target is the first listed player: itself.
    EXPECT_EQ(own->getHomingTarget(), own);
    EXPECT_EQ(countOf<HomingBomb>(), 1);
    EXPECT_EQ(statsOf(own).numHoming, 2);
    // It starts from the middle of the tile of the figure's corner.
    for (const auto& entity : game->getEntities()) {
        if (auto* bomb = dynamic_cast<HomingBomb*>(entity.get())) {
            EXPECT_FLOAT_EQ(bomb->getPosition()->getCenter().x, 3.5f);
            EXPECT_FLOAT_EQ(bomb->getPosition()->getCenter().y, 1.5f);
        }
    }

    // A press and release within one update goes unnoticed.
    press(SDL_SCANCODE_H);
    release(SDL_SCANCODE_H);
    controller.update(dt);
    controller.update(dt);
    EXPECT_EQ(countOf<HomingBomb>(), 1);

    tap(controller, SDL_SCANCODE_TAB);
    tap(controller, SDL_SCANCODE_H);
    EXPECT_EQ(own->getHomingTarget(), other);
    EXPECT_EQ(countOf<HomingBomb>(), 2);

    // Back to itself, and with the other player dead it stays there.
    other->kill();
    other->update(dt);
    for (int i = 0; i < 2; ++i) {
        tap(controller, SDL_SCANCODE_TAB);
        tap(controller, SDL_SCANCODE_H);
        EXPECT_EQ(own->getHomingTarget(), own);
    }
    EXPECT_TRUE(network->server.sent.empty());
}

TEST_F(ControllersTest, ADeadFiguresControllersDoNothing) {
    Character* figure = placed(0, 3.0f, 1.0f);
    network->client.ownIndex = 0;
    ClientKeyboardController client(figure, keys);
    GameInspector{*game}.ownController() = &client;
    KeyboardController local(figure, keys);
    NonDedicatedServerController host(figure, keys);
    press(SDL_SCANCODE_DOWN);
    client.update(dt);
    figure->kill();
    figure->update(dt);
    const Rect before = *figure->getPosition();
    release(SDL_SCANCODE_DOWN);
    press(SDL_SCANCODE_RIGHT);
    press(SDL_SCANCODE_LSHIFT);
    for (Controller* controller : std::initializer_list<Controller*>{&client, &local, &host}) {
        controller->update(dt);
    }
    EXPECT_FLOAT_EQ(figure->getPosition()->x, before.x);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, before.y);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);
    // Only the walk's start was reported; no final standing report.
    EXPECT_EQ(sentOfKind(network->client.sent, 25).size(), 1u);
    GameInspector{*game}.ownController() = nullptr;
}

TEST_F(ControllersTest, TheJoiningPlayersControllerReportsChangesAndAsksForBombs) {
    Character* figure = placed(0, 3.0f, 1.0f);
    network->client.ownIndex = 0;
    ClientKeyboardController controller(figure, keys);
    GameInspector{*game}.ownController() = &controller;
    // A machine that fell behind runs its steps in a burst, half a second after their time, and
    // counts each step's time on as the main loop does.
    const std::uint32_t savedStepTime = lastStepTime;
    const std::uint32_t firstStep = timer.getTime() - 500;
    lastStepTime = firstStep;
    const auto runSteps = [&](int count) {
        for (int i = 0; i < count; ++i) {
            controller.update(dt);
            lastStepTime += stepTicks;
        }
    };

    press(SDL_SCANCODE_DOWN);
    runSteps(5);
    press(SDL_SCANCODE_RIGHT);  // turns DownRight while walking
    runSteps(5);
    release(SDL_SCANCODE_RIGHT);
    release(SDL_SCANCODE_DOWN);
    runSteps(5);
    lastStepTime = savedStepTime;

    const auto reports = sentOfKind(network->client.sent, 25);
    ASSERT_EQ(reports.size(), 3u);
    struct Expected {
        std::uint8_t direction, moving;
        float x, y;
    };
    // Each report carries the position from before the step of its update, and that step's
    // time: the host holds the walk between two reports to the time between them.
    const float walked = 5 * dt * speed;
    const Expected expected[] = {{DownLeft, 1, 3.0f, 1.0f},
                                 {DownRight, 1, 3.0f, 1.0f + walked},
                                 {DownRight, 0, 3.0f + walked, 1.0f + walked}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        const auto& bytes = reports[static_cast<std::size_t>(i)].bytes;
        ASSERT_EQ(bytes.size(), 16u);
        EXPECT_EQ(bytes[0], 11);
        const std::uint32_t sendTime =
            bytes[1] | bytes[2] << 8 | bytes[3] << 16 | static_cast<std::uint32_t>(bytes[4]) << 24;
        EXPECT_EQ(sendTime, firstStep + static_cast<std::uint32_t>(5 * i) * stepTicks);
        EXPECT_EQ(bytes[6], expected[i].direction);
        EXPECT_EQ(bytes[7], expected[i].moving);
        EXPECT_FLOAT_EQ(floatAt(bytes, 8), expected[i].x);
        EXPECT_FLOAT_EQ(floatAt(bytes, 12), expected[i].y);
    }

    // The throw is a request with the charged power; the host makes the bomb.
    throwAfterTenUpdates(controller);
    const auto throws = sentOfKind(network->client.sent, 27);
    ASSERT_EQ(throws.size(), 1u);
    ASSERT_EQ(throws[0].bytes.size(), 5u);
    EXPECT_FLOAT_EQ(floatAt(throws[0].bytes, 1), 0.2f + 10 * dt * 0.5f);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);
    EXPECT_EQ(countOf<ThrownBomb>(), 0);

    // The homing key asks for a bomb at the selected player: first the first one, then the next.
    tap(controller, SDL_SCANCODE_H);
    tap(controller, SDL_SCANCODE_TAB);
    tap(controller, SDL_SCANCODE_H);
    const auto homing = sentOfKind(network->client.sent, 31);
    ASSERT_EQ(homing.size(), 2u);
    EXPECT_EQ(homing[0].bytes, (std::vector<std::uint8_t>{31, 0}));
    EXPECT_EQ(homing[1].bytes, (std::vector<std::uint8_t>{31, 1}));
    EXPECT_EQ(countOf<HomingBomb>(), 0);
    EXPECT_EQ(network->client.sent.size(), 6u);
    GameInspector{*game}.ownController() = nullptr;
}

TEST_F(ControllersTest, TheHostsControllerKeepsItsStateAndAnnouncesTheBombsItMakes) {
    Character* figure = placed(0, 3.9f, 1.2f);
    NonDedicatedServerController controller(figure, keys);
    EXPECT_EQ(controller.getDirection(), DownLeft);
    EXPECT_EQ(controller.isMoving(), 0);
    press(SDL_SCANCODE_UP);
    controller.update(dt);
    controller.setState(DownRight, 0);  // a reported state is ignored
    EXPECT_EQ(controller.getDirection(), UpRight);
    EXPECT_EQ(controller.isMoving(), 1);
    release(SDL_SCANCODE_UP);
    controller.update(dt);
    EXPECT_EQ(controller.getDirection(), UpRight);
    EXPECT_EQ(controller.isMoving(), 0);

    figure->setPosition(3.9f, 1.2f);
    throwAfterTenUpdates(controller);
    const auto thrown = sentOfKind(network->server.sent, 28);
    ASSERT_EQ(thrown.size(), 1u);
    const auto& t = thrown[0].bytes;
    ASSERT_EQ(t.size(), 24u);
    EXPECT_EQ(t[6], 0);  // the owner's player byte
    std::uint16_t thrownId = static_cast<std::uint16_t>(t[7] | t[8] << 8);
    EXPECT_FLOAT_EQ(floatAt(t, 9), 0.2f + 10 * dt * 0.5f);
    EXPECT_FLOAT_EQ(floatAt(t, 13), 3.9f);
    EXPECT_FLOAT_EQ(floatAt(t, 17), 1.2f);
    EXPECT_EQ(t[21], UpRight);
    EXPECT_EQ(t[22], 1);  // bomb size
    EXPECT_EQ(t[23], 2);  // blast size
    ASSERT_EQ(countOf<ThrownBomb>(), 1);
    for (const auto& entity : game->getEntities()) {
        if (auto* bomb = dynamic_cast<ThrownBomb*>(entity.get())) {
            EXPECT_EQ(bomb->getId(), thrownId);
        }
    }
    EXPECT_FALSE(figure->canThrowBomb());
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);

    // The homing bomb starts from the middle of the figure's tile, at the first listed player.
    tap(controller, SDL_SCANCODE_H);
    const auto fired = sentOfKind(network->server.sent, 32);
    ASSERT_EQ(fired.size(), 1u);
    const auto& h = fired[0].bytes;
    ASSERT_EQ(h.size(), 28u);
    EXPECT_FLOAT_EQ(floatAt(h, 8), 3.25f);
    EXPECT_FLOAT_EQ(floatAt(h, 12), 1.25f);
    EXPECT_EQ(h[16], UpRight);
    EXPECT_EQ(h[17], 2);
    EXPECT_FLOAT_EQ(floatAt(h, 18), 5.0f);
    EXPECT_FLOAT_EQ(floatAt(h, 22), 3.0f);
    EXPECT_EQ(h[26], 0);  // target: the first listed player
    EXPECT_EQ(h[27], 0);  // owner
    EXPECT_EQ(countOf<HomingBomb>(), 1);
    EXPECT_EQ(statsOf(figure).numHoming, 2);
}

TEST_F(ControllersTest, TheHostWithoutHomingBombsChangesTheTargetButSendsNothing) {
    useCharacterSettings("numHoming=0\n");
    Character* figure = newFigure(3.0f, 1.0f);
    Character* other = game->getCharacter(1);
    NonDedicatedServerController controller(figure, keys);
    // Without a target the release does nothing at all.
    tap(controller, SDL_SCANCODE_H);
    EXPECT_EQ(figure->getHomingTarget(), nullptr);
    figure->setHomingTarget(other);
    tap(controller, SDL_SCANCODE_H);
    EXPECT_EQ(figure->getHomingTarget(), game->getCharacter(0));
    EXPECT_TRUE(network->server.sent.empty());
    EXPECT_EQ(countOf<HomingBomb>(), 0);
}

TEST_F(ControllersTest, DeadReckoningRepeatsTheReportedStateEveryStep) {
    Character* figure = placed(1, 3.0f, 1.0f);
    DeadReckoningController controller(figure);
    EXPECT_EQ(controller.getDirection(), DownLeft);
    EXPECT_EQ(controller.isMoving(), 0);
    controller.setState(DownRight, 1);
    for (int i = 0; i < 4; ++i) controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f + 4 * dt * speed);
    controller.setState(UpRight, 0);
    controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 3.0f + 4 * dt * speed);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
    EXPECT_EQ(controller.getDirection(), UpRight);
    EXPECT_EQ(controller.isMoving(), 0);

    // A direction byte outside the four walks nowhere; a dead figure is not moved.
    controller.setState(9, 1);
    controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
    controller.setState(DownLeft, 1);
    figure->kill();
    figure->update(dt);
    controller.update(dt);
    EXPECT_FLOAT_EQ(figure->getPosition()->y, 1.0f);
}

}  // namespace
