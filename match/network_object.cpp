/*
 * Hands out network ids and keeps networkObjectRegistry mapping each registered id to its object.
 * The constructor draws the next free id unless this machine waits for the host's ids, and setId
 * moves an object onto the id that the host sent.
 */
#include "network_object.h"

#include "multiplayer.h"

std::uint16_t nextNetworkId = 0;
NetworkObjectRegistry networkObjectRegistry;

namespace {

// A joining machine once connected: the host names the objects.
bool waitsForHostIds() {
    return !serverInterface->isRunning() && clientInterface->isConnected();
}

}  // namespace

NetworkObject::NetworkObject() {
    if (waitsForHostIds()) {
        registered = false;
        id = noNetworkId;
        return;
    }
    registered = true;
    // Ids still in use after the counter wraps are passed over.
    do {
        // Example: with nextNetworkId at 0xFFFF, that value is skipped and the counter wraps to 0,
        // which is taken if it is free.
        id = nextNetworkId++;
    } while (id == noNetworkId || networkObjectRegistry.find(id));
    networkObjectRegistry.insert(id, this);
}

NetworkObject::~NetworkObject() {
    // After setId gave this id to another object, the entry is that object's and must stay.
    if (registered && networkObjectRegistry.find(id) == this) networkObjectRegistry.remove(id);
}

std::uint16_t NetworkObject::getId() const {
    if (!registered && waitsForHostIds()) return noNetworkId;
    return id;
}

void NetworkObject::setId(std::uint16_t newId) {
    if (newId == noNetworkId) return;
    if (registered && id == newId) return;
    if (NetworkObject* other = networkObjectRegistry.find(newId)) {
        networkObjectRegistry.remove(newId);
        // The evicted object keeps its old id value but no longer counts as registered.
        other->registered = false;
    }
    if (registered) networkObjectRegistry.remove(id);
    id = newId;
    networkObjectRegistry.insert(id, this);
    registered = true;
}
