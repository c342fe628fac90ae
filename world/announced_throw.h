// A figure's throw as the host makes it: the bomb is built from the figure's values and present
// throw power, announced to the joining machines under its network id, and handed to the match.
#pragma once

class Character;

// The figure counts one more bomb in play; the caller sets its throw power afterwards.
void throwAnnouncedBomb(Character* thrower);
