// Stand-ins for the back end's build drivers: the model is complete here, nothing is
// written and the run succeeds. The back end's drivers replace this file in the program.
#include "BuildDriver.h"

int AuthorTitleset(AuthorState&, MenuSet&, PgcList&) { return 0; }

int AuthorVmgm(AuthorState&, ProgramChain*, MenuSet&) { return 0; }
