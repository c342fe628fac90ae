// The role that the match takes: each of the three programs is built with one of them, and it is
// the only thing in which they differ.
#pragma once

enum class ProgramRole {
    Server,  // pyrelle-server: hosts the match and plays in it
    Client,  // pyrelle-client: joins a host by address
    Local,   // pyrelle-local: two figures on one machine, no network
};

extern const ProgramRole programRole;
