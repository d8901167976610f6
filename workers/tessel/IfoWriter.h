// Writing the information files of a title set and of the video manager from the
// authoring model once its domains are imported and their cells assigned: the program
// chains with their compiled commands, the search and address tables, the attribute
// blocks. Each file is assembled in memory, its tables checked against their areas, and
// then written twice (IFO and BUP) with every write checked.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "AuthorModel.h"
#include "CommandCompiler.h"
#include "NavPack.h"

// Ticks per rounded second of a domain: 90090 for the 1001 frame rates (and for a domain
// without a frame rate), else 90000.
int DomainTicksPerSecond(const DomainAttributes& domain);

// A menu set has menus when its first language unit has a chain, or in the jump-pad mode.
bool MenuSetHasMenus(const MenuSet& menus, bool jumpPad);

// The button commands of a chain as its navigation packs carry them: the one instruction
// of a button, or the dispatch to its block in the chain's post commands.
int CompileButtonCommands(const AuthorState& state, const PgcList& list, const ProgramChain& chain,
                          size_t chainIndex, std::vector<NavButton>& out);

// The fix-up plan of one domain (all its source vobs) for FixNavPacks.
int BuildNavDomainPlan(const AuthorState& state, DomainAttributes& domain, const std::string& base,
                       int mode, NavDomainPlan& plan);

// "%s_0.IFO" and "%s_0.BUP" of a title set (base "<dest>\\VIDEO_TS\\VTS_NN").
int WriteVtsIfoFiles(const AuthorState& state, MenuSet& menus, PgcList& titles,
                     const std::string& base);

// "VIDEO_TS.IFO" and "VIDEO_TS.BUP" in "<dest>\\VIDEO_TS".
int WriteVmgIfoFiles(const AuthorState& state, const ProgramChain* fpc, MenuSet& menus,
                     const std::string& videoTs);

// The time map of one title chain: the VOBU playing at every whole time unit into it.
struct TimeMap;
TimeMap BuildTimeMap(const ProgramChain& chain, int ticksPerSecond);

// Sectors of a domain's VOB area: the last sector of its last VOBU plus one.
uint32_t DomainSectors(const DomainAttributes& domain);

// Writes bytes to a new file; 0 or error 185 (logged) on any failure, a full disk included.
int WriteWholeFile(const std::string& name, const std::vector<uint8_t>& bytes);
