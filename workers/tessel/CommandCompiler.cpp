/*
 * Translates a command tree into 8-byte DVD navigation instructions and generates the jump-pad
 * code that completes jumps the player cannot make directly. CompileCommands runs Compiler::Pass
 * over the whole tree until the assumed lengths of all conditions prove right, then fills in the
 * gotos, appends the code and runs the peephole step. Jump and Call leave a request in registers
 * 15 and 14 for some targets, and BuildJumpPadCode emits the menu code that reads it. Cell,
 * program and chapter counts of the chains must be final before either is used.
 */
#include "CommandCompiler.h"

#include <string.h>

#include <map>
#include <string>

#include "TesselErrors.h"

Instruction MakeInstruction(uint8_t b0, uint8_t b1, uint8_t b2, uint8_t b3, uint8_t b4, uint8_t b5,
                            uint8_t b6, uint8_t b7) {
  return Instruction{b0, b1, b2, b3, b4, b5, b6, b7};
}

// The upper bits of byte 1 hold a comparison and are ignored, so conditional gotos such as 0x00
// 0xA1 count as well.
bool IsGoto(const Instruction& ins) { return ins[0] == 0x00 && (ins[1] & 0x0F) == 1; }

namespace {
// Compare operations of byte 1 (bits 6-4).
const int kCmpEq = 2, kCmpNe = 3, kCmpGe = 4, kCmpGt = 5, kCmpLe = 6, kCmpLt = 7;
}  // namespace

// Gives the logical opposite, for jumping when a condition fails. It differs from MirrorCompare,
// which swaps the operands: inverting >= gives <, mirroring it gives <=.
int InvertCompare(int c) {
  switch (c) {
    case kCmpEq: return kCmpNe;
    case kCmpNe: return kCmpEq;
    case kCmpGe: return kCmpLt;
    case kCmpLt: return kCmpGe;
    case kCmpGt: return kCmpLe;
    case kCmpLe: return kCmpGt;
  }
  return c;
}

namespace {

const int kMaxLabels = 200;
const int kMaxGotos = 200;
const int kMaxLayoutPasses = 16;
const int kMaxLine = 255;  // a goto's line is one byte

int MirrorCompare(int c) {
  switch (c) {
    case kCmpGe: return kCmpLe;
    case kCmpLe: return kCmpGe;
    case kCmpGt: return kCmpLt;
    case kCmpLt: return kCmpGt;
  }
  return c;
}

// Set operations (low nibble of byte 0 in groups 0x60 and 0x70).
const int kSetMove = 1, kSetRandom = 8;
// Zero means that the node is no set operation; Expression treats that as fatal.
int SetOperation(int op) {
  switch (op) {
    case kOpAdd: return 3;
    case kOpSub: return 4;
    case kOpMul: return 5;
    case kOpDiv: return 6;
    case kOpRem: return 7;
    case kOpAnd: return 9;
    case kOpOr: return 10;
    case kOpXor: return 11;
    case kOpRandom: return kSetRandom;
  }
  return 0;
}
bool Commutative(int op) { return op == kOpAdd || op == kOpMul || op == kOpAnd || op == kOpOr || op == kOpXor; }

// Scratch registers start at 13 and nested expressions climb to 14 and 15. The jump pad uses the
// same three registers.
const int kTemp = 13;

bool IsPlain(const CommandNode* n) { return n->op == kOpValue; }
bool IsConstant(const CommandNode* n) { return IsPlain(n) && n->i1 >= 0; }
// A value node packs its kind into i1: zero and up is a constant, -256 to -241 are g0 to g15, and
// system registers start at -128. So g5 is -251 and RegisterByte returns 5, while s3 is -125 and
// gives 0x83.
bool IsGeneral(const CommandNode* n) { return IsPlain(n) && n->i1 >= -256 && n->i1 < -240; }
bool IsRegisterValue(const CommandNode* n) { return IsPlain(n) && n->i1 < 0; }
// Register byte of an operand: gN is N, sN is 0x80 + N.
uint8_t RegisterByte(const CommandNode* n) {
  return n->i1 < -128 ? (uint8_t)(n->i1 + 256) : (uint8_t)(0x80 + n->i1 + 128);
}
bool IsRegister(const CommandNode* n, int reg) { return IsGeneral(n) && RegisterByte(n) == reg; }

// Whether general register `reg` is read anywhere in an operand.
bool Occurs(const CommandNode* n, int reg) {
  if (IsRegister(n, reg)) return true;
  for (const CommandNode* c = n->param.get(); c; c = c->next.get())
    if (Occurs(c, reg)) return true;
  return false;
}

// Thrown after the error has been logged, so it carries no data. CompileCommands catches it and
// returns no value.
struct CompileFailed {};

class Compiler {
 public:
  Compiler(const CompileContext& context, size_t firstLine) : ctx_(context), firstLine_((int)firstLine) {}

  // One layout pass over the whole tree; false when a condition's assumed length was wrong.
  bool Pass(const CommandNode* tree, InstructionList& out) {
    out.clear();
    out_ = &out;
    base_ = firstLine_;
    stable_ = true;
    // Labels and gotos are collected afresh because their lines may move between passes. The
    // assumed lengths are kept on purpose: they are what one pass teaches the next.
    labels_.clear();
    gotos_.clear();
    const CommandNode* last = nullptr;
    for (const CommandNode* s = tree; s; s = s->next.get()) {
      Statement(s);
      last = s;
    }
    // A label or an if at the end needs an instruction to point at.
    if (last && (last->op == kOpLabel || last->op == kOpIf)) Emit(MakeInstruction(0));
    ++pass_;
    return stable_;
  }

  // Fills in every goto of the finished pass.
  void ResolveGotos(InstructionList& out) {
    if ((int)gotos_.size() > kMaxGotos) Refuse(67, nullptr);
    for (const GotoRef& g : gotos_) {
      const Label* label = FindLabel(g.name);
      if (!label) Refuse(92, g.name.c_str());
      if (label->line > kMaxLine) {
        ReportError(kErrCommandNumber, "line.%d", label->line);
        throw CompileFailed();
      }
      out[g.line - firstLine_][7] = (uint8_t)label->line;
    }
  }

  int Passes() const { return pass_; }

 private:
  struct Label {
    std::string name;
    int line;
  };
  struct GotoRef {
    std::string name;
    int line;
  };

  // ---- output -------------------------------------------------------------------------
  int NextLine() const { return base_ + (int)out_->size(); }
  void Emit(const Instruction& ins) { out_->push_back(ins); }

  [[noreturn]] void Refuse(int code, const char* details) {
    if (details)
      ReportError(code, "%s", details);
    else
      ReportError(code, nullptr);
    throw CompileFailed();
  }
  [[noreturn]] void RefuseF(int code, const std::string& details) { Refuse(code, details.c_str()); }
  // Running out of scratch registers goes through ReportFatal, not through CompileFailed as the
  // script errors do.
  [[noreturn]] void NoTemporary() { ReportFatal(61, nullptr); }

  const Label* FindLabel(const std::string& name) const {
    // Names match without regard to case, so `Loop` and `loop` are the same label and the second
    // definition is refused.
    for (const Label& l : labels_)
      if (_stricmp(l.name.c_str(), name.c_str()) == 0) return &l;
    return nullptr;
  }

  // ---- statements ---------------------------------------------------------------------
  void Statements(const CommandNode* s) {
    for (; s; s = s->next.get()) Statement(s);
  }

  void Statement(const CommandNode* s) {
    switch (s->op) {
      case kOpNop: return;
      case kOpExit: Emit(MakeInstruction(0x30, 0x01)); return;
      case kOpResume: Emit(MakeInstruction(0x20, 0x01, 0, 0, 0, 0, 0, 0x10)); return;
      case kOpBreak: Emit(MakeInstruction(0x00, 0x02)); return;
      case kOpGoto:
        // The line is noted before the instruction is emitted, since NextLine() is then the goto's
        // own line. Byte 7 stays zero until ResolveGotos.
        gotos_.push_back({s->s1, NextLine()});
        Emit(MakeInstruction(0x00, 0x01));
        return;
      case kOpLabel:
        if (FindLabel(s->s1)) Refuse(65, s->s1.c_str());
        if ((int)labels_.size() >= kMaxLabels) Refuse(66, nullptr);
        // A label emits nothing; it names the line of whatever instruction follows.
        labels_.push_back({s->s1, NextLine()});
        return;
      case kOpJump: Jump(s); return;
      case kOpCall: Call(s); return;
      case kOpSet: Set(s); return;
      case kOpIf: If(s); return;
      default: RefuseF(89, std::to_string(s->op));
    }
  }

  // ---- jumps and calls ----------------------------------------------------------------
  static bool IsMenuTarget(int t) { return t >= 1 && t <= 127; }
  static bool IsEntryTarget(int t) { return t >= kTargetEntryBase + kEntryFirst && t <= kTargetEntryBase + kEntryLast; }
  static int EntryOf(int t) { return t - kTargetEntryBase; }
  static uint8_t EntryBit(int entry) { return (uint8_t)(1u << entry); }

  int TitleCount() const {
    const PgcList* titles = ctx_.state ? ctx_.state->titles.get() : nullptr;
    return titles ? (int)titles->chains.size() : 0;
  }
  int ChapterCount(int title) const {
    const PgcList* titles = ctx_.state ? ctx_.state->titles.get() : nullptr;
    if (!titles || title < 1 || title > (int)titles->chains.size()) return 0;
    return titles->chains[title - 1]->chapters;
  }

  // Register 15 := target x 256 + domain code, register 14 := chapter: the request that
  // the jump pad in the video manager's title menu dispatches.
  void JumpPadRequest(int domain, int target, int chapter) {
    // A target without a domain is sent as code 1, the value BuildJumpPadCode looks for when it
    // rewrites video-manager titles. Target 0x82 in domain 3 with chapter 5 gives g15 = 0x8203 and
    // g14 = 5.
    int code = domain == kDomainNone ? 1 : domain;
    Emit(MakeInstruction(0x71, 0, 0, 0x0F, (uint8_t)target, (uint8_t)code));
    Emit(MakeInstruction(0x71, 0, 0, 0x0E, 0, (uint8_t)chapter));
  }

  // Invalid combinations are refused first; then the destinations are tried from the most specific
  // to the most general, and what no direct instruction reaches falls through to the jump pad. The
  // order matters, because later tests rely on earlier ones having returned.
  void Jump(const CommandNode* s) {
    int d = s->i1, t = s->i2, c = s->i3;
    const int k = ctx_.domain;
    if (k == kDomainVts && (IsMenuTarget(t) || (d == kDomainVmgmCode && t == kTargetNone))) Refuse(68, nullptr);
    if (k != kDomainVts && IsMenuTarget(t) && c != 0) Refuse(69, nullptr);
    if (d >= 2 && t == kTargetNone) Refuse(70, nullptr);
    // Inside the video manager, naming its own domain says nothing new. Dropping it lets the tests
    // for local targets below apply.
    if (k == kDomainVmgm && d == kDomainVmgmCode) d = kDomainNone;
    if (d == kDomainNone && t == kTargetNone && c == 0) Refuse(71, nullptr);

    if (t == kTargetFpc) {
      if (d >= 2 || (d == kDomainNone && k != kDomainVmgm)) Refuse(72, nullptr);
      Emit(MakeInstruction(0x30, 0x06));
      return;
    }
    if (d >= 2 && (t == kTargetMenu || IsEntryTarget(t))) {
      // Domain codes of title sets are one above their number, so title set 2 arrives as d = 3 and
      // is written as 2. Byte 5 selects the menu by entry, and a plain menu means entry 3.
      uint8_t mm = t == kTargetMenu ? 0x83 : (uint8_t)(0x80 + EntryOf(t));
      Emit(MakeInstruction(0x30, 0x06, 0, 0x01, (uint8_t)(d - 1), mm));
      return;
    }
    if (d == kDomainVmgmCode && (t <= kTargetMenuMax || t == kTargetMenu || IsEntryTarget(t)) && t != kTargetNone) {
      if (t <= kTargetMenuMax)
        Emit(MakeInstruction(0x30, 0x06, 0, (uint8_t)t, 0, 0xC0));
      else
        Emit(MakeInstruction(0x30, 0x06, 0, 0, 0, t == kTargetMenu ? 0x42 : (uint8_t)(0x40 + EntryOf(t))));
      return;
    }
    if (d == kDomainVmgmCode && t == kTargetNone) {  // the video manager's title menu
      Emit(MakeInstruction(0x30, 0x06, 0, 0, 0, 0x42));
      return;
    }
    // Within the video manager a title with a chapter is left for the jump pad, because the
    // instruction used there has no room for a chapter. Elsewhere title and chapter are checked
    // against the current title set's own lists.
    if (d == kDomainNone && t > kTargetTitleBase && !(k == kDomainVmgm && c != 0)) {
      int n = t - kTargetTitleBase;
      if (k != kDomainVmgm) {
        int titles = TitleCount();
        if (n > titles) RefuseF(80, std::to_string(n) + "." + std::to_string(titles));
        if (c != 0 && c > ChapterCount(n))
          RefuseF(81, std::to_string(c) + "." + std::to_string(n) + "." + std::to_string(ChapterCount(n)));
      }
      if (k == kDomainVmgm)
        Emit(MakeInstruction(0x30, 0x02, 0, 0, 0, (uint8_t)n));
      else if (c == 0)
        Emit(MakeInstruction(0x30, 0x03, 0, 0, 0, (uint8_t)n));
      else
        Emit(MakeInstruction(0x30, 0x05, 0, (uint8_t)c, 0, (uint8_t)n));
      return;
    }
    if (d == kDomainNone && t == kTargetNone && c != 0) {
      const ProgramChain* owner = ctx_.owner;
      if (!owner) Refuse(74, nullptr);
      const char* kind;
      int n, count;
      uint8_t command;
      // Cells, programs and chapters share one number range split by base values, so the highest
      // base has to be tested first. The target lies in the chain that owns the command, whose
      // counts bound the number.
      if (c >= kChapterCellBase) {
        kind = "cell", n = c - kChapterCellBase, count = owner->cells, command = 0x07;
      } else if (c >= kChapterProgramBase) {
        kind = "program", n = c - kChapterProgramBase, count = owner->programs, command = 0x06;
      } else {
        if (k != kDomainVts) Refuse(75, nullptr);
        kind = "chapter", n = c, count = owner->chapters, command = 0x05;
      }
      if (n > count) RefuseF(76, std::string(kind) + "." + std::to_string(n) + "." + std::to_string(count));
      Emit(MakeInstruction(0x20, command, 0, 0, 0, 0, 0, (uint8_t)n));
      return;
    }
    if (d == kDomainNone && (t <= kTargetMenuMax || t == kTargetMenu || IsEntryTarget(t))) {
      const PgcList* list = ctx_.domainList;
      if (!list) Refuse(77, nullptr);
      // Chain numbers start at 1, which leaves zero to mean not found. If several chains carry the
      // entry, the first one is taken.
      int chain = 0;
      if (t == kTargetMenu) Refuse(78, "menu");
      if (IsEntryTarget(t)) {
        for (size_t i = 0; i < list->chains.size() && !chain; ++i)
          if (list->chains[i]->entries & EntryBit(EntryOf(t))) chain = (int)i + 1;
        if (!chain) Refuse(78, EntryName(EntryOf(t)));
      } else {
        chain = t;
        if (chain > (int)list->chains.size())
          RefuseF(79, std::to_string(chain) + "." + std::to_string(list->chains.size()));
      }
      if (k == kDomainVmgm)
        Emit(MakeInstruction(0x30, 0x06, 0, (uint8_t)chain, 0, 0xC0));
      else
        Emit(MakeInstruction(0x20, 0x04, 0, 0, 0, 0, 0, (uint8_t)chain));
      return;
    }
    // A title set's title or numbered menu, or a title of the video manager with a
    // chapter: only through the jump pad.
    if (!ctx_.state || !ctx_.state->jumpPad) Refuse(73, nullptr);
    JumpPadRequest(d, t, c);
    // The request has to be in the registers before control leaves. Titles use the call form
    // (0x08) and menus the jump form (0x06), both to the video manager's title menu, where the
    // dispatch code runs.
    Emit(MakeInstruction(0x30, k == kDomainVts ? 0x08 : 0x06, 0, 0, 0, 0x42));
  }

  void Call(const CommandNode* s) {
    int d = s->i1, t = s->i2, c = s->i3;
    // The cell at which playback resumes after the call; an unset value becomes cell 1.
    int rc = s->i4 ? s->i4 : 1;
    if (ctx_.domain != kDomainVts) Refuse(82, nullptr);
    if (!IsMenuTarget(t)) Refuse(83, nullptr);
    if (c != 0) Refuse(84, nullptr);
    if (t == kTargetFpc) {
      if (d != kDomainVmgmCode) Refuse(85, nullptr);
      Emit(MakeInstruction(0x30, 0x08, 0, 0, (uint8_t)rc));
      return;
    }
    if (d >= 2) {
      if (!ctx_.state || !ctx_.state->jumpPad) Refuse(86, nullptr);
      JumpPadRequest(d, t, c);
      Emit(MakeInstruction(0x30, 0x08, 0, 0, (uint8_t)rc, 0x42));
      return;
    }
    if (d == kDomainVmgmCode) {
      if (t <= kTargetMenuMax)
        Emit(MakeInstruction(0x30, 0x08, 0, (uint8_t)t, (uint8_t)rc, 0xC0));
      else
        Emit(MakeInstruction(0x30, 0x08, 0, 0, (uint8_t)rc, t == kTargetMenu ? 0x42 : (uint8_t)(0x40 + EntryOf(t))));
      return;
    }
    if (t == kTargetMenu || IsEntryTarget(t)) {
      int entry = t == kTargetMenu ? kEntryLast : EntryOf(t);  // a plain menu is the ptt menu
      // One chain with the entry in any menu unit is enough; the call selects by entry, not by
      // chain number.
      bool exists = false;
      const MenuSet* menus = ctx_.state ? ctx_.state->titlesetMenus.get() : nullptr;
      if (menus)
        for (const auto& unit : menus->units)
          for (const auto& chain : unit->list.chains)
            if (chain->entries & EntryBit(entry)) exists = true;
      if (!exists) Refuse(88, EntryName(entry));
      Emit(MakeInstruction(0x30, 0x08, 0, 0, (uint8_t)rc, (uint8_t)(0x80 + entry)));
      return;
    }
    // menu N of the own title set
    if (!ctx_.state || !ctx_.state->jumpPad) Refuse(87, nullptr);
    // The low byte is zero because no change of title set is needed, so the call goes straight to
    // the ptt menu's dispatch code. Menu 5 is sent as 0x0500, the value that code compares with.
    Emit(MakeInstruction(0x71, 0, 0, 0x0F, (uint8_t)t, 0));
    Emit(MakeInstruction(0x30, 0x08, 0, 0, (uint8_t)rc, 0x87));
  }

  // ---- set statements and expressions -------------------------------------------------
  bool TemporaryAllowed() const { return !(ctx_.state && ctx_.state->allGprm); }

  // Compiles `e` into register 13 for a set that cannot take it directly.
  void IntoTemporary(const CommandNode* e) {
    if (!TemporaryAllowed()) NoTemporary();
    Expression(kTemp, e);
  }

  void Set(const CommandNode* s) {
    int r = s->i1;
    const CommandNode* e = s->param.get();
    if (r >= 0 && r < 16) {
      Expression(r, e);
      return;
    }
    if (r >= kRegCounterBase && r < kRegCounterBase + 16) {
      uint8_t mm = (uint8_t)(0x80 + r - kRegCounterBase);
      if (IsConstant(e)) {
        Emit(MakeInstruction(0x53, 0, (uint8_t)(e->i1 >> 8), (uint8_t)e->i1, 0, mm));
      } else if (IsRegisterValue(e)) {
        Emit(MakeInstruction(0x43, 0, 0, RegisterByte(e), 0, mm));
      } else {
        IntoTemporary(e);
        Emit(MakeInstruction(0x43, 0, 0, kTemp, 0, mm));
      }
      return;
    }
    if (r == kRegAudio || r == kRegSubtitle || r == kRegAngle) {
      // Each stream register has its own byte in one shared instruction, found from its distance
      // to kRegAudio. The top bit marks the byte as set, leaving 7 bits for the value; a system
      // register's byte already uses that bit and therefore goes through the temporary.
      int at = 3 + (r - kRegAudio);
      Instruction ins = MakeInstruction(0x51);
      if (IsConstant(e)) {
        if (e->i1 > 0x7F) {
          ReportError(kErrCommandNumber, "stream.%d", e->i1);
          throw CompileFailed();
        }
        ins[at] = (uint8_t)(0x80 | e->i1);
      } else if (IsGeneral(e)) {
        ins[0] = 0x41;
        ins[at] = (uint8_t)(0x80 | RegisterByte(e));
      } else {
        IntoTemporary(e);
        ins[0] = 0x41;
        ins[at] = 0x80 | kTemp;
      }
      Emit(ins);
      return;
    }
    if (r == kRegButton) {
      if (IsConstant(e)) {
        // The register holds the button number times 1024, so button 2 is 2048. Other positive
        // values are reported but still compiled, and only in the first pass, as the same tree may
        // be compiled up to 16 times.
        if (e->i1 > 0 && e->i1 % 1024 != 0 && pass_ == 0) ReportError(96, "%d", e->i1);
        Emit(MakeInstruction(0x56, 0, 0, 0, (uint8_t)(e->i1 >> 8), (uint8_t)e->i1));
      } else if (IsGeneral(e)) {
        Emit(MakeInstruction(0x46, 0, 0, 0, 0, RegisterByte(e)));
      } else {
        IntoTemporary(e);
        Emit(MakeInstruction(0x46, 0, 0, 0, 0, kTemp));
      }
      return;
    }
    RefuseF(64, std::to_string(r - kRegSystemBase));
  }

  // The temporary for an expression compiled into `a`, or -1 when none is available.
  int TemporaryFor(int a) const {
    if (!TemporaryAllowed()) return -1;
    // Targets up to 12 use register 13, 13 uses 14 and 14 uses 15; for 15 nothing is left. A
    // nested operand thus never overwrites the scratch register of the level above.
    int t = a < kTemp ? kTemp : a + 1;
    return t <= 15 ? t : -1;
  }

  void EmitValue(int a, const CommandNode* v) {
    if (IsConstant(v)) {
      Emit(MakeInstruction(0x70 | kSetMove, 0, 0, (uint8_t)a, (uint8_t)(v->i1 >> 8), (uint8_t)v->i1));
    } else if (!(IsGeneral(v) && RegisterByte(v) == a)) {  // a move onto itself is nothing
      Emit(MakeInstruction(0x60 | kSetMove, 0, 0, (uint8_t)a, 0, RegisterByte(v)));
    }
  }

  // a op= operand, with a temporary for an operand that is not a constant or g-register.
  void Apply(int a, int setop, const CommandNode* operand) {
    if (IsConstant(operand)) {
      Emit(MakeInstruction((uint8_t)(0x70 | setop), 0, 0, (uint8_t)a, (uint8_t)(operand->i1 >> 8), (uint8_t)operand->i1));
    } else if (IsGeneral(operand)) {
      Emit(MakeInstruction((uint8_t)(0x60 | setop), 0, 0, (uint8_t)a, 0, RegisterByte(operand)));
    } else {
      int t = TemporaryFor(a);
      if (t < 0) NoTemporary();
      Expression(t, operand);
      Emit(MakeInstruction((uint8_t)(0x60 | setop), 0, 0, (uint8_t)a, 0, (uint8_t)t));
      // Register 15 also carries jump-pad requests, so a leftover scratch value is cleared before
      // it can be taken for one.
      if (t == 15) Emit(MakeInstruction(0x71, 0, 0, 0x0F));
    }
  }

  // Leaves the value of `e` in register `a`, computing in place where it can. For g1 = g2 * 3 + g4
  // it emits g1 = g2, g1 *= 3, g1 += g4 and needs no scratch register.
  void Expression(int a, const CommandNode* e) {
    if (IsPlain(e)) {
      EmitValue(a, e);
      return;
    }
    int setop = SetOperation(e->op);
    if (!setop) ReportFatal(62, "%d", e->op);
    if (e->op == kOpRandom) {
      const CommandNode* arg = e->param.get();
      if (IsConstant(arg)) {
        Emit(MakeInstruction(0x70 | kSetRandom, 0, 0, (uint8_t)a, (uint8_t)(arg->i1 >> 8), (uint8_t)arg->i1));
      } else if (IsRegisterValue(arg)) {
        Emit(MakeInstruction(0x60 | kSetRandom, 0, 0, (uint8_t)a, 0, RegisterByte(arg)));
      } else {
        // The argument is built in the target itself, which saves a scratch register.
        Expression(a, arg);
        Emit(MakeInstruction(0x60 | kSetRandom, 0, 0, (uint8_t)a, 0, (uint8_t)a));
      }
      return;
    }
    const CommandNode* first = e->param.get();
    const CommandNode* second = first ? first->next.get() : nullptr;
    if (!second) ReportFatal(62, "%d", e->op);
    if (Commutative(e->op) && IsRegister(second, a)) std::swap(first, second);  // g0 = 1 + g0 is g0 += 1
    if (!Occurs(second, a)) {
      // Doing the compound operand first avoids a temporary: g1 = g2 + g3 * g4 becomes g1 = g3, g1
      // *= g4, g1 += g2. This is not allowed when the plain operand is `a`, whose value would be
      // lost.
      if (Commutative(e->op) && IsPlain(first) && !IsRegister(first, a) && !IsConstant(second) && !IsGeneral(second))
        std::swap(first, second);
      Expression(a, first);
      Apply(a, setop, second);
      return;
    }
    // `a` is read by a later operand: compute in the temporary and move it over.
    int t = TemporaryFor(a);
    if (t < 0) NoTemporary();
    // For g1 = g2 - g1 this yields g13 = g2, g13 -= g1, g1 = g13. Computing in g1 directly would
    // destroy the second operand before it is read.
    Expression(t, e);
    Emit(MakeInstruction(0x60 | kSetMove, 0, 0, (uint8_t)a, 0, (uint8_t)t));
    if (t == 15) Emit(MakeInstruction(0x71, 0, 0, 0x0F));
  }

  // ---- conditions and if --------------------------------------------------------------
  // Assumed length of a piece of condition code in this layout pass. The first
  // assumption is the shortest code the piece can have (no goto to its earlier target),
  // so the passes settle on the shortest layout.
  int Assumed(const CommandNode* c) {
    // Lengths are keyed by node address, so the tree has to stay unchanged between passes.
    auto it = assumed_.find(c);
    if (it != assumed_.end()) return it->second;
    int length = ShortestLength(c);
    assumed_[c] = length;
    return length;
  }
  void Found(const CommandNode* c, int length) {
    if (Assumed(c) != length) {
      stable_ = false;
      // The real length replaces the guess for the next pass, and clearing stable_ makes that pass
      // happen.
      assumed_[c] = length;
    }
  }

  int ShortestLength(const CommandNode* c) {
    switch (c->op) {
      case kOpNot: return ShortestLength(c->param.get());
      case kOpLogAnd:
      case kOpLogOr: return ShortestLength(c->param.get()) + ShortestLength(c->param->next.get());
      default: break;
    }
    // The operands are compiled into a throwaway buffer just to count them; the extra one is the
    // conditional goto. A test like g1 == 1 && g2 == 2 therefore starts at length 2.
    InstructionList scratch;
    InstructionList* saved = out_;
    out_ = &scratch;
    PrepareComparison(c);
    out_ = saved;
    return (int)scratch.size() + 1;
  }

  static int CompareOf(int op) {
    switch (op) {
      case kOpEq: return kCmpEq;
      case kOpNe: return kCmpNe;
      case kOpGe: return kCmpGe;
      case kOpGt: return kCmpGt;
      case kOpLe: return kCmpLe;
      case kOpLt: return kCmpLt;
    }
    return 0;
  }

  struct Comparison {
    int cmp;
    uint8_t left;       // register byte
    bool rightIsConstant;
    int right;          // constant, or register byte
  };

  // Emits the temporaries of a comparison (a register on at least one side, anything
  // that is not a value computed into 13 and 14) and returns its operands.
  Comparison PrepareComparison(const CommandNode* c) {
    int cmp = CompareOf(c->op);
    if (!cmp) ReportFatal(63, "%d", c->op);
    const CommandNode* left = c->param.get();
    const CommandNode* right = left->next.get();
    CommandNode leftTemp(kOpValue), rightTemp(kOpValue);
    bool leftIsTemp = false;
    if (!IsPlain(left)) {
      if (!TemporaryAllowed()) NoTemporary();
      Expression(kTemp, left);
      leftTemp.i1 = kTemp - 256;
      left = &leftTemp;
      leftIsTemp = true;
    }
    // The instruction needs a register on at least one side, so two constants also bring a
    // temporary: in 3 == 4 the 4 is loaded into register 13.
    if (!(IsPlain(right) && (IsRegisterValue(left) || IsRegisterValue(right)))) {
      if (!TemporaryAllowed()) NoTemporary();
      int t = leftIsTemp ? kTemp + 1 : kTemp;
      Expression(t, right);
      rightTemp.i1 = t - 256;
      right = &rightTemp;
    }
    // The left side has to be a register, so 3 < g1 is turned round into g1 > 3.
    if (IsConstant(left)) {
      std::swap(left, right);
      cmp = MirrorCompare(cmp);
    }
    Comparison out;
    out.cmp = cmp;
    out.left = RegisterByte(left);
    out.rightIsConstant = IsConstant(right);
    out.right = out.rightIsConstant ? right->i1 : RegisterByte(right);
    return out;
  }

  void Condition(const CommandNode* c, int whenTrue, int whenFalse) {
    switch (c->op) {
      case kOpNot:
        Condition(c->param.get(), whenFalse, whenTrue);
        return;
      case kOpLogAnd:
      case kOpLogOr: {
        const CommandNode* left = c->param.get();
        const CommandNode* right = left->next.get();
        int start = NextLine();
        int rightStart = start + Assumed(left);
        if (c->op == kOpLogAnd)
          Condition(left, rightStart, whenFalse);
        else
          Condition(left, whenTrue, rightStart);
        Found(left, NextLine() - start);
        Condition(right, whenTrue, whenFalse);
        return;
      }
      default:
        break;
    }
    Comparison k = PrepareComparison(c);
    int later = whenTrue >= whenFalse ? whenTrue : whenFalse;
    int earlier = whenTrue >= whenFalse ? whenFalse : whenTrue;
    if (later == whenFalse && whenFalse != whenTrue) k.cmp = InvertCompare(k.cmp);
    // Taken after the temporaries were emitted, so this is the line of the comparison itself and
    // line + 1 is the fall-through.
    int line = NextLine();
    // Checking the later target covers the earlier one too.
    if (later > kMaxLine) {
      ReportError(kErrCommandNumber, "line.%d", later);
      throw CompileFailed();
    }
    if (k.rightIsConstant)
      Emit(MakeInstruction(0x00, (uint8_t)(k.cmp * 16 + 0x81), 0, k.left, (uint8_t)(k.right >> 8), (uint8_t)k.right,
                           0, (uint8_t)later));
    else
      Emit(MakeInstruction(0x00, (uint8_t)(k.cmp * 16 + 1), 0, k.left, 0, (uint8_t)k.right, 0, (uint8_t)later));
    if (earlier != line + 1) Emit(MakeInstruction(0x00, 0x01, 0, 0, 0, 0, 0, (uint8_t)earlier));
  }

  // Lays out: condition, then, [goto over else, else]. The condition's length depends on
  // its targets; a wrong assumption makes the pass unstable and the whole list is laid
  // out again.
  void If(const CommandNode* s) {
    const CommandNode* cond = s->param.get();
    const CommandNode* block = cond->next.get();
    const CommandNode* thenPart = block->param.get();
    const CommandNode* elsePart = block->next.get();

    int start = NextLine();
    int thenStart = start + Assumed(cond);
    InstructionList* outer = out_;
    int outerBase = base_;

    InstructionList thenCode, elseCode, condCode;
    // The branches are compiled before the condition because it needs to know where they end. Each
    // goes into its own buffer with base_ set to its final line.
    base_ = thenStart;
    out_ = &thenCode;
    Statements(thenPart);
    int afterThen = thenStart + (int)thenCode.size();
    int falseTarget = afterThen, end = afterThen;
    if (elsePart) {
      // The extra line is the goto over the else part. With start 10, a condition of 1, a body of
      // 3 and an else of 2 instructions, the body begins at 11, the goto is on 14, the else begins
      // at 15 and the end is 17.
      falseTarget = afterThen + 1;
      base_ = falseTarget;
      out_ = &elseCode;
      Statements(elsePart);
      end = falseTarget + (int)elseCode.size();
    }
    base_ = start;
    out_ = &condCode;
    Condition(cond, thenStart, falseTarget);
    Found(cond, (int)condCode.size());

    out_ = outer;
    base_ = outerBase;
    // Copied in the order in which the lines were assigned; any other order would break the
    // targets already written into the code.
    for (const Instruction& i : condCode) Emit(i);
    for (const Instruction& i : thenCode) Emit(i);
    if (elsePart) {
      if (end > kMaxLine) {
        ReportError(kErrCommandNumber, "line.%d", end);
        throw CompileFailed();
      }
      Emit(MakeInstruction(0x00, 0x01, 0, 0, 0, 0, 0, (uint8_t)end));
      for (const Instruction& i : elseCode) Emit(i);
    }
  }

  const CompileContext& ctx_;
  const int firstLine_;
  InstructionList* out_ = nullptr;
  int base_ = 0;
  bool stable_ = true;
  int pass_ = 0;
  std::map<const CommandNode*, int> assumed_;
  std::vector<Label> labels_;
  std::vector<GotoRef> gotos_;
};

}  // namespace


std::optional<size_t> CompileCommands(InstructionList& list, size_t listStart, const CompileContext& context,
                                      const CommandNode* tree) {
  size_t write = list.size();
  // Goto lines count from 1 at the list's start, not at this piece of code: with listStart 100 and
  // 104 instructions present, the first new line is 5.
  Compiler compiler(context, write - listStart + 1);
  InstructionList code;
  try {
    bool settled = false;
    for (int pass = 0; pass < kMaxLayoutPasses && !settled; ++pass) settled = compiler.Pass(tree, code);
    if (!settled) {
      ReportError(kErrIfLayout, "%d", kMaxLayoutPasses);
      return std::nullopt;
    }
    // Done only for a settled layout, since label lines from an unstable pass may be wrong.
    compiler.ResolveGotos(code);
  } catch (const CompileFailed&) {
    list.resize(write);
    return std::nullopt;
  }
  list.insert(list.end(), code.begin(), code.end());
  // Runs on the appended code after the gotos have their lines. The returned end is read
  // afterwards, so it reflects the list as the step leaves it.
  RunPeephole(list, listStart, write);
  return list.size();
}

// ---- jump pad -----------------------------------------------------------------------
size_t BuildJumpPadCode(int domain, int entry, const AuthorState& state, InstructionList& out,
                        const PgcList* domainList) {
  // The result is the number of instructions appended, and zero also for menus that take no part
  // in the dispatch.
  if (!state.jumpPad) return 0;
  size_t before = out.size();
  if (domain == kDomainVmgm && entry == kEntryFirst) {
    // Rewrite a video-manager title number into the title-set form, then hand the request
    // to the title set's ptt menu.
    int g = 1;
    for (size_t j = 0; j < state.vtsTable.size(); ++j)
      for (int k = 0; k < state.vtsTable[j].titles; ++k, ++g)
        out.push_back(MakeInstruction(0x71, 0xA0, 0x0F, 0x0F, (uint8_t)(0x80 + k + 1), (uint8_t)(j + 2),
                                      (uint8_t)(0x80 + g), 0x01));
    // These four steps regroup the request without a third register: add, mask, subtract, swap.
    // From g15 = 0x8203 and g14 = 5 they leave the domain 3 in g14 and 0x8205, target and chapter,
    // in g15.
    out.push_back(MakeInstruction(0x63, 0, 0, 0x0E, 0, 0x0F));
    out.push_back(MakeInstruction(0x79, 0, 0, 0x0F, 0, 0xFF));
    out.push_back(MakeInstruction(0x64, 0, 0, 0x0E, 0, 0x0F));
    out.push_back(MakeInstruction(0x62, 0, 0, 0x0E, 0, 0x0F));
    for (size_t j = 0; j < state.vtsTable.size(); ++j) {
      out.push_back(MakeInstruction(0x71, 0, 0, 0x0D, 0, (uint8_t)(j + 2)));
      out.push_back(MakeInstruction(0x30, 0x26, 0, 0x01, (uint8_t)(j + 1), 0x87, 0x0E, 0x0D));
    }
    // Reached when no title set matched; it removes what the swap left in register 15, so that no
    // stale request remains.
    out.push_back(MakeInstruction(0x71, 0, 0, 0x0F));
  } else if (domain == kDomainVtsm && entry == kEntryLast) {
    // The request moves to register 14 and 15 is cleared before any jump, so the request is served
    // once and not again at the next visit to this menu.
    out.push_back(MakeInstruction(0x61, 0, 0, 0x0E, 0, 0x0F));
    out.push_back(MakeInstruction(0x71, 0, 0, 0x0F));
    if (domainList) {
      // The comparisons run in order and the first match leaves the menu. Menu requests have a
      // zero low byte, so an entry or chain number in the high byte is the whole key.
      for (int kind = kEntryFirst; kind <= kEntryLast; ++kind)
        for (size_t i = 0; i < domainList->chains.size(); ++i)
          if (domainList->chains[i]->entries & (1u << kind))
            out.push_back(MakeInstruction(0x20, 0xA4, 0, 0x0E, (uint8_t)(kTargetEntryBase + kind), 0, 0, (uint8_t)(i + 1)));
      for (size_t i = 0; i < domainList->chains.size(); ++i)
        out.push_back(MakeInstruction(0x20, 0xA4, 0, 0x0E, (uint8_t)(i + 1), 0, 0, (uint8_t)(i + 1)));
    }
    const PgcList* titles = state.titles.get();
    if (titles)
      for (size_t t = 0; t < titles->chains.size(); ++t) {
        int i = (int)t + 1;
        // Chapter 0 stands for the title as a whole and uses the plain title jump, so a title with
        // 3 chapters gets 4 pairs of instructions. Register 13 holds the value to compare, as this
        // jump compares two registers.
        for (int j = 0; j <= titles->chains[t]->chapters; ++j) {
          out.push_back(MakeInstruction(0x71, 0, 0, 0x0D, (uint8_t)(0x80 + i), (uint8_t)j));
          out.push_back(MakeInstruction(0x30, j == 0 ? 0x23 : 0x25, 0, (uint8_t)j, 0, (uint8_t)i, 0x0E, 0x0D));
        }
      }
  }
  return out.size() - before;
}
