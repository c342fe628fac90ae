// What drives one figure in every fixed step: the local keyboard, the network's reports or the
// host's own keyboard. The match owns its controllers and deletes them through this base.
#pragma once

class Character;

class Controller {
public:
    explicit Controller(Character* character) : character(character) {}
    virtual ~Controller() = default;
    Controller(const Controller&) = delete;
    Controller& operator=(const Controller&) = delete;

    // One step of driving; the match calls it with the fixed step's seconds.
    virtual void update(float dt) = 0;

protected:
    // Not owned: the figure lives as long as the controller, for one round.
    Character* character;
};
