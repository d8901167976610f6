// The tree a navigation-command text turns into (CommandParser) and the command
// compiler reads (CommandCompiler). Statements are chained by `next`; an operator's
// operands hang from `param`, the right operand being the left operand's `next`.
#pragma once

#include <memory>
#include <string>

enum CommandOp {
  kOpNop = 0,  // the tree of an element without text
  kOpJump = 1,
  kOpCall = 2,
  kOpExit = 3,
  kOpResume = 4,
  kOpSet = 5,
  kOpIf = 6,  // if: param = condition, condition->next = then-block (op 6, param = then,
              // next = else); the if node's own next is the following statement
  kOpAdd = 7,
  kOpSub = 8,
  kOpMul = 9,
  kOpDiv = 10,
  kOpRem = 11,
  kOpAnd = 12,
  kOpOr = 13,
  kOpXor = 14,
  kOpValue = 15,  // i1: 0..65535 a constant, negative a register (below)
  kOpEq = 16,
  kOpNe = 17,
  kOpGe = 18,
  kOpGt = 19,
  kOpLe = 20,
  kOpLt = 21,
  kOpLogAnd = 22,
  kOpLogOr = 23,
  kOpNot = 24,
  kOpRandom = 25,
  kOpGoto = 26,
  kOpLabel = 27,
  kOpBreak = 28,
};

// Numbers inside jump and call nodes.
// i1 domain: 0 current, 1 vmgm, N+1 titleset N.
const int kDomainNone = 0;
const int kDomainVmgmCode = 1;
// i2 target: 1..119 menu N, then the named targets, 128 + N title N.
const int kTargetNone = 0;
const int kTargetMenuMax = 119;
const int kTargetMenu = 120;       // menu without number
const int kTargetFpc = 121;
const int kTargetEntryBase = 120;  // menu entry X is 120 + entry number (title 2 .. ptt 7)
const int kTargetTitleBase = 128;
// i3: chapter N; program N is 65536 + N; cell N is 131072 + N.
const int kChapterProgramBase = 65536;
const int kChapterCellBase = 131072;

// Registers. As a set target (i1 of kOpSet): gN = N, counter gN = 32 + N, sN = 128 + N.
// As an operand (i1 of kOpValue): the target number minus 256 (gN = N - 256, sN = N - 128).
const int kRegCounterBase = 32;
const int kRegSystemBase = 128;
const int kRegAudio = 129, kRegSubtitle = 130, kRegAngle = 131, kRegButton = 136, kRegRegion = 148;
inline int OperandOfRegister(int target) { return target - 256; }

struct CommandNode {
  int op = kOpNop;
  int i1 = 0, i2 = 0, i3 = 0, i4 = 0;
  std::string s1;  // label name (goto, label)
  std::unique_ptr<CommandNode> param;
  std::unique_ptr<CommandNode> next;

  CommandNode() = default;
  explicit CommandNode(int o, int a = 0) : op(o), i1(a) {}
  CommandNode(const CommandNode&) = delete;
  CommandNode& operator=(const CommandNode&) = delete;
  // Long statement chains are freed without deep recursion.
  ~CommandNode();
};

using CommandTree = std::unique_ptr<CommandNode>;

// A readable form of a tree for logs and tests, e.g. "set(3,add(v-253,mul(v2,v-252)))".
std::string DescribeTree(const CommandNode* node);
