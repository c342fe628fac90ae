// The host's side of play: a joining machine's movement reports, bomb requests and map votes, and
// what the host refuses from a joining machine (values no peer sends, other players' figures, the
// host's own messages, and bytes that are no message at all).
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <random>

#include "game_fixture.h"
#include "world/character.h"
#include "world/explosion.h"
#include "world/homing_bomb.h"
#include "world/map.h"
#include "world/movement_state_controller.h"
#include "world/powerup.h"
#include "world/thrown_bomb.h"
#include "world/virus.h"

namespace {

using Bytes = std::vector<std::uint8_t>;

constexpr std::uint16_t hostId = 15;
constexpr std::uint16_t guest = 0;

bool isLibraryEvent(std::uint8_t id) {
    for (std::uint8_t event : {3, 4, 5, 8, 9, 10, 12, 16})
        if (id == event) return true;
    return false;
}

class HostTest : public GameTest {
protected:
    // The host with one joining player, both with figures, on map 0 (whose first row is flat).
    void SetUp() override {
        GameTest::SetUp();
        ASSERT_FALSE(startGame(ProgramRole::Server).loadMap(0));
        receive({NetEvent::NewConnection}, guest);
        guestFigure = game->getCharacter(guest);
        ASSERT_NE(guestFigure, nullptr);
        guestFigure->setPosition(2.0f, 0.2f);
        testServer().sent.clear();
    }

    MovementStateController* guestController() {
        return dynamic_cast<MovementStateController*>(inspect().controllersById()[guest]);
    }

    // A movement report of the guest, sent the given ticks ago.
    Bytes clientState(std::uint8_t direction, std::uint8_t moving, float x, float y,
                      std::uint32_t ticksAgo = 0) {
        return messageBytes(ClientStateMessage{.sendTime = timer.getTime() - ticksAgo,
                                               .direction = direction,
                                               .moving = moving,
                                               .x = x,
                                               .y = y});
    }

    // The guest's last report lies the given seconds back, its figure where it stands now: it may
    // have walked that long since. The round placed it long before.
    void lastReportedSecondsAgo(float seconds) {
        const std::uint32_t now = timer.getTime();
        const std::uint32_t reportedAt = now - static_cast<std::uint32_t>(seconds * 1000.0f);
        const Rect& here = *guestFigure->getPosition();
        ReportedWalk walk(*guestFigure, reportedAt - placedTicksBefore);
        ASSERT_TRUE(walk.take(here.x, here.y, reportedAt, now, *guestFigure));
        inspect().reportedWalks().insert_or_assign(guest, walk);
    }

    // The host placed the guest's figure where it stands now the given seconds ago (the round
    // began), and had no report of it since.
    void placedSecondsAgo(float seconds) {
        inspect().reportedWalks().insert_or_assign(
            guest, ReportedWalk(*guestFigure, timer.getTime() -
                                                  static_cast<std::uint32_t>(seconds * 1000.0f)));
    }

    // After a report of the place `to`, handled with the guest's figure at `from`: taken, the
    // figure stands there and nothing is sent; refused, it stays at `from` and the guest's own
    // machine, too, is told where the host keeps it.
    void expectReportTaken(bool taken, Point from, Point to) {
        const Rect& at = *guestFigure->getPosition();
        const Point expected = taken ? to : from;
        EXPECT_FLOAT_EQ(at.x, expected.x);
        EXPECT_FLOAT_EQ(at.y, expected.y);
        if (taken) {
            EXPECT_TRUE(testServer().sent.empty());
            return;
        }
        ASSERT_EQ(hostMessageKinds(), std::vector<int>{26});
        EXPECT_EQ(testServer().sent[0].target, noPlayerId);
        const auto state = readMessage<PlayerStateMessage>(testServer().sent[0].bytes);
        ASSERT_TRUE(state);
        EXPECT_EQ(state->playerId, guest);
        EXPECT_FLOAT_EQ(state->x, from.x);
        EXPECT_FLOAT_EQ(state->y, from.y);
    }

    // The figure stands at (x, y) as if it had walked there: a collision takes it back no farther.
    static Character* placedAt(Character* figure, float x, float y) {
        figure->setPosition(x, y);
        figure->stand(0.0f, false);
        return figure;
    }

    Character* guestFigure = nullptr;
    // How long before the guest's last report the round placed its figure.
    static constexpr std::uint32_t placedTicksBefore = 60000;
};

TEST_F(HostTest, MovementReportPlacesTheFigureAndReplaysTheDelayInTheReportedState) {
    const float speed = statsOf(guestFigure).speed;
    lastReportedSecondsAgo(2.0f);
    receive(clientState(DownRight, 1, 3.0f, 0.2f, 100), guest);
    // Walked on from the reported position by the 0.1 s that the report took.
    EXPECT_NEAR(guestFigure->getPosition()->x, 3.0f + 0.1f * speed, 0.01f);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->y, 0.2f);
    EXPECT_EQ(guestController()->getDirection(), DownRight);
    EXPECT_EQ(guestController()->isMoving(), 1);

    // Stopped: it stands where its player stopped it, however long the report took.
    lastReportedSecondsAgo(2.0f);
    receive(clientState(DownRight, 0, 5.0f, 0.2f, 100), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 5.0f);
    EXPECT_EQ(guestController()->isMoving(), 0);
    // Turning while walking: the new walk starts at the reported place.
    receive(clientState(DownRight, 1, 5.0f, 0.2f), guest);
    lastReportedSecondsAgo(1.0f);
    receive(clientState(DownLeft, 1, 5.5f, 0.2f, 100), guest);
    EXPECT_NEAR(guestFigure->getPosition()->x, 5.5f, 0.01f);
    EXPECT_NEAR(guestFigure->getPosition()->y, 0.2f + 0.1f * speed, 0.01f);
    EXPECT_TRUE(testServer().sent.empty());
}

TEST_F(HostTest, MovementReportsThatNoPeerSendsOrAboutTheHostChangeNothing) {
    Character* own = game->getCharacter(hostId);
    const Rect ownBefore = *own->getPosition();
    const struct {
        Bytes bytes;
        std::uint16_t sender;
    } cases[] = {
        {clientState(7, 1, 3.0f, 0.2f), guest},  // no direction
        {clientState(DownRight, 1, 3.0f, 0.2f), hostId},
        {clientState(DownRight, 1, 3.0f, 0.2f), 9},  // a player without a figure
    };
    for (const auto& c : cases) {
        receive(c.bytes, c.sender);
        EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f);
        EXPECT_EQ(guestController()->isMoving(), 0);
        EXPECT_EQ(own->getPosition()->x, ownBefore.x);
        EXPECT_EQ(own->getPosition()->y, ownBefore.y);
    }
    // A position off the map (or none) keeps the figure where it was; the state is taken.
    receive(clientState(UpLeft, 1, -4.0f, std::numeric_limits<float>::quiet_NaN()), guest);
    EXPECT_GE(guestFigure->getPosition()->x, 0.0f);
    EXPECT_FALSE(game->getMap()->isRectOutside(*guestFigure->getPosition()));
}

TEST_F(HostTest, MovementReportBeyondWhatTheFigureCouldHaveWalkedKeepsItWhereItIs) {
    const float speed = statsOf(guestFigure).speed;
    const float margin = ReportedWalk::margin(speed);
    const float nan = std::numeric_limits<float>::quiet_NaN();
    // Reports as the guest's last came the given seconds ago, each sent ticksAgo before it is
    // handled, from the figure at (2.0, 0.2).
    const struct {
        const char* name;
        float secondsSinceLast;
        float x, y;
        std::uint32_t ticksAgo;
        bool taken;
    } cases[] = {
        {"a walk of two seconds", 2.0f, 2.0f + 2.0f * speed, 0.2f, 0, true},
        {"along both axes", 2.0f, 2.0f + speed, 0.2f + speed * 0.9f, 0, true},
        {"just within the margin", 2.0f, 2.0f + 2.0f * speed + margin - 0.05f, 0.2f, 0, true},
        {"nine tiles in two seconds", 2.0f, 11.0f, 0.2f, 0, false},
        {"a tile at once", 0.0f, 3.5f, 0.2f, 0, false},
        {"nine tiles, sent a second ago", 2.0f, 11.0f, 0.2f, 1000, false},
        {"no number", 2.0f, nan, 0.2f, 0, false},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        guestFigure->setPosition(2.0f, 0.2f);
        lastReportedSecondsAgo(c.secondsSinceLast);
        testServer().sent.clear();
        receive(clientState(DownRight, 0, c.x, c.y, c.ticksAgo), guest);
        expectReportTaken(c.taken, {2.0f, 0.2f}, {c.x, c.y});
        // The state is taken either way.
        EXPECT_EQ(guestController()->getDirection(), DownRight);
    }

    // A refused report counts the next from where the host has the figure, from now on: a walk
    // of a second is taken a second later.
    guestFigure->setPosition(2.0f, 0.2f);
    lastReportedSecondsAgo(0.0f);
    receive(clientState(DownRight, 0, 9.0f, 0.2f), guest);
    receive(clientState(DownRight, 0, 2.0f + 0.5f * speed, 0.2f, 0), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f);
}

// A report that was on its way when the host last placed the figure itself gives a place of a
// figure that has been moved since: one sent before the round placed it, which may lie near the
// new place by chance, one of the old round's places sent before its machine heard of the new
// round, and the reports that followed a refused one before its machine heard of it. The host
// passes them over: it neither takes their place or state nor tells the machine its place again.
TEST_F(HostTest, MovementReportSentBeforeTheHostLastPlacedTheFigureIsPassedOver) {
    const float speed = statsOf(guestFigure).speed;
    // The round placed the figure half a second ago; the report is a second old.
    placedSecondsAgo(0.5f);
    receive(clientState(DownRight, 1, 2.3f, 0.2f, 1000), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f);
    EXPECT_EQ(guestController()->isMoving(), 0);
    EXPECT_TRUE(testServer().sent.empty());

    // Sent after the round placed the figure, but within the longest delay (a second), before its
    // machine may have heard of that, a place that the figure cannot have walked to is the old
    // round's: passed over as well.
    placedSecondsAgo(0.9f);
    receive(clientState(DownRight, 1, 9.0f, 0.2f, 10), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f);
    EXPECT_EQ(guestController()->isMoving(), 0);
    EXPECT_TRUE(testServer().sent.empty());

    // A refused report, then the next that its machine sent before it heard of the refusal.
    placedSecondsAgo(1.5f);
    receive(clientState(DownRight, 0, 9.0f, 0.2f), guest);
    ASSERT_EQ(hostMessageKinds(), std::vector<int>{26});
    receive(clientState(UpLeft, 1, 9.0f, 0.2f, 20), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f);
    EXPECT_EQ(guestController()->getDirection(), DownRight);
    EXPECT_EQ(hostMessageKinds(), std::vector<int>{26});

    // Sent after that, a report is held to the walk from the host's place as ever.
    testServer().sent.clear();
    lastReportedSecondsAgo(1.0f);
    receive(clientState(DownRight, 0, 2.0f + 0.5f * speed, 0.2f), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 2.0f + 0.5f * speed);
    EXPECT_TRUE(testServer().sent.empty());
}

// After placing the figure where a walking report puts it, the host walks it on by the report's
// delay as far as the player's link shows it: half the round trip that the host measured, and a
// jitter allowance of 0.15 s, 0.35 s at most. A report stamped old on a fast link (to be ahead of
// its own reports, out of a blast) walks it no farther than that; over a bad link that really
// delays every report, the whole delay is made up; a link that looks slower (a machine can hold
// back its clock answers to look so) gets no more than the ceiling.
TEST_F(HostTest, MovementReportIsMadeUpForAsFarAsThePlayersLinkShows) {
    const float speed = statsOf(guestFigure).speed;
    const struct {
        const char* name;
        std::uint32_t roundTrip;  // ticks
        std::uint32_t ticksAgo;
        float walkedOn;  // seconds
    } cases[] = {
        {"a fresh report on a fast link", 0, 100, 0.1f},
        {"stamped a second old on a fast link", 0, 1000, 0.15f},
        {"stamped an hour old on a fast link", 0, 3600000, 0.15f},
        {"a bad link that delays reports 0.15 s", 300, 150, 0.15f},
        {"that link, a report late by its jitter", 300, 270, 0.27f},
        {"that link, stamped older than its jitter", 300, 500, 0.3f},
        {"a link of a second's round trip", 1000, 500, 0.35f},
        {"a link of two seconds' round trip", 2000, 1100, 0.35f},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testServer().roundTrips[guest] = c.roundTrip;
        testServer().sent.clear();
        // A run of reports, each a quarter of a second's walk on from where the host has the
        // figure a second before its send time, is made up for alike.
        guestFigure->setPosition(0.5f, 0.2f);
        for (int report = 0; report < 2; ++report) {
            lastReportedSecondsAgo(1.0f + static_cast<float>(c.ticksAgo) * 0.001f);
            const float x = guestFigure->getPosition()->x + 0.25f * speed;
            receive(clientState(DownRight, 1, x, 0.2f, c.ticksAgo), guest);
            EXPECT_NEAR(guestFigure->getPosition()->x, x + c.walkedOn * speed, 0.01f) << report;
        }
        EXPECT_TRUE(testServer().sent.empty());
    }
}

// On map 0 a pillar four levels high stands on tile (9, 2) in flat ground, and tiles (2, 2) and
// (3, 2) lie one level up; on row 3 the ground rises from tile (0, 3) to (2, 3) a level a tile.
// Each report comes two seconds after the last, time enough to walk there.
TEST_F(HostTest, MovementReportIsTakenOnlyWhereTheFigureCouldWalkThereOnTheHostsMap) {
    struct Case {
        const char* name;
        Point from, to;
        bool taken;
    };
    const auto report = [&](const Case& c, const std::function<void()>& onTheWay = [] {}) {
        SCOPED_TRACE(c.name);
        guestFigure->setPosition(c.from.x, c.from.y);
        lastReportedSecondsAgo(2.0f);
        onTheWay();
        testServer().sent.clear();
        receive(clientState(DownRight, 0, c.to.x, c.to.y), guest);
        expectReportTaken(c.taken, c.from, c.to);
    };
    const Case walks[] = {
        {"up against the pillar", {8.3f, 2.3f}, {8.45f, 2.3f}, true},
        {"onto the pillar", {8.3f, 2.3f}, {9.3f, 2.3f}, false},
        {"beyond the pillar", {8.3f, 2.3f}, {10.3f, 2.3f}, false},
        {"round the pillar, up first", {8.3f, 2.3f}, {9.3f, 1.4f}, true},
        {"round the pillar, across first", {9.3f, 1.4f}, {10.3f, 2.3f}, true},
        {"two levels up, one at a time", {0.3f, 3.3f}, {2.3f, 3.3f}, true},
        {"one level up", {0.3f, 2.3f}, {2.1f, 2.3f}, true},
        {"off the map", {0.3f, 0.2f}, {-0.2f, 0.2f}, false},
    };
    for (const Case& c : walks) report(c);

    // A climb walked before the figure caught the shrink virus on the way is taken; while it
    // carries the virus, it climbs not even one level, but it still steps down.
    report({"shrunk on the way, one level up", {0.3f, 2.3f}, {2.1f, 2.3f}, true},
           [&] { guestFigure->setVirus(new Virus(Shrink, guestFigure)); });
    const Case shrunkWalks[] = {
        {"shrunk, one level up", {0.3f, 2.3f}, {2.1f, 2.3f}, false},
        {"shrunk, one level down", {3.3f, 2.3f}, {4.3f, 2.3f}, true},
    };
    for (const Case& c : shrunkWalks) report(c);
}

// The host holds a walk to the figure as it was at each moment: the speed and gait that it had
// before a virus started or ended count only until a quarter of a second after the change (the
// player's machine learns of it that much later at most), the rest of the walk must fit the figure
// as it became. Each walk starts `since` seconds before its report, the change `changedAfter`
// seconds into it.
TEST_F(HostTest, MovementReportIsHeldToTheSpeedAndGaitThatTheFigureHadAtEachMoment) {
    const float speed = statsOf(guestFigure).speed;
    const float slowSpeed = Virus::slowSpeed;
    const struct {
        const char* name;
        VirusKind kind;
        bool startsOnTheWay;  // else it ends on the way
        float since, changedAfter;
        Point from, to;
        bool taken;
        float height;
    } walks[] = {
        {"shrunk after its climb", Shrink, true, 1.0f, 0.6f, {0.3f, 2.3f}, {2.1f, 2.3f}, true, 1},
        {"grown back before its climb, learnt late", Shrink, false, 0.95f, 0.5f, {0.3f, 2.3f},
         {2.1f, 2.3f}, true, 1},
        {"slowed halfway, learnt late", Slowdown, true, 2.0f, 1.0f, {0.2f, 0.2f},
         {0.2f + 1.2f * speed + 0.8f * slowSpeed, 0.2f}, true, 0},
        {"shrunk, then a climb in the old gait", Shrink, true, 0.8f, 0.02f, {0.3f, 2.3f},
         {2.1f, 2.3f}, false, 0},
        {"slowed, then a walk at the old speed", Slowdown, true, 3.1f, 0.01f, {0.2f, 0.2f},
         {10.2f, 0.2f}, false, 0},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        guestFigure->setPosition(walk.from.x, walk.from.y);
        // A virus of no life ends in the figure's next update.
        const auto infect = [&] { guestFigure->setVirus(new Virus(walk.kind, guestFigure, 0.0f)); };
        if (!walk.startsOnTheWay) infect();
        lastReportedSecondsAgo(walk.since);
        if (walk.startsOnTheWay) {
            infect();
        } else {
            guestFigure->update(stepSeconds);
        }
        inspect().reportedWalks().at(guest).follow(
            *guestFigure,
            timer.getTime() - static_cast<std::uint32_t>((walk.since - walk.changedAfter) * 1000));
        testServer().sent.clear();
        receive(clientState(DownRight, 0, walk.to.x, walk.to.y), guest);
        expectReportTaken(walk.taken, walk.from, walk.to);
        if (walk.taken) {
            EXPECT_EQ(guestFigure->getZ(), walk.height);
        }
        if (walk.startsOnTheWay) guestFigure->update(stepSeconds);
        ASSERT_EQ(guestFigure->getVirus(), nullptr);
    }
}

// A shrunk figure reports a place beside the pillar (tile (9, 2), four levels high) that its grown
// square would overlap; the host walks it away and it grows back there. A report of that place
// then leaves it on the ground, where no step takes it up, and one onto the pillar is refused.
TEST_F(HostTest, AFigureThatGrewBackBesideHigherGroundIsNotLiftedOntoItByAReport) {
    guestFigure->setVirus(new Virus(Shrink, guestFigure, 0.0f));
    guestFigure->setPosition(7.75f, 2.25f);
    lastReportedSecondsAgo(3.0f);
    receive(clientState(UpLeft, 1, 8.75f, 2.25f, 1000), guest);
    ASSERT_TRUE(testServer().sent.empty()) << "the shrunk figure's report is taken";
    ASSERT_LT(guestFigure->getPosition()->x + 0.5f, 9.0f) << "walked away from the pillar";
    guestFigure->update(stepSeconds);
    ASSERT_EQ(guestFigure->getPosition()->w, 0.5f) << "grown back";

    receive(clientState(DownRight, 1, 8.75f, 2.25f), guest);
    EXPECT_TRUE(testServer().sent.empty());
    EXPECT_EQ(guestFigure->getZ(), 0.0f);
    step(10);
    EXPECT_EQ(guestFigure->getZ(), 0.0f);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 8.75f) << "no step onto the pillar";

    receive(clientState(DownRight, 0, 9.2f, 2.25f), guest);
    expectReportTaken(false, {8.75f, 2.25f}, {9.2f, 2.25f});
}

// What honest play leaves beyond the walk is small: the margin is 0.6 tile at the figure's
// speed of 3, and it is counted at the speed that the figure had when the report was sent. A
// report right after a stop may lie that far on and no farther; a slowed figure keeps its old
// speed for the quarter of a second in which its player's machine may not know of the virus yet,
// and beyond that only by the slow speed's margin. Each walk starts `since` seconds before its
// report, from (2.0, 0.2), with the margin given back; a slowed figure caught the virus at the
// start.
TEST_F(HostTest, MovementReportMayLieTheMarginBeyondItsWalkAtTheSpeedOfItsSendTime) {
    const float speed = statsOf(guestFigure).speed;
    const float slowSpeed = Virus::slowSpeed;
    ASSERT_FLOAT_EQ(ReportedWalk::margin(speed), 0.6f);
    const float afterStop = 0.05f * speed + ReportedWalk::margin(speed);
    const float slowMargin = ReportedWalk::margin(slowSpeed);
    const struct {
        const char* name;
        bool slowed;
        float since;
        float walked;  // tiles along the row
        bool taken;
    } walks[] = {
        {"right after a stop, at the margin", false, 0.05f, afterStop - 0.01f, true},
        {"right after a stop, beyond the margin", false, 0.05f, afterStop + 0.05f, false},
        {"right after a stop, a tile on", false, 0.05f, 1.2f, false},
        {"slowed, its first second at the slow speed", true, 1.0f,
         0.25f * speed + 0.75f * slowSpeed, true},
        {"slowed, half a second at the old speed", true, 0.5f, 0.5f * speed, true},
        {"slowed, at the old speed beyond the slow margin", true, 0.5f,
         0.25f * speed + 0.25f * slowSpeed + slowMargin + 0.05f, false},
        {"slowed, its first second at the old speed", true, 1.0f, 1.0f * speed, false},
    };
    for (const auto& walk : walks) {
        SCOPED_TRACE(walk.name);
        guestFigure->setPosition(2.0f, 0.2f);
        lastReportedSecondsAgo(walk.since);
        if (walk.slowed) {
            // A virus of no life ends in the figure's next update.
            guestFigure->setVirus(new Virus(Slowdown, guestFigure, 0.0f));
            inspect().reportedWalks().at(guest).follow(
                *guestFigure, timer.getTime() - static_cast<std::uint32_t>(walk.since * 1000));
        }
        testServer().sent.clear();
        receive(clientState(DownRight, 0, 2.0f + walk.walked, 0.2f), guest);
        expectReportTaken(walk.taken, {2.0f, 0.2f}, {2.0f + walk.walked, 0.2f});
        guestFigure->update(stepSeconds);
        ASSERT_EQ(guestFigure->getVirus(), nullptr);
    }
}

// The margin serves the whole walk, not each report: neither a quick run of reports a third of
// the margin apart nor reports that alternate an old send time with a new one carry the figure
// farther than the margin beyond what it could have walked.
TEST_F(HostTest, QuickOrBackdatedRunsOfReportsTakeTheMarginOnlyOnce) {
    const float speed = statsOf(guestFigure).speed;
    const float margin = ReportedWalk::margin(speed);
    const float farthest = 2.0f + margin;
    const struct {
        const char* name;
        std::uint32_t oddTicksAgo;
    } runs[] = {{"sent at once", 0}, {"every other report an hour old", 3600000}};
    for (const auto& run : runs) {
        SCOPED_TRACE(run.name);
        guestFigure->setPosition(2.0f, 0.2f);
        lastReportedSecondsAgo(0.0f);
        for (int report = 1; report <= 12; ++report)
            receive(clientState(DownRight, 0, 2.0f + margin / 3.0f * static_cast<float>(report),
                                0.2f, report % 2 == 1 ? run.oddTicksAgo : 0),
                    guest);
        EXPECT_LE(guestFigure->getPosition()->x, farthest);
    }
    // Time in which the figure walked less than it could gives the margin back: a report a
    // second after the last takes most of the margin, one more a second later walked half the
    // way, and the next at once takes most of the margin again.
    guestFigure->setPosition(2.0f, 0.2f);
    lastReportedSecondsAgo(2.0f);
    float x = 2.0f + speed + margin - 0.1f;
    receive(clientState(DownRight, 0, x, 0.2f, 1000), guest);
    x += 0.5f * speed;
    receive(clientState(DownRight, 0, x, 0.2f), guest);
    x += margin - 0.1f;
    receive(clientState(DownRight, 0, x, 0.2f), guest);
    EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, x);
}

TEST_F(HostTest, AFigureWhoseLifeIsOverNeitherWalksThrowsFiresNorTakesPowerupsOrHits) {
    guestFigure->kill();
    step();
    ASSERT_TRUE(guestFigure->isDead());
    const Rect before = *guestFigure->getPosition();
    testServer().sent.clear();

    lastReportedSecondsAgo(10.0f);
    receive(clientState(DownRight, 1, before.x + 1.0f, before.y), guest);
    receive(messageBytes(ThrowRequestMessage{.power = 0.5f}), guest);
    receive(messageBytes(HomingRequestMessage{.targetId = hostId}), guest);
    step(5);
    EXPECT_EQ(guestFigure->getPosition()->x, before.x);
    EXPECT_EQ(guestController()->isMoving(), 0);
    EXPECT_FALSE(guestFigure->canThrowBomb());

    // An explosion and a power-up under it, the invincibility of its last hit long over.
    step(static_cast<int>(Character::invincibleTime / stepSeconds) + 2);
    Powerup* powerup = nullptr;
    for (const auto& entity : game->getEntities())
        if ((powerup = dynamic_cast<Powerup*>(entity.get()))) break;
    ASSERT_NE(powerup, nullptr);
    const Rect& lying = *powerup->getPosition();
    guestFigure->setPosition(lying.x, lying.y);
    game->addEntity(new Explosion(Rect{std::floor(lying.x), std::floor(lying.y), 0.99f, 0.99f},
                                  powerup->getZ()));
    step();
    EXPECT_EQ(statsOf(guestFigure).hp, 0);
    EXPECT_TRUE(testServer().sent.empty()) << "nothing announced for the dead figure";
    const auto& entities = game->getEntities();
    EXPECT_TRUE(std::any_of(entities.begin(), entities.end(), [&](const auto& e) {
        return e.get() == powerup;
    })) << "the power-up still lies there";
}

// Two figures that stand on one spot (as when a round started them on one spawn point) both walk
// apart: the host's by its keys, the guest's in its reported state.
TEST_F(HostTest, FiguresThatShareAPlaceBothWalkApart) {
    Character* own = placedAt(game->getCharacter(hostId), 2.0f, 0.2f);
    placedAt(guestFigure, 2.0f, 0.2f);
    lastReportedSecondsAgo(0.0f);
    ASSERT_TRUE(own->collidesWith(guestFigure));
    receive(clientState(UpLeft, 1, 2.0f, 0.2f), guest);
    pushKey(SDL_SCANCODE_RIGHT, true);
    step(30);
    pushKey(SDL_SCANCODE_RIGHT, false);
    EXPECT_GT(own->getPosition()->x, 2.5f);
    EXPECT_LT(guestFigure->getPosition()->x, 1.5f);
    EXPECT_FALSE(own->collidesWith(guestFigure));
}

// A report that ends over the host's figure places the guest's figure there for good, and holds
// the host's figure in place no more: it walks out of the overlap, along it, or through the
// guest's figure, and once apart it stops at the guest's figure again.
TEST_F(HostTest, AReportThatEndsOverTheHostsFigureLeavesItFreeToWalkAnyWay) {
    Character* own = game->getCharacter(hostId);
    const struct {
        const char* name;
        SDL_Scancode key;
    } cases[] = {{"away from the guest", SDL_SCANCODE_RIGHT},
                 {"along the guest", SDL_SCANCODE_DOWN},
                 {"through the guest", SDL_SCANCODE_LEFT}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        placedAt(own, 4.0f, 0.6f);
        guestFigure->setPosition(2.0f, 0.6f);
        lastReportedSecondsAgo(2.0f);
        receive(clientState(DownRight, 0, 3.7f, 0.6f), guest);
        ASSERT_FLOAT_EQ(guestFigure->getPosition()->x, 3.7f);
        ASSERT_TRUE(own->collidesWith(guestFigure));
        const Rect before = *own->getPosition();
        pushKey(c.key, true);
        step(20);
        pushKey(c.key, false);
        step();
        const Rect& after = *own->getPosition();
        EXPECT_GT(std::abs(after.x - before.x) + std::abs(after.y - before.y), 0.5f);
        EXPECT_FLOAT_EQ(guestFigure->getPosition()->x, 3.7f);
        EXPECT_FLOAT_EQ(guestFigure->getPosition()->y, 0.6f);
    }
    // Apart from the guest's figure, the host's walks into it and stops there.
    placedAt(own, 5.0f, 0.6f);
    pushKey(SDL_SCANCODE_LEFT, true);
    step(40);
    pushKey(SDL_SCANCODE_LEFT, false);
    EXPECT_GE(own->getPosition()->x, 3.7f + 0.5f - 0.1f);
    EXPECT_LT(own->getPosition()->x, 5.0f);
}

TEST_F(HostTest, ThrowRequestUpToTheMaximumPowerMakesAndAnnouncesABombOfTheThrower) {
    const float maxPower = statsOf(guestFigure).maxPower;
    const float idle = Character::idleThrowPower;
    const struct {
        float power;
        bool thrown;
    } cases[] = {
        {maxPower, true},
        {std::nextafter(idle, 1.0f), true},
        {std::nextafter(maxPower, 2.0f), false},
        // No player's keys throw uncharged: such a bomb would hover over its thrower.
        {idle, false},
        {0.0f, false},
        {std::numeric_limits<float>::quiet_NaN(), false},
        {std::numeric_limits<float>::infinity(), false},
        {-0.5f, false},
        {-std::numeric_limits<float>::max(), false},
    };
    for (const auto& c : cases) {
        const std::size_t entitiesBefore = game->getEntities().size();
        receive(messageBytes(ThrowRequestMessage{.power = c.power}), guest);
        ASSERT_EQ(testServer().sent.size(), c.thrown ? 1u : 0u) << c.power;
        EXPECT_EQ(game->getEntities().size(), entitiesBefore + (c.thrown ? 1 : 0));
        if (!c.thrown) continue;

        const auto announced = readMessage<NewThrownBombMessage>(testServer().sent[0].bytes);
        ASSERT_TRUE(announced);
        EXPECT_EQ(announced->ownerId, guest);
        EXPECT_EQ(announced->power, c.power);
        EXPECT_EQ(announced->x, guestFigure->getPosition()->x);
        EXPECT_EQ(announced->direction, guestFigure->getDirection());
        auto* bomb = dynamic_cast<ThrownBomb*>(inspect().networkObjects()[announced->networkId]);
        ASSERT_NE(bomb, nullptr);
        EXPECT_EQ(game->getEntities().back().get(), bomb);
        // The one bomb that the figure may have out is out: the next request is refused.
        testServer().sent.clear();
        receive(messageBytes(ThrowRequestMessage{.power = 0.3f}), guest);
        EXPECT_TRUE(testServer().sent.empty());
        EXPECT_FALSE(guestFigure->canThrowBomb());
        guestFigure->removeActiveBomb();
    }
}

TEST_F(HostTest, UnchargedThrowRequestsEveryThirdOfASecondGetNoMoreBombsThanTheLimit) {
    // A sender of uncharged throws once had its first bomb bounce on its figure's head until the
    // fuse was down; each later bomb then started in the burst of the one before and went off at
    // once, so that every request was granted.
    ASSERT_EQ(statsOf(guestFigure).maxBombs, 1);
    const float fuse = statsOf(guestFigure).detonationDelay;
    for (const float power : {0.0f, 0.1f, Character::idleThrowPower}) {
        testServer().sent.clear();
        for (float t = 0.0f; t < fuse + 2.0f; t += 19 * stepSeconds) {
            receive(messageBytes(ThrowRequestMessage{.power = power}), guest);
            step(19);
        }
        const auto kinds = hostMessageKinds();
        EXPECT_LE(std::count(kinds.begin(), kinds.end(), 28), 1) << power;
    }
}

TEST_F(HostTest, HomingRequestStartsABombOnTheOwnersTileCentreUntilTheHomingBombsAreGone) {
    guestFigure->setPosition(2.3f, 0.4f);
    const int homingBombs = statsOf(guestFigure).numHoming;
    ASSERT_GT(homingBombs, 0);
    for (int i = 0; i < homingBombs; ++i)
        receive(messageBytes(HomingRequestMessage{.targetId = hostId}), guest);
    ASSERT_EQ(testServer().sent.size(), static_cast<std::size_t>(homingBombs));
    EXPECT_EQ(statsOf(guestFigure).numHoming, 0);

    const auto announced = readMessage<NewHomingBombMessage>(testServer().sent[0].bytes);
    ASSERT_TRUE(announced);
    const Rect& figure = *guestFigure->getPosition();
    EXPECT_FLOAT_EQ(announced->x + figure.w / 2, 2.5f);
    EXPECT_FLOAT_EQ(announced->y + figure.h / 2, 0.5f);
    EXPECT_EQ(announced->targetId, hostId);
    EXPECT_EQ(announced->ownerId, guest);
    EXPECT_NE(dynamic_cast<HomingBomb*>(inspect().networkObjects()[announced->networkId]), nullptr);

    // No homing bombs left, or no figure to aim at: nothing.
    testServer().sent.clear();
    receive(messageBytes(HomingRequestMessage{.targetId = hostId}), guest);
    guestFigure->applyStats(CharacterStats{0, 0, 0, 0, 0, 0, 0, 1, 0, 0});
    receive(messageBytes(HomingRequestMessage{.targetId = 200}), guest);
    EXPECT_TRUE(testServer().sent.empty());
    EXPECT_EQ(statsOf(guestFigure).numHoming, 1);
}

TEST_F(HostTest, MapVoteIsTheSendersAndTheHostsAnnouncementsFromAJoiningMachineAreIgnored) {
    receive(messageBytes(MapVoteMessage{.mapNumber = 6}), guest);
    EXPECT_EQ(inspect().votes()[guest], 6);

    // What only the host announces, sent by the guest about the host's figure: nothing happens.
    Character* own = game->getCharacter(hostId);
    const Rect ownBefore = *own->getPosition();
    const int hpBefore = statsOf(own).hp;
    receive(messageBytes(CharacterHitMessage{.playerId = hostId}), guest);
    receive(messageBytes(PlayerStateMessage{.playerId = hostId, .x = 9.0f, .y = 0.2f}), guest);
    receive(messageBytes(PlayerLeftMessage{.playerId = hostId}), guest);
    step();
    EXPECT_EQ(statsOf(own).hp, hpBefore);
    EXPECT_EQ(own->getPosition()->x, ownBefore.x);
    EXPECT_FALSE(own->isDead());
    EXPECT_EQ(inspect().playerIds(), (std::vector<std::uint32_t>{hostId, guest}));
}

TEST_F(HostTest, GarbageFromAJoiningMachineLeavesTheHostPlayingForTheOthers) {
    std::mt19937 random(16);
    std::uniform_int_distribution<int> byte(0, 255);
    std::uniform_int_distribution<int> length(1, 40);
    for (int i = 0; i < 5000; ++i) {
        Bytes bytes(static_cast<std::size_t>(length(random)));
        for (auto& b : bytes) b = static_cast<std::uint8_t>(byte(random));
        // Mostly game messages, some of them timestamped, of every length around theirs. The
        // library hands over nothing that poses as one of its events.
        if (i % 3 != 0 || isLibraryEvent(bytes[0]))
            bytes[0] = static_cast<std::uint8_t>(20 + i % 17);
        if (i % 3 == 1 && bytes.size() > 5) {
            bytes[0] = NetEvent::Timestamp;
            bytes[5] = static_cast<std::uint8_t>(20 + i % 17);
        }
        receive(bytes, guest);
        if (i % 50 == 0) step();
    }
    // The host's own player and its figure are still there and play on.
    EXPECT_EQ(inspect().playerIds().front(), hostId);
    Character* own = game->getCharacter(hostId);
    ASSERT_NE(own, nullptr);
    EXPECT_FALSE(game->getMap()->isRectOutside(*own->getPosition()));
    step(10);
}

}  // namespace
