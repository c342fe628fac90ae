// The role of this program, fixed when it is built.
#include "match/program_role.h"

const ProgramRole programRole = ProgramRole::PYRELLE_PROGRAM_ROLE;
