// The handlers of the game messages that play itself exchanges. The host takes the joining
// machines' movement reports, bomb requests and map votes; a joining machine applies the host's
// announcements (states, new bombs, bounces, explosions, power-ups, infections, hits) to its copy
// of the world, advancing what a timestamped message brings by the message's delay.
//
// Each kind is handled only on the machine that it is meant for, and only about what that machine
// holds: a message naming a player without a figure, a bomb that is not held here (or not of the
// kind) or a value that no peer of the game sends (a direction outside the four, a position off
// the map, a number that is none) is dropped and changes nothing; a movement report's place that
// the figure could not have walked to is dropped as well, and its sender told the host's place. A
// joining machine's requests always act on the sender's own figure, which the library names,
// never on one the message names.
#include <algorithm>
#include <cmath>
#include <optional>

#include "framework/globals.h"
#include "framework/trace_streams.h"
#include "game.h"
#include "report_delay.h"
#include "world/announced_throw.h"
#include "world/character.h"
#include "world/character_stats.h"
#include "world/direction.h"
#include "world/homing_bomb.h"
#include "world/map.h"
#include "world/movement_state_controller.h"
#include "world/powerup.h"
#include "world/thrown_bomb.h"
#include "world/virus.h"

namespace {

// The delay of a timestamped message in seconds: clock ticks since its send time, modulo 2^32,
// counted as milliseconds as the fixed step counts them.
float delayOf(std::uint32_t sendTime) {
    const std::uint32_t ticks = timer.getTime() - sendTime;
    return static_cast<float>(ticks) * 0.001f;
}

// How far a homing bomb is advanced for its message's delay: as for a thrown bomb's catch-up, a
// delay beyond a second is no delay of a working connection and is not replayed further (an old
// send time would have the bomb give off the sparks of hours at once).
float homingCatchUp(std::uint32_t sendTime) {
    return std::min(delayOf(sendTime), 1.0f);
}

bool isDirection(std::uint8_t direction) {
    return direction <= DownLeft;
}

bool isNumber(float value) {
    return std::isfinite(value);
}

// A throw's power: a number not below zero. A bomb thrown with a negative power would fly
// backwards at any speed at all, off the map in one step.
bool isPower(float value) {
    return isNumber(value) && value >= 0.0f;
}

// A throw's power as a player's own keys throw: charged above the idle power, at most to the
// thrower's maximum. A bomb thrown weaker hardly leaves its thrower: it falls back onto the heads
// beneath it and bounces there until its fuse is down, bursting in the air just where the thrower's
// next bomb starts. That bomb is set off by the burst at once and the next by its own, so that a
// sender of such throws had each bomb in play for a tenth of a second, one per request, whatever
// its bomb limit. (A power that is no number fails both comparisons.)
bool isThrowPower(float value, float maxPower) {
    return value > Character::idleThrowPower && value <= maxPower;
}

}  // namespace

// ---- Messages to the host ----

void Game::onMapVote(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<MapVoteMessage>(packet);
    if (!message) return;
    votes[packet->sender] = message->mapNumber;
}

void Game::onClientState(const ReceivedPacket* packet) {
    // The host's own figure is driven by its keyboard alone, and a figure whose life is over walks
    // no more, as under its player's own keys.
    const auto message = readIfMeantForHere<ClientStateMessage>(packet);
    if (!message || packet->sender == hostPlayerId() || !isDirection(message->direction)) return;
    Character* figure = getCharacter(packet->sender);
    auto* controller = dynamic_cast<MovementStateController*>(controllersById[packet->sender]);
    const auto walk = reportedWalks.find(packet->sender);
    if (!figure || !controller || walk == reportedWalks.end() || !figure->isAlive()) return;

    // The report gives where the figure stood when it was sent, d seconds ago. Its walk is held
    // to that send time however long ago it lies (but never later than now): an earlier one only
    // leaves the figure less time to have walked since the last place taken.
    const std::uint32_t now = timer.getTime();
    const bool sentLater = static_cast<std::int32_t>(message->sendTime - now) > 0;
    const std::uint32_t sentAt = sentLater ? now : message->sendTime;
    const float d = delayOf(sentAt);
    // A report sent before the host last placed the figure itself (a round's start, a refused
    // report) was on its way when the host did: its place and state are of a figure that has been
    // moved since, and the player's machine learns of the new place in turn. It is passed over
    // rather than refused, which would tell that machine the place once more.
    if (walk->second.isOutdated(sentAt)) return;
    const bool taken = walk->second.take(message->x, message->y, sentAt, now, *figure);
    // So is a refused place of a report sent within the longest delay after the host's placing,
    // before its machine may have learnt of it: the old round's place, or a walk on from the place
    // that a refusal replaced. (A round's start that was lost and sent again comes later than the
    // link's usual delay.) A place that is still refused after that is refused as ever.
    if (!taken && walk->second.isOutdated(sentAt - maxReportDelayTicks)) return;
    controller->setState(message->direction, message->moving);
    if (!taken) {
        // A place that the figure could not have walked to is dropped, not clamped: the figure
        // keeps the host's place and walks on from there in the reported state. A sender that
        // reports such places has none better to offer. The player's own machine, which walks
        // its figure itself and gets no state of it from the broadcast, is told the host's place
        // at once: an honest machine that fell behind (a stalled pass that then walked many
        // steps at once) would otherwise keep its figure apart from the host's for good.
        walk->second.restart(*figure, now);
        sendFigureState(packet->sender, noPlayerId);
        return;
    }

    // Placed there, at the height that its walk there left it on, the figure walks on in the
    // reported state by as much of d as its player's link shows, step by step as its controller
    // walks it, so that the map stops it where it stops every figure. (Taking back the walk of the
    // previous state as well would leave it that much walking short of where its player stopped
    // it.)
    const float walkOn = std::min(d, linkDelay(serverInterface->getRoundTrip(packet->sender)));
    figure->setPosition(message->x, message->y, walk->second.height());
    figure->rewindTime(walkOn);
    if (message->moving == 0) {
        figure->stand(walkOn, true);
        return;
    }
    for (float left = walkOn; left > 0.0f; left -= stepSeconds)
        figure->move(message->direction, std::min(left, stepSeconds), true);
}

void Game::onThrowRequest(const ReceivedPacket* packet) {
    const auto request = readIfMeantForHere<ThrowRequestMessage>(packet);
    if (!request) return;
    Character* thrower = getCharacter(packet->sender);
    if (!thrower || !thrower->canThrowBomb()) return;

    CharacterStats stats;
    thrower->getStats(stats);
    if (!isThrowPower(request->power, stats.maxPower)) return;
    throwAnnouncedBomb(thrower, request->power, truncatedByte(stats.blastSize));
}

void Game::onHomingRequest(const ReceivedPacket* packet) {
    const auto request = readIfMeantForHere<HomingRequestMessage>(packet);
    if (!request) return;
    Character* owner = getCharacter(packet->sender);
    Character* target = getCharacter(request->targetId);
    if (!owner || !target) return;
    // As under its player's own keys: a figure whose life is over fires nothing, and one with
    // bombarrhea leaves its bombs to the virus.
    if (!owner->isAlive() || Virus::isOfKind(owner->getVirus(), Bombarrhea)) return;

    launchAnnouncedHomingBomb(owner, target, request->targetId);
}

// ---- Messages to the joining machines ----

void Game::onPlayerLeft(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<PlayerLeftMessage>(packet);
    if (!message) return;
    removePlayerId(message->playerId);
    if (Character* figure = getCharacter(message->playerId)) figure->kill();
}

void Game::onPlayerState(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<PlayerStateMessage>(packet);
    if (!message) return;
    Character* figure = getCharacter(message->playerId);
    if (!figure) return;
    // This machine's own figure takes only the position.
    if (message->playerId == clientInterface->getOwnPlayerIndex()) {
        figure->setPosition(message->x, message->y);
        return;
    }
    if (!isDirection(message->direction)) return;

    const float d = delayOf(message->sendTime);
    figure->setPosition(message->x, message->y);
    figure->setDirection(message->direction);
    if (auto* controller =
            dynamic_cast<MovementStateController*>(controllersById[message->playerId]))
        controller->setState(message->direction, message->moving);
    // The state was the host's d seconds ago: the figure walks on by that time.
    figure->rewindTime(d);
    if (message->moving != 0) figure->move(message->direction, d, true);
    clientLog << d << "\n";
}

void Game::onNewThrownBomb(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<NewThrownBombMessage>(packet);
    if (!message) return;
    Character* owner = getCharacter(message->ownerId);
    if (!owner) return;
    const Rect& ownerRect = *owner->getPosition();
    const Rect rect{message->x, message->y, ownerRect.w, ownerRect.h};
    if (!isDirection(message->direction) || map->isRectOutside(rect) || !isPower(message->power))
        return;

    CharacterStats stats;
    owner->getStats(stats);
    auto* bomb = new ThrownBomb(rect, message->direction, message->blastSize, stats.detonationDelay,
                                message->power, message->bombSize, owner);
    bomb->setId(message->networkId);
    registerNetworkObject(bomb, message->networkId);
    addEntity(bomb);
    owner->addActiveBomb();
    bomb->catchUp(delayOf(message->sendTime));
}

void Game::onThrownBombBounce(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<ThrownBombBounceMessage>(packet);
    if (!message) return;
    auto* bomb = dynamic_cast<ThrownBomb*>(networkObjects[message->networkId]);
    if (!bomb) return;
    const float start[2] = {message->startX, message->startY};
    if (map->isPointOutside(start) || !isNumber(message->startZ) || !isNumber(message->age)) return;
    bomb->confirmBounce(message->age, message->startX, message->startY, message->startZ);
}

void Game::onHomingBombExploded(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<HomingBombExplodedMessage>(packet);
    if (!message) return;
    auto* bomb = dynamic_cast<HomingBomb*>(networkObjects[message->networkId]);
    if (!bomb) return;
    bomb->setRect(message->tileColumn, message->tileRow, 0.0f, 0.0f);
    bomb->explode();
}

void Game::onNewHomingBomb(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<NewHomingBombMessage>(packet);
    if (!message) return;
    Character* target = getCharacter(message->targetId);
    Character* owner = getCharacter(message->ownerId);
    if (!target || !owner) return;
    const Rect rect{message->x, message->y, 0.0f, 0.0f};
    // Its walk and its feet's animation are timed by the speed: one that is no positive number
    // would walk it nowhere sensible, and one beyond the fastest would carry it past the waypoints
    // of its route (and off the map at once).
    if (!isDirection(message->direction) || map->isRectOutside(rect) || !isNumber(message->fuse) ||
        !(message->speed > 0.0f) || !(message->speed <= HomingBomb::fastestSpeed))
        return;

    auto* bomb = new HomingBomb(rect, message->direction, message->blastSize, message->fuse,
                                message->speed, target);
    bomb->setId(message->networkId);
    registerNetworkObject(bomb, message->networkId);
    addEntity(bomb);
    bomb->update(homingCatchUp(message->sendTime));
    owner->consumeHomingBomb();
}

void Game::onHomingPosition(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<HomingPositionMessage>(packet);
    if (!message) return;
    auto* bomb = dynamic_cast<HomingBomb*>(networkObjects[message->networkId]);
    const Rect rect{message->x, message->y, 0.0f, 0.0f};
    if (!bomb || map->isRectOutside(rect)) return;
    bomb->setRect(rect.x, rect.y, 0.0f, 0.0f);
    bomb->update(homingCatchUp(message->sendTime));
}

void Game::onPowerupTaken(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<PowerupTakenMessage>(packet);
    if (!message) return;
    Powerup* powerup = powerups[message->powerupIndex];
    if (!powerup) return;
    Character* taker = getCharacter(message->playerId);
    if (!taker) return;
    const float d = delayOf(message->sendTime);
    if (message->kind != NoInfection)
        powerup->confirmInfection(taker, d, static_cast<VirusKind>(message->kind));
    else
        powerup->confirmPickup(taker, d);
}

void Game::onInfection(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<InfectionMessage>(packet);
    if (!message) return;
    Character* figure = getCharacter(message->playerId);
    if (!figure) return;
    // The host passes a virus on only to a figure without one there; this machine's copy of an
    // earlier virus may outlive the host's by a little, and ends now as it has on the host.
    if (Virus* carried = figure->getVirus()) {
        carried->finish();
        delete carried;
        figure->setVirus(nullptr);
    }
    auto* virus = new Virus(static_cast<VirusKind>(message->virusKind), figure);
    figure->setVirus(virus);
    virus->update(delayOf(message->sendTime));
}

void Game::onCharacterHit(const ReceivedPacket* packet) {
    const auto message = readIfMeantForHere<CharacterHitMessage>(packet);
    if (!message) return;
    if (Character* figure = getCharacter(message->playerId)) figure->takeHit();
}
