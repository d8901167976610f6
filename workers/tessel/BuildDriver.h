// The two places where the script's end tags hand a completed model to the back end.
//
// The front end has, before each call: read the elements, checked every chain list
// (ValidatePgcList), created the domains' source vobs and palettes (CollectPgcList) and
// completed the entry menus (CompleteEntries). The back end then imports the streams,
// assigns cells, merges the stream attributes (MergeStreamAttributes), compiles the
// commands (CompileCommands), writes IFO/BUP/VOB files and fixes the navigation packs.
//
// Both return 0 on success. A failure is reported where it happens (a numbered error);
// the back end may also end the run itself (ReportFatal). A non-zero result makes the
// caller end the run with kTesselFailure.
//
// BuildDriverStub.cpp holds stand-ins that write nothing and succeed; the back end's
// build drivers replace them in the Tessel program. The implementations stay out of
// orv_tessel_core: the front-end tests link their own (a recorder of the model).
#pragma once

#include "AuthorModel.h"

// End of <titleset>: `state.titlesetMenus` and `state.titles` are the title set's
// menus and titles; `state.dest` the output folder (UTF-8).
int AuthorTitleset(AuthorState& state, MenuSet& menus, PgcList& titles);

// End of <dvd> after a <vmgm>: `fpc` is the first-play chain or null.
int AuthorVmgm(AuthorState& state, ProgramChain* fpc, MenuSet& menus);
