// One frame of the match: the map view, the status panels down the left edge and the notices of
// a joining machine.
#include <gtest/gtest.h>

#include "game_fixture.h"
#include "world/character.h"

namespace {

using Frame = std::vector<std::uint32_t>;

// Whether any pixel of the frame in the rectangle is not black.
bool anyDrawn(const Frame& frame, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if ((frame[y * 800 + x] & 0xFFFFFF) != 0) return true;
    return false;
}

bool sameIn(const Frame& a, const Frame& b, int left, int top, int right, int bottom) {
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x)
            if (a[y * 800 + x] != b[y * 800 + x]) return false;
    return true;
}

// The text lines of the two notices: the waiting notice from y 40, the connecting one from 60.
constexpr int waitingTop = 40;
constexpr int connectingTop = 60;
constexpr int lineHeight = 18;

TEST_F(GameTest, ConnectingJoiningMachineShowsOnlyTheConnectingNotice) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    const Frame frame = drawnFrame();
    EXPECT_TRUE(anyDrawn(frame, 20, connectingTop, 200, connectingTop + lineHeight));
    EXPECT_FALSE(anyDrawn(frame, 0, 0, 800, connectingTop));
    EXPECT_FALSE(anyDrawn(frame, 0, connectingTop + lineHeight, 800, 600));
}

TEST_F(GameTest, JoiningMachineWithFiguresButNoRoundShowsTheWaitingNoticeOverABlankScreen) {
    Game& match = startGame(ProgramRole::Client);
    ASSERT_FALSE(match.loadMap(0));
    testClient().connected = true;
    receive({NetEvent::ConnectionAccepted}, 1);
    receive({22, 0, 2});
    receive(characterSpawnBytes(15, 2.0f, 3.0f, 0));
    const Frame frame = drawnFrame();
    EXPECT_TRUE(anyDrawn(frame, 20, waitingTop, 200, waitingTop + lineHeight));
    EXPECT_FALSE(anyDrawn(frame, 0, waitingTop + lineHeight, 800, 600));
    EXPECT_FALSE(anyDrawn(frame, 0, 0, 800, waitingTop));
}

TEST_F(GameTest, RoundShowsTheMapAndAPanelPerListedFigureAtItsPlaceInTheList) {
    Game& match = startGame(ProgramRole::Local);
    ASSERT_FALSE(match.loadMap(0));
    const Frame both = drawnFrame();
    EXPECT_TRUE(anyDrawn(both, 300, 200, 500, 400)) << "the map around the first figure";

    // Without the first player's figure its panel goes; the second keeps its place at y 50.
    Character* first = match.getCharacter(0);
    inspect().characters()[0] = nullptr;
    const Frame secondOnly = drawnFrame();
    inspect().characters()[0] = first;
    EXPECT_FALSE(sameIn(both, secondOnly, 0, 0, 100, 50));
    EXPECT_TRUE(sameIn(both, secondOnly, 0, 50, 100, 100));
    EXPECT_TRUE(sameIn(both, secondOnly, 300, 200, 500, 400));
}

}  // namespace
