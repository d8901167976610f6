// The command compiler: command trees to DVD-Video navigation instructions of 8 bytes,
// checked against the authoring model, with goto labels resolved and the peephole rules
// applied. Also the jump-pad dispatch code.
//
// An instruction list is one vector of instructions; line numbers (goto targets) count
// from `listStart` (line 1 is list[listStart]). New instructions are appended at the end.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "AuthorModel.h"

using Instruction = std::array<uint8_t, 8>;
using InstructionList = std::vector<Instruction>;

struct CompileContext {
  const AuthorState* state = nullptr;     // titles, menus, modes; vtsTable in the VMGM
  const PgcList* domainList = nullptr;    // chains of the code's domain (may be null)
  const ProgramChain* owner = nullptr;    // chain that owns the code (null for fpc)
  int domain = kDomainVts;                // kind of the code's domain; fpc counts as VMGM
};

// Compiles the statements of `tree` into `list` (appended at its end), resolves gotos and
// runs the peephole rules over the new instructions. Returns the new end (list.size()),
// or nothing after a reported refusal (the list is then restored to its old length).
// A kOpNop tree compiles to no instruction.
std::optional<size_t> CompileCommands(InstructionList& list, size_t listStart,
                                      const CompileContext& context, const CommandNode* tree);

// The compare operation that is true where `c` is false (byte 1, bits 6-4).
int InvertCompare(int c);

// The peephole rules (CommandPeephole.cpp) over list[from, end); gotos of the whole list (from listStart) are
// renumbered when an instruction goes. Used again by the chain writer over a post area.
void RunPeephole(InstructionList& list, size_t listStart, size_t from);

// Jump-pad dispatch code for the VMGM title menu (domain kDomainVmgm, entry 2) or a
// title set's ptt menu (domain kDomainVtsm, entry 7); appended to `out`. Nothing unless
// the jump-pad mode is on. Returns the number of instructions written.
size_t BuildJumpPadCode(int domain, int entry, const AuthorState& state, InstructionList& out,
                        const PgcList* domainList);

// Instruction helpers shared with the chain and button writers.
Instruction MakeInstruction(uint8_t b0, uint8_t b1 = 0, uint8_t b2 = 0, uint8_t b3 = 0,
                            uint8_t b4 = 0, uint8_t b5 = 0, uint8_t b6 = 0, uint8_t b7 = 0);
bool IsGoto(const Instruction& ins);  // group 0x00, command 1 (line in byte 7)
