// Viruses: each kind's change for its life and its end with the values restored, the caps at the
// end, the face's pulse, passing on with the remaining life, the forced throws of bombarrhea and
// the refusals that go with it, and the shrunk figure that cannot climb.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>

#include "powerups_fixture.h"
#include "world/keyboard_controller.h"
#include "world/thrown_bomb.h"

namespace {

constexpr float dt = 0.016f;
// The match's key table: left, right, up, down, left Shift, H, Tab.
constexpr int keys[keyCount] = {0xCB, 0xCD, 0xC8, 0xD0, 0x2A, 0x23, 0x0F};

class VirusTest : public PowerupsFixture {};

TEST_F(VirusTest, EachKindChangesTheValuesForItsLifeAndItsEndRestoresThem) {
    struct Case {
        int kind;
        void (*set)(CharacterStats&);  // the values while infected
        bool throws;                   // the figure's own throws are allowed
        float width;                   // the figure's size while infected
        float height;                  // its collision height
    };
    const Case cases[] = {
        {Slowdown, [](CharacterStats& s) { s.speed = 2.0f; }, true, 0.5f, 4.0f},
        {Constipation, [](CharacterStats& s) { s.maxBombs = s.numHoming = 0; }, false, 0.5f, 4.0f},
        {Bombarrhea, [](CharacterStats&) {}, false, 0.5f, 4.0f},
        {Frailty, [](CharacterStats& s) { s.maxPower = 0.202f; }, true, 0.5f, 4.0f},
        {Slowbombs, [](CharacterStats& s) { s.detonationDelay = 20.0f; }, true, 0.5f, 4.0f},
        {Shrink, [](CharacterStats& s) { s.speed = 2.0f, s.maxPower = 0.202f; }, true, 0.2f, 1.0f},
        {9, [](CharacterStats&) {}, true, 0.5f, 4.0f},
    };
    // A joining machine: the bombarrhea virus throws nothing there, so the values alone show.
    network->client.connected = true;
    Character* figure = placed(1, 3.2f, 1.2f);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        figure->setVirus(new Virus(static_cast<VirusKind>(c.kind), figure, 1.0f));
        CharacterStats infected = standardStats;
        c.set(infected);
        expectStats(statsOf(figure), infected);
        EXPECT_EQ(figure->canThrowBomb(), c.throws);
        EXPECT_FLOAT_EQ(figure->getPosition()->w, c.width);

        figure->update(0.5f);
        EXPECT_NE(figure->getVirus(), nullptr);
        EXPECT_FLOAT_EQ(figure->getHeight(), c.height);
        figure->update(0.5f);
        EXPECT_EQ(figure->getVirus(), nullptr);
        expectStats(statsOf(figure), standardStats);
        EXPECT_TRUE(figure->canThrowBomb());
        EXPECT_FLOAT_EQ(figure->getPosition()->w, 0.5f);
        figure->update(dt);
        EXPECT_FLOAT_EQ(figure->getHeight(), 4.0f);
    }
}

// The end applies the whole negation of the start's change, whatever happened in between; the
// caps may then refuse part of it.
TEST_F(VirusTest, TheEndTakesBackTheStartsChangeSubjectToTheCaps) {
    struct Case {
        const char* setting;
        VirusKind kind;
        char powerup;  // taken while infected; '-' none
        float (*value)(const CharacterStats&);
        float infected, afterPowerup, atTheEnd;
    };
    const Case cases[] = {
        {"speed=3.0", Slowdown, 'D', [](const CharacterStats& s) { return s.speed; }, 2.0f, 2.25f,
         3.25f},
        {"maxPower=1.0", Frailty, 'T', [](const CharacterStats& s) { return s.maxPower; }, 0.202f,
         0.302f, 0.302f},
        {"numHoming=50", Constipation, '-',
         [](const CharacterStats& s) { return static_cast<float>(s.numHoming); }, 0.0f, 0.0f, 0.0f},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.setting);
        useCharacterSettings(settingsWith(c.setting));
        Character* figure = newFigure(3.2f, 1.2f);
        figure->setVirus(new Virus(c.kind, figure, 1.0f));
        EXPECT_FLOAT_EQ(c.value(statsOf(figure)), c.infected);
        if (c.powerup != '-') lyingUnder(figure, c.powerup)->pickUp(figure);
        EXPECT_FLOAT_EQ(c.value(statsOf(figure)), c.afterPowerup);
        figure->update(1.0f);
        ASSERT_EQ(figure->getVirus(), nullptr);
        EXPECT_FLOAT_EQ(c.value(statsOf(figure)), c.atTheEnd);
    }
}

// The virus's settings: a value that a figure cannot play with, or no number, gives the default
// and is named; the speed and the top power that it sets are held as a figure's own are.
TEST_F(VirusTest, SettingsThatAnInfectedFigureCannotPlayWithGiveTheDefaultAndAreNamed) {
    const struct {
        const char* setting;
        const float* value;
        float expected;
        const char* said;  // the end of the line on standard error; null when nothing is said
    } cases[] = {
        {"slowSpeed=12.5", &Virus::slowSpeed, 12.5f, nullptr},
        {"slowSpeed=12.6", &Virus::slowSpeed, 2,
         "(above 0 and at most 12.5); the game plays with 2\n"},
        {"slowSpeed=1e30", &Virus::slowSpeed, 2,
         "(above 0 and at most 12.5); the game plays with 2\n"},
        {"slowSpeed=0", &Virus::slowSpeed, 2,
         "(above 0 and at most 12.5); the game plays with 2\n"},
        // A top power at or below the idle 0.2: the infected figure never charges a throw.
        {"weakPower=0.2", &Virus::weakPower, 0.2f, nullptr},
        {"weakPower=0", &Virus::weakPower, 0, nullptr},
        {"weakPower=-1", &Virus::weakPower, 0.202f, "(at least 0); the game plays with 0.202\n"},
        {"weakPower=x", &Virus::weakPower, 0.202f, "is no number; the game plays with 0.202\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.setting);
        useCharacterSettings(std::string("[Virus]\n") + c.setting + "\n");
        ::testing::internal::CaptureStderr();
        Virus::loadStaticConfig(*config);
        const std::string said = ::testing::internal::GetCapturedStderr();
        EXPECT_FLOAT_EQ(*c.value, c.expected);
        if (c.said == nullptr) {
            EXPECT_EQ(said, "");
        } else {
            const std::string key(c.setting, std::strchr(c.setting, '='));
            EXPECT_NE(said.find("pyrelle.cfg: section \"Virus\", key \"" + key + "\": \""),
                      std::string::npos)
                << said;
            EXPECT_TRUE(said.ends_with(c.said)) << said;
        }
    }
}

TEST_F(VirusTest, TheFaceGreenSwingsFrom255To180AndBackInOneSecond) {
    Character* figure = placed(1, 3.2f, 1.2f);
    Virus virus(Slowbombs, figure, 5.0f);
    EXPECT_EQ(virus.getColour(), 255);
    virus.update(0.25f);
    EXPECT_EQ(virus.getColour(), 217);
    virus.update(0.25f);
    EXPECT_EQ(virus.getColour(), 180);
    virus.update(0.5f);
    EXPECT_EQ(virus.getColour(), 255);
    virus.update(0.1f);
    EXPECT_EQ(virus.getColour(), 240);
    virus.finish();
}

TEST_F(VirusTest, AnInfectedFaceIsTintedWithThePulsesGreen) {
    const float point[2] = {400.0f, 300.0f};
    Character* figure = newFigure(3.5f, 1.5f);
    // A dark body, so that the reddest pixel is the face's.
    figure->setColour(6);
    auto drawn = [&] {
        device()->Clear(0, nullptr, D3DCLEAR_TARGET, 0xFF000000, 0.0f, 0);
        figure->draw(point);
    };
    drawn();
    int faceX = 0, faceY = 0;
    std::uint32_t plain = 0;
    for (int y = 200; y < 300; ++y) {
        for (int x = 370; x < 430; ++x) {
            if ((pixel(x, y) >> 16 & 0xFF) > (plain >> 16 & 0xFF)) {
                plain = pixel(x, y), faceX = x, faceY = y;
            }
        }
    }
    const auto red = [](std::uint32_t argb) { return static_cast<int>(argb >> 16 & 0xFF); };
    const auto green = [](std::uint32_t argb) { return static_cast<int>(argb >> 8 & 0xFF); };
    ASSERT_GT(red(plain), 150);

    figure->setVirus(new Virus(Slowbombs, figure, 5.0f));
    drawn();
    EXPECT_NEAR(red(pixel(faceX, faceY)), red(plain) * 50 / 255, 3);
    EXPECT_NEAR(green(pixel(faceX, faceY)), green(plain), 3);
    figure->update(0.5f);
    drawn();
    EXPECT_NEAR(green(pixel(faceX, faceY)), green(plain) * 180 / 255, 3);
}

TEST_F(VirusTest, AVirusRunsOutWhenItsLifeIsDown) {
    Character* figure = placed(1, 3.2f, 1.2f);
    for (float life : {-1.0f, 0.0f}) {
        Virus virus(Slowdown, figure, life);
        EXPECT_TRUE(virus.update(dt));
    }
    Virus virus(Slowdown, figure, 0.5f);
    EXPECT_FALSE(virus.update(0.25f));
    EXPECT_FALSE(virus.update(0.125f));
    EXPECT_TRUE(virus.update(0.125f));
    EXPECT_FLOAT_EQ(statsOf(figure).speed, standardStats.speed);
}

// In the match's collision pass the carrier passes the virus on with the life it has left, so
// both end in the same step; the new carrier's change comes from its own values.
TEST_F(VirusTest, TouchingACarrierPassesTheVirusOnWithItsRemainingLife) {
    Character* carrier = placed(0, 2.1f, 1.1f);
    Character* other = placed(1, 2.3f, 1.1f);
    lyingUnder(placed(1, 4.2f, 2.2f), 'D')->pickUp(other);
    placed(1, 2.3f, 1.1f);
    carrier->setVirus(new Virus(Slowdown, carrier, 1.0f));

    game->update(dt);
    ASSERT_NE(other->getVirus(), nullptr);
    EXPECT_EQ(other->getVirus()->getKind(), Slowdown);
    EXPECT_FLOAT_EQ(statsOf(other).speed, 2.0f);
    const auto infections = sentOfKind(network->server.sent, infectionKind);
    ASSERT_EQ(infections.size(), 1u);
    EXPECT_EQ(infections[0].bytes[6], 1);
    EXPECT_EQ(infections[0].bytes[7], Slowdown);

    int steps = 1;
    while (carrier->getVirus() != nullptr && steps < 1000) {
        game->update(dt);
        ++steps;
        EXPECT_EQ(other->getVirus() == nullptr, carrier->getVirus() == nullptr) << steps;
    }
    EXPECT_NEAR(steps, 1.0f / dt, 1.0f);
    EXPECT_FLOAT_EQ(statsOf(other).speed, 2.75f);
    EXPECT_EQ(sentOfKind(network->server.sent, infectionKind).size(), 1u);
}

TEST_F(VirusTest, OnlyTheDecidingMachinePassesItOnAndADeadFigureCatchesNothing) {
    Character* carrier = placed(0, 2.1f, 1.1f);
    Character* other = placed(1, 2.3f, 1.1f);
    carrier->setVirus(new Virus(Frailty, carrier));

    network->client.connected = true;
    carrier->onCollision(other);
    EXPECT_EQ(other->getVirus(), nullptr);

    network->client.connected = false;
    other->kill();
    other->update(dt);
    carrier->onCollision(other);
    EXPECT_EQ(other->getVirus(), nullptr);

    // A dead carrier still passes it on.
    Character* third = newFigure(2.2f, 1.3f);
    other->setVirus(new Virus(Slowbombs, other));
    other->onCollision(third);
    ASSERT_NE(third->getVirus(), nullptr);
    EXPECT_EQ(third->getVirus()->getKind(), Slowbombs);
}

// The first forced throw is due a second after the infection; after each the power starts again
// from 0, and the next is due when both the charge (above 0.2) and a draw of rand() mod 5 allow.
TEST_F(VirusTest, BombarrheaThrowsAnnouncedBombsByItselfOnTheDecidingMachine) {
    useCharacterSettings(settingsWith("maxBombs=2"));
    Character* figure = newFigure(3.2f, 1.2f);
    std::srand(5);
    const int r = std::rand() % 5;
    std::srand(5);
    figure->setVirus(new Virus(Bombarrhea, figure, 10.0f));

    std::vector<float> throwTimes;
    for (int step = 1; step <= 700; ++step) {
        const std::size_t before = sentOfKind(network->server.sent, newThrownBombKind).size();
        figure->update(dt);
        if (sentOfKind(network->server.sent, newThrownBombKind).size() > before) {
            throwTimes.push_back(step * dt);
            EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.0f);
        }
    }
    EXPECT_EQ(figure->getVirus(), nullptr);
    // Two bombs in play are all that maxBombs allows: no power, no third throw.
    ASSERT_EQ(throwTimes.size(), 2u);
    EXPECT_NEAR(throwTimes[0], 1.0f, dt);
    const float charging = 0.2f / 0.5f;
    EXPECT_NEAR(throwTimes[1] - throwTimes[0], std::max(charging, r - 1.0f), 2 * dt);
    EXPECT_EQ(countOf<ThrownBomb>(), 2);

    const auto first = sentOfKind(network->server.sent, newThrownBombKind)[0];
    float power;
    std::memcpy(&power, first.bytes.data() + 9, sizeof power);  // little-endian machine
    EXPECT_FLOAT_EQ(power, 0.7f);
}

TEST_F(VirusTest, UnderBombarrheaAJoiningMachineThrowsNothingAndTheKeysThrowNothing) {
    network->client.connected = true;
    Character* figure = placed(1, 3.2f, 1.2f);
    figure->setVirus(new Virus(Bombarrhea, figure, 3.0f));
    for (int step = 0; step < 150; ++step) figure->update(dt);
    EXPECT_FLOAT_EQ(figure->getThrowPower(), 0.2f);

    network->client.connected = false;
    Character* player = placed(0, 2.2f, 1.2f);
    player->setVirus(new Virus(Bombarrhea, player, 10.0f));
    KeyboardController controller(player, keys);
    press(SDL_SCANCODE_LSHIFT);
    for (int i = 0; i < 10; ++i) controller.update(dt);
    release(SDL_SCANCODE_LSHIFT);
    controller.update(dt);
    EXPECT_FLOAT_EQ(player->getThrowPower(), 0.2f);
    EXPECT_EQ(countOf<ThrownBomb>(), 0);
}

// Row 0 of the map: heights 0, 1, 3 from column 0.
TEST_F(VirusTest, AShrunkFigureCannotStepUpEvenOneLevel) {
    Character* figure = placed(0, 0.45f, 0.3f);
    figure->move(DownRight, 0.1f, false);
    EXPECT_FLOAT_EQ(figure->getZ(), 1.0f);

    figure = game->getCharacter(1);
    figure->setVirus(new Virus(Shrink, figure));
    figure = placed(1, 0.7f, 0.3f);
    ASSERT_FLOAT_EQ(figure->getZ(), 0.0f);
    figure->move(DownRight, 0.1f, false);
    EXPECT_FLOAT_EQ(figure->getPosition()->x, 0.7f);
    EXPECT_FLOAT_EQ(figure->getZ(), 0.0f);
}

}  // namespace
