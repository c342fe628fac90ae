// A timed piece of game logic that the match advances every fixed step until it has finished.
#pragma once

class GameLogic {
public:
    virtual ~GameLogic() = default;
    // Advances the object by dt seconds; true when it has finished and is to be deleted.
    virtual bool update(float dt) = 0;
};
