/*
 * Frees command trees and renders them as text. DescribeTree hands the statement chain to
 * DescribeList, which joins the statements with semicolons and calls Describe for each. Describe
 * prints one node and recurses through param for operands, and through DescribeList for the blocks
 * of an if.
 */
#include "CommandTree.h"

// The move assignment detaches the following node before deleting the current one, whose own
// destructor then finds next empty. Nesting through param still recurses.
CommandNode::~CommandNode() {
  // Unlink the sibling chain first so that each node is freed with a shallow stack.
  std::unique_ptr<CommandNode> rest = std::move(next);
  while (rest) rest = std::move(rest->next);
}

namespace {

// Indexed by the CommandOp value, so the order must match the enum; a number outside it gives "?".
const char* OpName(int op) {
  static const char* const names[] = {"nop", "jump", "call", "exit", "resume", "set", "if",
                                      "add", "sub", "mul", "div", "rem", "and", "or", "xor",
                                      "v", "eq", "ne", "ge", "gt", "le", "lt", "land", "lor",
                                      "not", "random", "goto", "label", "break"};
  return op >= 0 && op <= kOpBreak ? names[op] : "?";
}

void Describe(const CommandNode* n, std::string& out);

void DescribeList(const CommandNode* n, std::string& out) {
  bool first = true;
  for (; n; n = n->next.get()) {
    if (!first) out += ';';
    first = false;
    Describe(n, out);
  }
}

void Describe(const CommandNode* n, std::string& out) {
  out += OpName(n->op);
  switch (n->op) {
    case kOpValue:
      // Constant 2 prints as v2, and general register 3 as v-253.
      out += std::to_string(n->i1);
      return;
    case kOpJump:
    case kOpCall:
      out += '(' + std::to_string(n->i1) + ',' + std::to_string(n->i2) + ',' + std::to_string(n->i3);
      if (n->op == kOpCall) out += ',' + std::to_string(n->i4);
      out += ')';
      return;
    case kOpGoto:
    case kOpLabel:
      out += '(' + n->s1 + ')';
      return;
    case kOpSet:
      out += '(' + std::to_string(n->i1) + ',';
      if (n->param) Describe(n->param.get(), out);
      out += ')';
      return;
    case kOpIf: {
      // if(cond){then}{else}
      const CommandNode* cond = n->param.get();
      out += '(';
      if (cond) Describe(cond, out);
      out += ')';
      // The then-block is the condition's sibling, and the else statements are the then-block's
      // siblings.
      const CommandNode* block = cond ? cond->next.get() : nullptr;
      out += '{';
      if (block) DescribeList(block->param.get(), out);
      out += '}';
      if (block && block->next) {
        out += "else{";
        DescribeList(block->next.get(), out);
        out += '}';
      }
      return;
    }
    default:
      break;
  }
  if (n->param) {
    out += '(';
    const CommandNode* a = n->param.get();
    Describe(a, out);
    if (a->next) {
      out += ',';
      Describe(a->next.get(), out);
    }
    out += ')';
  }
}

}  // namespace

std::string DescribeTree(const CommandNode* node) {
  std::string out;
  DescribeList(node, out);
  return out;
}
