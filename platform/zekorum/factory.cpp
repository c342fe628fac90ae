/*
 * Hands the game new ZekServer and ZekClient objects behind their interfaces, and deletes them
 * through those interface pointers when the game is done.
 */
#include "client.h"
#include "server.h"
#include "zekorum.h"

ZekServerInterface* ClientServerFactory::GetZekServerInterface() { return new zekorum::ZekServer; }

ZekClientInterface* ClientServerFactory::GetZekClientInterface() { return new zekorum::ZekClient; }

void ClientServerFactory::DestroyZekServerInterface(ZekServerInterface* server) { delete server; }

void ClientServerFactory::DestroyZekClientInterface(ZekClientInterface* client) { delete client; }
