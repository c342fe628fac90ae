// A local match on a small hand-made map, with everything that figures and controllers use: the
// window and its devices, the keyboard, the sounds, the sprite frames and panel images of the
// game's data, and stand-ins for the networking library's objects that keep every message sent.
// The window, devices, sounds and images are loaded once for the test suite; the keyboard, the
// settings, the random numbers and the match are made anew for each test.
//
// The map (6 columns, 3 rows) has the heights
//     row 0:  0 1 3 0 0 0
//     rows 1 and 2: all 0
// and its two spawn points on the tiles (0, 0) and (5, 0). loadMap places the figures of players
// 0 and 1 there, in either order, and gives player 0 a KeyboardController.
#pragma once

#include <memory>
#include <string>

#include "world/character.h"
#include "tests/support/main_window_fixture.h"
#include "match/game.h"
#include "tests/match/fake_zekorum.h"
#include "tests/support/game_inspector.h"

class FiguresFixture : public SharedMainWindowFixture {
public:
    static void SetUpTestSuite();
    static void TearDownTestSuite();

protected:
    void SetUp() override;
    void TearDown() override;

    // The figure of a player, moved so that its rectangle's corner is at (x, y).
    Character* placed(int player, float x, float y);
    // Replaces the figures' settings (lines of section "Character"); figures built afterwards
    // read them.
    void useCharacterSettings(const std::string& lines);
    // A figure of the given settings at (x, y), in the match's entity list.
    Character* newFigure(float x, float y);
    // The particles added since the last call.
    std::size_t newParticles();
    void press(SDL_Scancode key) { pushKey(key, true); }
    void release(SDL_Scancode key) { pushKey(key, false); }
    // The match's entities of a kind.
    template <class Kind>
    int countOf() {
        int count = 0;
        for (const auto& entity : game->getEntities()) {
            count += dynamic_cast<Kind*>(entity.get()) != nullptr;
        }
        return count;
    }

    std::unique_ptr<FakeNetwork> network;
    std::size_t particlesSeen = 0;
};

CharacterStats statsOf(Character* figure);

// The body animation of a figure, which its walk plays.
struct BodyOf : Character {
    static Animation& of(Character* figure) {
        constexpr Animation Entity::*body = &BodyOf::animation;
        return figure->*body;
    }
};

// The messages of one kind among those sent.
std::vector<SentMessage> sentOfKind(const std::vector<SentMessage>& sent, int kind);
