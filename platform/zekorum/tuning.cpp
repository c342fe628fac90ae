/*
 * Applies test settings only to this library's own server and client objects; other
 * implementations are left untouched, and their port reads 0.
 */
#include "zekorum_tuning.h"

#include "client.h"
#include "server.h"

namespace zekorum {

void tune(ZekServerInterface& server, const Tuning& tuning) {
    if (auto* ours = dynamic_cast<ZekServer*>(&server)) ours->setTuning(tuning);
}

void tune(ZekClientInterface& client, const Tuning& tuning) {
    if (auto* ours = dynamic_cast<ZekClient*>(&client)) ours->setTuning(tuning);
}

std::uint16_t boundPort(ZekServerInterface& server) {
    auto* ours = dynamic_cast<ZekServer*>(&server);
    return ours != nullptr ? ours->port() : 0;
}

}  // namespace zekorum
