// Checks and completion of the authoring model: the domain check before import, the
// collection of a list's inputs and palettes into its domain, the entry menus, and the
// stream-attribute merge after import.
#pragma once

#include "AuthorModel.h"

// Still time on chains without post commands, entry conflicts (22, 23: fatal after the
// whole list), vobs without cells (24), first cell made a chapter (25), entry flags.
void ValidatePgcList(PgcList& list);

// Appends the list's chains to the domain, gives every vob its SourceVob (button-less
// chains share inputs by file name) and shares palettes between chains of one input.
void CollectPgcList(PgcList& list, DomainAttributes& domain, bool jumpPad);

// Title set (kDomainVtsm): ptt and root entries; video manager (kDomainVmgm): title entry.
void CompleteEntries(PgcList& list, int kind, bool jumpPad);

// After import: video defaults (8-11), picture checks (12, 13), audio matching and
// defaults (14), subpicture display modes (15, 16); returns the subpicture stream count
// (warning 17 for menus above 1).
int MergeStreamAttributes(DomainAttributes& domain, int kind);

// Display modes a domain's picture allows (bit m for DisplayModeName(m)).
unsigned AllowedDisplayModes(const DomainAttributes& domain);

// The end-of-<titleset> and end-of-<dvd> model stages before the back end: checks,
// collection, entries; error 39 for a title set without title chains; warning 18.
void PrepareTitleset(AuthorState& state, MenuSet& menus, PgcList& titles);
void PrepareVmgm(AuthorState& state, MenuSet& menus);

// Reads 16 hexadecimal RRGGBB colours from a stream name into the chain's palette
// (created when absent); error 42 when it cannot be opened.
void ReadPaletteFile(const std::string& name, ProgramChain& chain);
