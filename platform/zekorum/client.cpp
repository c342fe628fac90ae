/*
 * ZekClient joins a host over ENet with a single outgoing peer. connect() resets the state of each
 * attempt and opens the local host, and begin() then resolves the address and asks for the
 * connection. After that, handle() routes every ENet event from that peer. Frames on the control
 * channel carry the host's acceptance and the clock exchange, and the game is told
 * ConnectionAccepted only once both have arrived. receive() hands packets to the game and updates
 * connected_ and the own index from the event packets as they pass. A Busy refusal retries at
 * once, and every other way out goes through end().
 */
#include "client.h"

namespace zekorum {

namespace {

std::string trimmed(const char* text) {
    const std::string value(text);
    const char* blanks = " \t\r\n\v\f";
    const auto first = value.find_first_not_of(blanks);
    if (first == std::string::npos) return {};
    return value.substr(first, value.find_last_not_of(blanks) - first + 1);
}

}  // namespace

ZekClient::~ZekClient() { disconnect(); }

// Returns false while an earlier attempt is still running; one that has ended is closed first. All
// state for the attempt is reset before open() with a single peer, and the two unnamed ints are
// ignored.
bool ZekClient::connect(const char* address, std::uint16_t port, std::uint16_t localPort, int, int) {
    if (address == nullptr) return false;
    if (isOpen()) {
        if (!ended_) return false;
        disconnect();
    }
    address_ = trimmed(address);
    port_ = port;
    link_ = Link{};
    accepted_ = false;
    acceptedIndex_ = noPlayerId;
    connected_ = false;
    ended_ = false;
    ENetAddress local{};
    local.host = ENET_HOST_ANY;
    local.port = localPort;
    return open(local, 1, "ZekClientInterface::connect");
}

void ZekClient::disconnect() {
    close();
    connected_ = false;
    ownIndex_ = noPlayerId;
}

// Nothing is sent before the game has seen ConnectionAccepted (or after it has seen the connection
// lost); such calls are dropped silently.
void ZekClient::send(const void* bytes, std::uint32_t length, int, int reliability, int channel) {
    if (isConnected()) post(bytes, length, reliability, channel, noPlayerId, false);
}

ReceivedPacket* ZekClient::receive() {
    ReceivedPacket* packet = takeReceived();
    // Event packets update the client's own view before the game reads them, so isConnected() and
    // getOwnPlayerIndex() agree with the last event taken; ownIndex_ comes from the event's sender
    // field.
    if (packet == nullptr || !Inbox::isEvent(packet)) return packet;
    switch (packet->bytes[0]) {
    case NetEvent::ConnectionAccepted:
        ownIndex_ = packet->sender;
        connected_ = true;
        break;
    case NetEvent::ConnectionLost:
    case NetEvent::Kicked:
        connected_ = false;
        break;
    default:
        break;
    }
    return packet;
}

void ZekClient::releasePacket(ReceivedPacket* packet) { Inbox::release(packet); }

bool ZekClient::isConnected() { return connected_; }

std::uint16_t ZekClient::getOwnPlayerIndex() { return ownIndex_; }

void ZekClient::begin() {
    // Resolving a name may take a while: it happens here, not on the game's thread.
    ENetAddress address{};
    // An empty or unresolvable address ends the attempt without any ENet traffic.
    if (address_.empty() || enet_address_set_host(&address, address_.c_str()) != 0) {
        end();
        return;
    }
    address.port = port_;
    hostAddress_ = address;
    connectToHost();
}

// Used for the first attempt and for each Busy retry, reusing hostAddress_ as resolved once in
// begin(). A null peer from ENet ends the attempt.
void ZekClient::connectToHost() {
    ENetPeer* peer = enet_host_connect(host_, &hostAddress_, channelCount, connectMagic);
    if (peer == nullptr) {
        end();
        return;
    }
    startLink(link_, peer);
}

void ZekClient::handle(const ENetEvent& event) {
    // Only the peer this client connected is served; any peer that connects in from elsewhere is
    // reset.
    if (event.peer != link_.peer || link_.peer == nullptr) {
        // Nobody may connect to a joining machine.
        if (event.type == ENET_EVENT_TYPE_CONNECT) enet_peer_reset(event.peer);
        return;
    }
    switch (event.type) {
    case ENET_EVENT_TYPE_CONNECT:  // the host's answer comes as an Accept frame
        configureConnected(link_.peer);
        break;
    case ENET_EVENT_TYPE_DISCONNECT:
        onDisconnect(event.data);
        break;
    case ENET_EVENT_TYPE_RECEIVE:
        onReceive(event.channelID, event.packet);
        break;
    case ENET_EVENT_TYPE_NONE:
        break;
    }
}

void ZekClient::onDisconnect(std::uint32_t data) {
    const auto reason = static_cast<Reason>(data);
    // Once the game has been told of the connection, every disconnect becomes Kicked or
    // ConnectionLost. Before that, Full becomes ServerFull, Busy retries without ending, and any
    // other reason ends the attempt with no event.
    if (link_.reported) {
        // Whether the host stopped, left or vanished, this machine has lost its connection.
        pushEvent(reason == Reason::Kicked ? NetEvent::Kicked : NetEvent::ConnectionLost, hostPlayer);
    } else if (reason == Reason::Full) {
        pushEvent(NetEvent::ServerFull, noPlayerId);
    } else if (reason == Reason::Busy) {
        // The game's own time limit bounds the attempts.
        link_ = Link{};
        accepted_ = false;
        connectToHost();
        return;
    }
    end();
}

void ZekClient::onReceive(std::uint8_t channel, ENetPacket* packet) {
    // Control frames never reach the game, and frames that fail to decode are dropped. Only the
    // first Accept with an index below maxClients is kept, and acceptWhenSynced() runs after every
    // control frame, so whichever of acceptance and clock sync comes last triggers the report.
    if (channel == controlChannel) {
        const auto frame = decodeControlFrame(packet->data, packet->dataLength);
        if (!frame) return;
        if (frame->type != FrameType::Accept) {
            handleClockFrame(link_, *frame);
        } else if (!accepted_ && frame->index < maxClients) {
            accepted_ = true;
            acceptedIndex_ = frame->index;
        }
        acceptWhenSynced();
        return;
    }
    // If the inbox overflows, the connection cannot be kept consistent, so the client gives up.
    if (deliver(link_, hostPlayer, packet) == Inbox::Result::Overflow) giveUp();
}

void ZekClient::acceptWhenSynced() {
    // link_.reported keeps the ConnectionAccepted report to a single one per connection.
    if (link_.peer == nullptr || link_.reported || !accepted_ || !link_.clock.synced()) return;
    if (report(link_, NetEvent::ConnectionAccepted, acceptedIndex_) == Inbox::Result::Overflow) giveUp();
}

void ZekClient::giveUp() {
    // The host is told Lost, while the game hears ConnectionLost only if it had already heard of
    // the connection.
    enet_peer_disconnect_now(link_.peer, static_cast<enet_uint32>(Reason::Lost));
    if (link_.reported) pushEvent(NetEvent::ConnectionLost, hostPlayer);
    end();
}

void ZekClient::dispatch(ENetPacket* packet, std::uint8_t channel, std::uint16_t, bool) {
    // Packets the game dispatches before acceptance has been reported are not sent.
    if (link_.reported) enet_peer_send(link_.peer, channel, packet);
}

void ZekClient::tick(std::int64_t now) {
    // The exchange starts as soon as ENet has connected, alongside the host's acceptance.
    if (link_.peer != nullptr && link_.peer->state == ENET_PEER_STATE_CONNECTED) requestClock(link_, now);
}

void ZekClient::leave() {
    // What the game sent before goes out first.
    if (link_.peer != nullptr) enet_peer_disconnect_later(link_.peer, static_cast<enet_uint32>(Reason::Leave));
    end();
}

// Marks the attempt ended so that connect() may close it and start over; the host itself stays
// open until disconnect().
void ZekClient::end() {
    link_ = Link{};
    accepted_ = false;
    ended_ = true;
}

}  // namespace zekorum
