// Taking a power-up: each kind's change and its cap, the infection drawn when the power-up is made,
// the refusals of constipation, the host's one decision per power-up and the joining machines'
// repetition of it, and the power-ups that a map file places.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>

#include "framework/park_miller_random.h"
#include "powerups_fixture.h"
#include "world/map.h"

namespace {

constexpr float dt = 0.016f;

struct KindCase {
    char kind;
    void (*add)(CharacterStats&);  // the change of the kind
    const char* atCap;             // a figure setting from which the change passes its cap
};

const KindCase kindCases[] = {
    {'B', [](CharacterStats& s) { s.maxBombs += 1; }, "maxBombs=9"},
    {'D', [](CharacterStats& s) { s.speed += 0.25f; }, "speed=4.9"},
    {'E', [](CharacterStats& s) { s.blastSize += 1.0f; }, nullptr},
    {'G', [](CharacterStats& s) { s.numHoming += 1; }, "numHoming=9"},
    {'H', [](CharacterStats& s) { s.hp += 1; }, "hp=5"},
    {'T', [](CharacterStats& s) { s.maxPower += 0.1f; }, "maxPower=0.95"},
    {'Z', [](CharacterStats& s) { s.bombSize += 1; }, "bombSize=4"},
};

class PowerupTest : public PowerupsFixture {};

TEST_F(PowerupTest, EachKindAddsItsChangeAndIsAnnouncedAsAStatChange) {
    Character* figure = placed(0, 2.2f, 1.2f);
    for (const KindCase& c : kindCases) {
        SCOPED_TRACE(c.kind);
        network->server.sent.clear();
        CharacterStats expected = statsOf(figure);
        c.add(expected);
        Powerup* powerup = lyingUnder(figure, c.kind);
        powerup->setIndex(0x1234);

        powerup->pickUp(figure);

        expectStats(statsOf(figure), expected);
        EXPECT_TRUE(powerup->update(dt));
        const auto taken = sentTaken();
        ASSERT_EQ(taken.size(), 1u);
        EXPECT_EQ(taken[0].bytes[takenPlayerAt], 0);
        EXPECT_EQ(taken[0].bytes[takenIndexAt], 0x34);
        EXPECT_EQ(taken[0].bytes[takenKindAt], NoInfection);
        EXPECT_EQ(taken[0].target, noPlayerId);
        EXPECT_EQ(taken[0].broadcast, 1);
        EXPECT_EQ(taken[0].last, 1);
    }
}

TEST_F(PowerupTest, AChangeThatWouldPassItsCapIsNotTakenAndNothingIsSent) {
    for (const KindCase& c : kindCases) {
        if (c.atCap == nullptr) continue;
        SCOPED_TRACE(c.atCap);
        useCharacterSettings(settingsWith(c.atCap));
        Character* figure = newFigure(3.0f, 1.0f);
        const CharacterStats before = statsOf(figure);
        Powerup* powerup = lyingUnder(figure, c.kind);

        powerup->pickUp(figure);
        powerup->pickUp(figure);

        expectStats(statsOf(figure), before);
        EXPECT_FALSE(powerup->update(dt));
        EXPECT_TRUE(sentTaken().empty());
    }
}

// A value already above its cap (the default 50 homing bombs) refuses only a power-up of its own
// kind. Any other kind is taken at the first touch and announced, later touches find it taken, and
// a joining machine's copy of the figure that repeats the announcements holds the same values.
TEST_F(PowerupTest, AValueAboveItsCapRefusesOnlyItsOwnKindAndJoiningMachinesAgree) {
    useCharacterSettings(settingsWith("numHoming=50"));
    Character* figure = newFigure(3.0f, 1.0f);
    Character* copy = newFigure(3.0f, 3.0f);
    for (char kind : {'B', 'D', 'H', 'G'}) {
        SCOPED_TRACE(kind);
        network->server.sent.clear();
        Powerup* powerup = lyingUnder(figure, kind);
        for (int touch = 0; touch < 10; ++touch) powerup->pickUp(figure);
        const bool refused = kind == 'G';
        EXPECT_EQ(powerup->update(dt), !refused);
        ASSERT_EQ(sentTaken().size(), refused ? 0u : 1u);
        if (!refused) lyingUnder(copy, kind)->confirmPickup(copy, 0.0f);
        expectStats(statsOf(copy), statsOf(figure));
    }
    EXPECT_EQ(statsOf(figure).maxBombs, 2);
    EXPECT_EQ(statsOf(figure).numHoming, 50);
}

// The second draw after the phase decides: infected when it is at most virusProb mod 100. The
// caught virus is the C library's next number mod 6.
TEST_F(PowerupTest, TheInfectionIsTheSecondDrawModHundredAtMostVirusProbAndTheVirusKindRandMod6) {
    constexpr int count = 300;
    Character* figure = placed(0, 2.2f, 1.2f);
    for (int virusProb : {-1, 0, 10, 99}) {
        SCOPED_TRACE(virusProb);
        Powerup::virusProb = virusProb;
        seedRandom(4242);
        std::srand(99);
        std::vector<bool> expectedInfected;
        std::vector<int> expectedKinds;
        for (int i = 0; i < count; ++i) {
            nextRandom();
            expectedInfected.push_back(static_cast<int>(nextRandom() % 100) <= virusProb);
            if (expectedInfected.back()) expectedKinds.push_back(std::rand() % 6);
        }
        seedRandom(4242);
        std::srand(99);
        std::vector<Powerup*> powerups;
        for (int i = 0; i < count; ++i) powerups.push_back(lyingUnder(figure, 'E'));

        auto expectedKind = expectedKinds.begin();
        for (int i = 0; i < count; ++i) {
            network->server.sent.clear();
            powerups[i]->pickUp(figure);
            const auto taken = sentTaken();
            ASSERT_EQ(taken.size(), 1u);
            const int kind = taken[0].bytes[takenKindAt];
            ASSERT_EQ(kind != NoInfection, expectedInfected[i]) << "power-up " << i;
            if (kind == NoInfection) continue;
            EXPECT_EQ(kind, *expectedKind++);
            ASSERT_NE(figure->getVirus(), nullptr);
            EXPECT_EQ(figure->getVirus()->getKind(), kind);
            EXPECT_EQ(taken[0].last, 0);
            figure->getVirus()->finish();
            delete figure->getVirus();
            figure->setVirus(nullptr);
        }
    }
}

TEST_F(PowerupTest, AnInfectedPowerupTouchedByACarrierIsTakenAsAPlainOne) {
    Powerup::virusProb = 99;
    Character* figure = placed(0, 2.2f, 1.2f);
    Virus* carried = new Virus(Slowbombs, figure);
    figure->setVirus(carried);
    Powerup* powerup = lyingUnder(figure, 'H');
    powerup->pickUp(figure);
    EXPECT_EQ(statsOf(figure).hp, 4);
    EXPECT_EQ(figure->getVirus(), carried);
    const auto taken = sentTaken();
    ASSERT_EQ(taken.size(), 1u);
    EXPECT_EQ(taken[0].bytes[takenKindAt], NoInfection);
    EXPECT_TRUE(powerup->update(dt));
}

TEST_F(PowerupTest, ConstipationRefusesBombsAndHomingBombsButTakesTheOtherKinds) {
    Character* figure = placed(0, 2.2f, 1.2f);
    figure->setVirus(new Virus(Constipation, figure));
    for (char kind : {'B', 'G', 'D', 'E', 'H', 'T', 'Z'}) {
        SCOPED_TRACE(kind);
        network->server.sent.clear();
        Powerup* powerup = lyingUnder(figure, kind);
        powerup->pickUp(figure);
        const bool refused = kind == 'B' || kind == 'G';
        EXPECT_EQ(powerup->update(dt), !refused);
        EXPECT_EQ(sentTaken().size(), refused ? 0u : 1u);
    }
    EXPECT_EQ(statsOf(figure).maxBombs, 0);
    EXPECT_EQ(statsOf(figure).numHoming, 0);
}

// In the match's collision pass both figures touch the power-up; the first takes it, and the
// taken one leaves the match at the next step.
TEST_F(PowerupTest, TwoFiguresOnOnePowerupInOneStepGiveOneTaking) {
    Character* first = placed(0, 2.1f, 1.1f);
    Character* second = placed(1, 2.4f, 1.4f);
    lyingUnder(first, 'H');
    game->update(dt);
    EXPECT_EQ(sentTaken().size(), 1u);
    EXPECT_EQ(statsOf(first).hp + statsOf(second).hp, 7);
    game->update(dt);
    EXPECT_EQ(countOf<Powerup>(), 0);
}

TEST_F(PowerupTest, AJoiningMachineTakesNothingByTouchAndRepeatsTheHostsDecision) {
    network->client.connected = true;
    Character* figure = placed(0, 2.2f, 1.2f);
    Powerup* touched = lyingUnder(figure, 'H');
    touched->pickUp(figure);
    EXPECT_EQ(statsOf(figure).hp, 3);
    EXPECT_FALSE(touched->update(dt));

    touched->confirmPickup(figure, 0.1f);
    EXPECT_EQ(statsOf(figure).hp, 4);
    EXPECT_TRUE(touched->update(dt));

    Powerup* infected = lyingUnder(figure, 'H');
    infected->confirmInfection(figure, 0.1f, Frailty);
    ASSERT_NE(figure->getVirus(), nullptr);
    EXPECT_EQ(figure->getVirus()->getKind(), Frailty);
    EXPECT_EQ(statsOf(figure).hp, 4);
    EXPECT_TRUE(infected->update(dt));
    EXPECT_TRUE(network->server.sent.empty());
}

// Every machine ends a virus by its own clock, so the host's infection can meet one still carried
// here: it ends first, its change taken back, and the new one starts from the restored values.
TEST_F(PowerupTest, AJoiningMachinesInfectionEndsTheVirusStillCarried) {
    network->client.connected = true;
    Character* figure = placed(0, 2.2f, 1.2f);
    figure->setVirus(new Virus(Slowdown, figure));
    lyingUnder(figure, 'E')->confirmInfection(figure, 0.0f, Frailty);
    CharacterStats expected = standardStats;
    expected.maxPower = Virus::weakPower;
    expectStats(statsOf(figure), expected);
    EXPECT_EQ(figure->getVirus()->getKind(), Frailty);
}

TEST_F(PowerupTest, AMapFilePlacesItsPowerupsInFileOrderAndTheRoundPutsThemInPlay) {
    std::ofstream("maps/map7.map") << "4 2\n"
                                      "0 0 0 B 0  1 0 0 S 0  2 0 0 Z 0  0 0 0 H 0\n"
                                      "0 0 0 S 0  0 0 0 - 0  0 0 0 - 0  0 0 0 T 0\n";
    {
        Map map;
        ASSERT_TRUE(map.load("maps/map7.map"));
        auto& table = *map.getPowerups();
        ASSERT_EQ(table.size(), 4u);
        const float places[4][3] = {{0, 0, 0}, {2, 0, 2}, {3, 0, 0}, {3, 1, 0}};
        for (int i = 0; i < 4; ++i) {
            SCOPED_TRACE(i);
            EXPECT_FLOAT_EQ(table[i]->getPosition()->x, places[i][0]);
            EXPECT_FLOAT_EQ(table[i]->getPosition()->y, places[i][1]);
            EXPECT_FLOAT_EQ(table[i]->getPosition()->w, 0.99f);
            EXPECT_FLOAT_EQ(table[i]->getZ(), places[i][2]);
        }
    }
    ASSERT_FALSE(game->loadMap(7));
    EXPECT_EQ(countOf<Powerup>(), 4);
}

// The map owns the power-ups of a file until it hands them over; a failed load leaves none behind.
TEST_F(PowerupTest, AMapDeletesThePowerupsItStillOwns) {
    std::ofstream("maps/map8.map") << "3 2\n0 0 0 B 0  0 0 0 D 0  0 0 0 E 0\n";
    Map map;
    EXPECT_FALSE(map.load("maps/map8.map"));
    EXPECT_EQ(map.getPowerups()->size(), 3u);
}

}  // namespace
