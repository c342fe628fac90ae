// An object that exists on every machine of a networked match under one 16-bit network id that all
// machines agree on. The host (and the local program) hands out ids; a joining machine waits for
// the host's id and takes it over with setId.
#pragma once

#include <cstdint>

#include "network_object_registry.h"

// No id: never handed out and never registered.
inline constexpr std::uint16_t noNetworkId = 0xffff;

// The next id to hand out; counts up by one per id taken, wrapping from 65535 to 0.
extern std::uint16_t nextNetworkId;

// Every id in use on this machine and its object.
extern NetworkObjectRegistry networkObjectRegistry;

class NetworkObject {
public:
    // Registers the object under the next free id, or, on a connected client that runs no server,
    // leaves it waiting without one.
    NetworkObject();
    // Removes the registry entry when it still maps the id to this object.
    virtual ~NetworkObject();
    NetworkObject(const NetworkObject&) = delete;
    NetworkObject& operator=(const NetworkObject&) = delete;

    // The id when registered. An object that is not registered answers noNetworkId on a connected
    // client that runs no server, and its last id value elsewhere.
    virtual std::uint16_t getId() const;
    // Takes over the id that the host sent, evicting any other holder of it.
    virtual void setId(std::uint16_t newId);

private:
    std::uint16_t id;
    bool registered;
};
