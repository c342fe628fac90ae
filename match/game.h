// The match on this machine: the listed players, their figures and the controllers that drive them,
// the current map, the world's lists of entities, effects and rule objects, the indexes by player
// id, network id and power-up number, the wins and map votes, and the network role that the
// program fixes when the match is built. There is one instance, reached through the global `game`;
// world objects call it through this header.
//
// The operations are split by concern: game.cpp (construction, lists and lookups, clearing),
// game_rounds.cpp (map loading, rounds and joining), game_update.cpp (fixed step and input),
// game_draw.cpp (the frame), game_packets.cpp (the packet dispatch and the library events),
// game_handlers.cpp (the game messages of play), game_send.cpp (sending the game messages),
// game_broadcast.cpp (the host's broadcast and map vote), game_state_dump.cpp (the state as text).
#pragma once

#include <array>
#include <cstdint>
#include <iosfwd>
#include <list>
#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "game_message_dispatch.h"
#include "multiplayer.h"
#include "program_role.h"
#include "reported_walk.h"

class Bomb;
class Character;
class ClientKeyboardController;
class Controller;
class Effect;
class Entity;
class GameLogic;
class Map;
class Powerup;
struct Rect;

// The UDP port on which the host listens, and the base of a joining machine's local port.
inline constexpr std::uint16_t serverPort = 45236;
inline constexpr std::uint16_t clientPortBase = 45240;

// The DirectInput codes of the keys that the keyboard controllers read, by position: left, right,
// up, down, throw (left Shift), homing bomb (H), next homing target (Tab).
using KeyCodes = std::array<std::int32_t, 7>;

class Game : public Multiplayer, public GameMessageHandler {
public:
    using EntityList = std::list<std::unique_ptr<Entity>>;
    using ControllerList = std::list<std::unique_ptr<Controller>>;
    using LogicList = std::list<std::unique_ptr<GameLogic>>;
    using EffectList = std::list<std::unique_ptr<Effect>>;

    // Builds the match for the role: the host starts its server (and throws "The server did not
    // start properly" when it does not run), a joining machine asks to connect, the local program
    // lists its two players.
    explicit Game(ProgramRole role);
    ~Game() override;

    // Accessors and list operations; none sends anything.
    Map* getMap() const { return map.get(); }
    const EntityList& getEntities() const { return entities; }
    bool isServerRunning() const;
    // Leaves the host and stops the server, in every program.
    void shutdownNetwork();
    // The id at a position of the player list; a position outside the list answers noPlayerId.
    std::uint32_t playerIdAt(int position) const;
    int playerCount() const { return static_cast<int>(playerIds.size()); }
    // The figure of a player, or null; a player without an entry gets one without a figure.
    Character* getCharacter(int playerId);
    // The next position after the given one, cyclically, whose player has a living figure; the
    // given position is tried last. With no living figure at all it answers the given position.
    int nextAlivePlayerIndex(int position);
    // Each appends the object to its list and takes ownership; an object appended while its list
    // is walked is reached by the same walk.
    void addEntity(Entity* entity);
    void addController(Controller* controller);
    void addGameLogic(GameLogic* logic);
    void addEffect(Effect* effect);
    void registerPowerup(Powerup* powerup, int number);
    void registerNetworkObject(Bomb* bomb, std::uint16_t networkId);
    void unregisterNetworkObject(std::uint16_t networkId);
    // Deletes every world object, controller and the map, and empties the indexes; the wins, the
    // player list, the role and the map number stay.
    void clearWorld();

    // Rounds: true when the map file cannot be loaded (nothing changed), false when the round was
    // built.
    bool loadMap(int mapNumber);
    // Scores the surviving figures and asks the next step for a reload.
    void endRound();

    // One fixed step of the world, and the match's keys of the same step; handleInput answers
    // true when the player asks to end the program.
    void update(float dt);
    bool handleInput(float dt);
    // One frame: the map view, the status panels and the connection notices.
    void draw();
    // The host's broadcast of the player states and homing-bomb positions, and the map vote.
    void sendServerUpdates(float frameSeconds);
    // What this machine holds of the match (players, wins, figures), as text for comparing the
    // machines of one match.
    void writeState(std::ostream& out);

    // Sending the game messages (game_send.cpp): each hands a filled message of its kind to
    // sendMessage.
    void sendRoundStart(const RoundStartMessage& message);
    void sendCharacterSpawn(const CharacterSpawnMessage& message);
    void sendMapVote(const MapVoteMessage& message);
    // Records the movement on the own controller and completes the message with the own figure's
    // position before sending it.
    void sendClientState(const ClientStateMessage& message);
    void sendPlayerState(const PlayerStateMessage& message, std::uint32_t playerId);
    void sendThrowRequest(const ThrowRequestMessage& message);
    void sendNewThrownBomb(const NewThrownBombMessage& message);
    void sendThrownBombBounce(const ThrownBombBounceMessage& message);
    void sendHomingBombExploded(const HomingBombExplodedMessage& message);
    void sendHomingRequest(const HomingRequestMessage& message);
    void sendNewHomingBomb(const NewHomingBombMessage& message);
    void sendHomingPosition(const HomingPositionMessage& message);
    void sendPowerupTaken(const PowerupTakenMessage& message);
    // The form of the message with which a power-up's stat change goes out: the last value 1.
    void sendPowerupStatChange(const PowerupTakenMessage& message);
    void sendInfection(const InfectionMessage& message);
    void sendCharacterHit(const CharacterHitMessage& message);

    // Library events.
    void onPlayerDisconnected(const ReceivedPacket* packet) override;
    void onEvent10(const ReceivedPacket* packet) override;
    void onNewConnection(const ReceivedPacket* packet) override;
    void onServerFull(const ReceivedPacket* packet) override;
    void onKicked(const ReceivedPacket* packet) override;
    void onConnectionAccepted(const ReceivedPacket* packet) override;
    void onEvent12(const ReceivedPacket* packet) override;
    void onConnectionLost(const ReceivedPacket* packet) override;
    // Every other packet: a sign of life of the host, handed to the handler of its message kind.
    void onGamePacket(const ReceivedPacket* packet, std::uint8_t id) override;

    // Game messages, by kind.
    void onPlayerLeft(const ReceivedPacket* packet) override;
    void onRoundStart(const ReceivedPacket* packet) override;
    void onCharacterSpawn(const ReceivedPacket* packet) override;
    void onMapVote(const ReceivedPacket* packet) override;
    void onClientState(const ReceivedPacket* packet) override;
    void onPlayerState(const ReceivedPacket* packet) override;
    void onThrowRequest(const ReceivedPacket* packet) override;
    void onNewThrownBomb(const ReceivedPacket* packet) override;
    void onThrownBombBounce(const ReceivedPacket* packet) override;
    void onHomingBombExploded(const ReceivedPacket* packet) override;
    void onHomingRequest(const ReceivedPacket* packet) override;
    void onNewHomingBomb(const ReceivedPacket* packet) override;
    void onHomingPosition(const ReceivedPacket* packet) override;
    void onPowerupTaken(const ReceivedPacket* packet) override;
    void onInfection(const ReceivedPacket* packet) override;
    void onCharacterHit(const ReceivedPacket* packet) override;

private:
    // The host's state of one player's figure (place, direction, walking), sent to every joining
    // machine but skippedPlayer's; nothing for a player without a figure.
    void sendFigureState(std::uint32_t id, std::uint32_t skippedPlayer);

    // The one way a game message leaves this machine: written as its kind's bytes and handed at
    // once to the library object of its kind's route with its kind's send values. The host's
    // kinds go to every joined machine but the target; only a running server object sends, so on
    // a joining machine and in the local program they go nowhere. A joining machine's kinds go to
    // the host when the client object is connected.
    template <class Message>
    static void sendMessage(const Message& message, std::uint16_t target = noPlayerId,
                            int last = Message::messageKind.last) {
        constexpr MessageKind kind = Message::messageKind;
        const MessageBytes<Message> bytes = writeMessage(message);
        if constexpr (kind.route == MessageRoute::FromHost)
            serverInterface->send(bytes.data(), kind.length, kind.priority, kind.reliability,
                                  kind.channel, target, 1, last);
        else
            clientInterface->send(bytes.data(), kind.length, kind.priority, kind.reliability,
                                  kind.channel);
    }
    // The packet read as its message when this machine is the one that its kind goes to: the host
    // for a joining machine's kinds, a joining machine for the host's. Nothing otherwise, or when
    // the packet is shorter than its kind.
    template <class Message>
    std::optional<Message> readIfMeantForHere(const ReceivedPacket* packet) const {
        const bool here = Message::messageKind.route == MessageRoute::ToHost ? isServerNotClient
                                                                             : isJoiningProgram();
        if (!here) return std::nullopt;
        return readPacket<Message>(packet);
    }
    // The host's own player id: the library's host id base plus one.
    std::uint32_t hostPlayerId() const;
    // A joining machine: neither the local program nor the host.
    bool isJoiningProgram() const { return !localGame && !isServerNotClient; }
    // Removes the first entry of the id from the player list; an absent id changes nothing.
    void removePlayerId(std::uint32_t playerId);
    // Gives each listed figure the next listed figure as its homing target.
    void setHomingTargets();
    // The figure built for a player at its spawn rectangle, entered in the index and the entities.
    Character* placeCharacter(std::uint32_t playerId, const Rect& spawn, int winCount);

    EntityList entities;
    ControllerList controllers;
    LogicList logics;
    EffectList effects;
    std::unique_ptr<Map> map;
    KeyCodes keyCodes;
    std::int32_t pendingMap = -1;
    // F1 was down in the previous step: the screen switches once per press, not in every step.
    bool fullscreenKeyWasDown = false;
    std::int32_t currentMap = -1;
    bool reloadRequested = false;
    std::map<std::int32_t, std::int32_t> wins;
    std::map<std::int32_t, Character*> characters;
    std::map<std::uint16_t, Bomb*> networkObjects;
    std::vector<std::uint32_t> playerIds;
    std::map<std::int32_t, Controller*> controllersById;
    // The host's count of how far each joining player's figure may walk to its next reported place.
    std::map<std::int32_t, ReportedWalk> reportedWalks;
    std::map<std::int32_t, Powerup*> powerups;
    bool inGame = false;
    bool localGame = false;
    bool isServerNotClient = false;
    bool isNonDedicatedServer = false;
    std::uint8_t expectedPlayers = 0;
    std::uint8_t receivedPlayers = 0;
    float stateSendTimer = 0.0f;
    float homingSendTimer = 0.0f;
    std::map<std::int32_t, std::uint8_t> votes;
    ClientKeyboardController* ownController = nullptr;
    bool tryingToConnect = false;
    float silenceTime = 0.0f;
    // The round's EndGame has been started; cleared with the world.
    bool roundOver = false;
    // shutdownNetwork has ended this machine's connection on purpose: its end is no failure.
    bool networkShutDown = false;

    friend struct GameInspector;
};

// The match object; null before start-up creates it and after tear-down deletes it.
extern Game* game;
