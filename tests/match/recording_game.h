// A match object in miniature: it writes down which of its operations each packet reached, and,
// like the match, counts every packet that is no library event as a sign of life and hands it to
// the game-message dispatch.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "framework/tez_exception.h"
#include "match/game_message_dispatch.h"
#include "match/multiplayer.h"

// Multiplayer supplies the event operations and onGamePacket. GameMessageHandler lets
// dispatchGameMessage call the per-kind handlers back on this same object.
class RecordingGame : public Multiplayer, public GameMessageHandler {
public:
    // Operation names in the order they were reached. The tests clear this list between packets.
    std::vector<std::string> calls;
    // The sender of the last packet noted. The loopback test compares it with the joiner's player
    // index.
    std::uint16_t lastSender = 0;
    // The handler of this kind throws, as a failing handler of the match does.
    int throwingKind = -1;

    void onPlayerDisconnected(const ReceivedPacket* p) override { note("onPlayerDisconnected", p); }
    void onEvent10(const ReceivedPacket* p) override { note("onEvent10", p); }
    void onNewConnection(const ReceivedPacket* p) override { note("onNewConnection", p); }
    void onServerFull(const ReceivedPacket* p) override { note("onServerFull", p); }
    void onKicked(const ReceivedPacket* p) override { note("onKicked", p); }
    void onConnectionAccepted(const ReceivedPacket* p) override { note("onConnectionAccepted", p); }
    void onEvent12(const ReceivedPacket* p) override { note("onEvent12", p); }
    void onConnectionLost(const ReceivedPacket* p) override { note("onConnectionLost", p); }
    // The note comes before the dispatch. A short message therefore still leaves its
    // "onGamePacket" entry even though no handler follows it.
    void onGamePacket(const ReceivedPacket* p, std::uint8_t id) override {
        note("onGamePacket " + std::to_string(id), p);
        dispatchGameMessage(*this, p, id);
    }

    // The kind number passed to handle is only compared with throwingKind. It matches the kind
    // whose messages reach that handler in the dispatch tests.
    void onPlayerLeft(const ReceivedPacket* p) override { handle("onPlayerLeft", 21, p); }
    void onRoundStart(const ReceivedPacket* p) override { handle("onRoundStart", 22, p); }
    void onCharacterSpawn(const ReceivedPacket* p) override { handle("onCharacterSpawn", 23, p); }
    void onMapVote(const ReceivedPacket* p) override { handle("onMapVote", 24, p); }
    void onClientState(const ReceivedPacket* p) override { handle("onClientState", 25, p); }
    void onPlayerState(const ReceivedPacket* p) override { handle("onPlayerState", 26, p); }
    void onThrowRequest(const ReceivedPacket* p) override { handle("onThrowRequest", 27, p); }
    void onNewThrownBomb(const ReceivedPacket* p) override { handle("onNewThrownBomb", 28, p); }
    void onThrownBombBounce(const ReceivedPacket* p) override {
        handle("onThrownBombBounce", 29, p);
    }
    void onHomingBombExploded(const ReceivedPacket* p) override {
        handle("onHomingBombExploded", 30, p);
    }
    void onHomingRequest(const ReceivedPacket* p) override { handle("onHomingRequest", 31, p); }
    void onNewHomingBomb(const ReceivedPacket* p) override { handle("onNewHomingBomb", 32, p); }
    void onHomingPosition(const ReceivedPacket* p) override { handle("onHomingPosition", 33, p); }
    void onPowerupTaken(const ReceivedPacket* p) override { handle("onPowerupTaken", 34, p); }
    void onInfection(const ReceivedPacket* p) override { handle("onInfection", 35, p); }
    void onCharacterHit(const ReceivedPacket* p) override { handle("onCharacterHit", 36, p); }

private:
    void note(const std::string& call, const ReceivedPacket* packet) {
        calls.push_back(call);
        // Every operation here reads packet->sender, so each needs a non-null packet.
        lastSender = packet->sender;
    }
    void handle(const std::string& call, int kind, const ReceivedPacket* packet) {
        // The note comes before the throw. A failing handler thus still appears in calls, and the
        // exception leaves through dispatchGameMessage and processPackets.
        note(call, packet);
        if (kind == throwingKind) throw TezException(call + " failed");
    }
};
