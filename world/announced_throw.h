// A figure's bombs as the host makes them: each bomb is built from the figure's values, announced
// to the joining machines under its network id, and handed to the match.
#pragma once

#include <cstdint>

class Character;

// A thrown bomb with the figure's present throw power and its own blast size. The figure counts one
// more bomb in play; the caller sets its throw power afterwards.
void throwAnnouncedBomb(Character* thrower);

// The same with the given power and blast size (a joining player's throw carries its power, and
// its bomb the whole blast size that the announcement carries).
void throwAnnouncedBomb(Character* thrower, float power, float blastSize);

// A homing bomb toward the target, the figure of player targetId, starting from the middle of the
// tile on which the owner's corner stands. An owner without homing bombs left launches nothing.
void launchAnnouncedHomingBomb(Character* owner, Character* target, std::uint8_t targetId);
