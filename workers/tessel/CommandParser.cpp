/*
 * Turns the text of a command block into a linked tree of CommandNode objects. Scanner cuts the
 * text into tokens on request, and Parser descends through the grammar with one token of
 * lookahead, building nodes as it goes. Lists of statements hang on `next` and operands on
 * `param`. A syntax error is reported where it is found, then thrown as SyntaxError and caught in
 * ParseCommandText, which hands back false and an empty tree. CompileCommandText sits on top and
 * treats a refused text as fatal.
 */
#include "CommandParser.h"

#include <string.h>

#include <vector>

#include "TesselErrors.h"

namespace {

// The keyword block must stay contiguous and in the order of kKeywords: the scanner adds a table
// index to kKwAnd to get the token, and TokenName subtracts it again. A new keyword goes into both
// places at the same position.
enum Tok {
  kTokEnd,
  kTokInvalid,
  kTokNumber,
  kTokGReg,
  kTokSReg,
  kTokIdent,
  // keywords (order of kKeywords below)
  kKwAnd, kKwAngle, kKwAudio, kKwBreak, kKwButton, kKwCall, kKwCell, kKwChapter, kKwCounter,
  kKwElse, kKwEntry, kKwEq, kKwExit, kKwFpc, kKwGe, kKwGoto, kKwGt, kKwIf, kKwJump, kKwLe,
  kKwLt, kKwMenu, kKwNe, kKwNext, kKwNot, kKwOr, kKwPrev, kKwProgram, kKwPtt, kKwRandom,
  kKwRegion, kKwResume, kKwRoot, kKwSubtitle, kKwTail, kKwTitle, kKwTitleset, kKwTop, kKwVmgm,
  kKwXor,
  // operators and punctuation
  kOpSetTok, kOpAddTok, kOpSubTok, kOpMulTok, kOpDivTok, kOpRemTok, kOpBAndTok, kOpBOrTok,
  kOpBXorTok,
  kOpAddSet, kOpSubSet, kOpMulSet, kOpDivSet, kOpRemSet, kOpAndSet, kOpOrSet, kOpXorSet,
  kOpEqTok, kOpNeTok, kOpGeTok, kOpGtTok, kOpLeTok, kOpLtTok,
  kOpLAndTok, kOpLOrTok, kOpNotTok,
  kPSemi, kPColon, kPLBrace, kPRBrace, kPLParen, kPRParen,
  kTokCount
};

const char* const kKeywords[] = {
    "and", "angle", "audio", "break", "button", "call", "cell", "chapter", "counter", "else",
    "entry", "eq", "exit", "fpc", "ge", "goto", "gt", "if", "jump", "le", "lt", "menu", "ne",
    "next", "not", "or", "prev", "program", "ptt", "random", "region", "resume", "root",
    "subtitle", "tail", "title", "titleset", "top", "vmgm", "xor"};
const int kKeywordCount = sizeof(kKeywords) / sizeof(kKeywords[0]);

struct Operator {
  const char* text;
  Tok tok;
};
// Two-character operators first: the scanner takes the longest match.
const Operator kOperators[] = {
    {"+=", kOpAddSet}, {"-=", kOpSubSet}, {"*=", kOpMulSet}, {"/=", kOpDivSet},
    {"%=", kOpRemSet}, {"&=", kOpAndSet}, {"|=", kOpOrSet},  {"^=", kOpXorSet},
    {"==", kOpEqTok},  {"!=", kOpNeTok},  {">=", kOpGeTok},  {"<=", kOpLeTok},
    {"&&", kOpLAndTok}, {"||", kOpLOrTok},
    {"=", kOpSetTok},  {"+", kOpAddTok},  {"-", kOpSubTok},  {"*", kOpMulTok},
    {"/", kOpDivTok},  {"%", kOpRemTok},  {"&", kOpBAndTok}, {"|", kOpBOrTok},
    {"^", kOpBXorTok}, {">", kOpGtTok},   {"<", kOpLtTok},   {"!", kOpNotTok},
    {";", kPSemi},     {":", kPColon},    {"{", kPLBrace},   {"}", kPRBrace},
    {"(", kPLParen},   {")", kPRParen},
};

// Token names in the parser's messages.
std::string TokenName(Tok t) {
  switch (t) {
    case kTokEnd: return "end of file";
    case kTokInvalid: return "invalid token";
    case kTokNumber: return "number";
    case kTokGReg: return "g-register";
    case kTokSReg: return "s-register";
    case kTokIdent: return "identifier";
    default: break;
  }
  // The offset from kKwAnd indexes the keyword table: kKwAudio is two places after kKwAnd and
  // gives "audio".
  if (t >= kKwAnd && t <= kKwXor) return kKeywords[t - kKwAnd];
  // One-character operators are quoted in messages and longer ones are not: a semicolon shows as
  // ';' in quotes, while += shows bare.
  for (const Operator& o : kOperators)
    if (o.tok == t) return strlen(o.text) == 1 ? std::string("'") + o.text + "'" : o.text;
  return "?";
}

// `value` holds a number or the index of a register; `text` keeps the source spelling for error
// messages and label names. The default token is the end of the text.
struct Token {
  Tok tok = kTokEnd;
  int value = 0;
  std::string text;
};

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsHex(char c) { return IsDigit(c) || (c >= 'a' && c <= 'f') || (c >= 'A' && c <= 'F'); }

// Digits to a number that stops growing past any range we check.
long long ReadNumber(const std::string& s, size_t from, size_t to, int base) {
  long long v = 0;
  for (size_t i = from; i < to; ++i) {
    char c = s[i];
    // Setting bit 0x20 folds upper case to lower, so 'F' gives 15. The caller must pass only
    // digits that are valid in `base`.
    int d = IsDigit(c) ? c - '0' : (c | 0x20) - 'a' + 10;
    v = v * base + d;
    // The clamp keeps the next multiplication far from overflow, and the clamped value still
    // exceeds each limit the callers test, so a very long number is refused instead of wrapping
    // round.
    if (v > 0x7FFFFFFFLL) v = 0x7FFFFFFFLL;
  }
  return v;
}

// Keeps a reference to the text, not a copy, so the string must outlive the scanner. `allGprm`
// decides how many g-registers may be named.
class Scanner {
 public:
  Scanner(const std::string& text, bool allGprm) : s_(text), allGprm_(allGprm) {}

  Token Next() {
    while (pos_ < s_.size() && (s_[pos_] == ' ' || s_[pos_] == '\t' || s_[pos_] == '\n')) ++pos_;
    Token t;
    // The position does not move here, so further calls keep returning the end token.
    if (pos_ >= s_.size()) return t;
    size_t start = pos_;
    char c = s_[pos_];
    if (IsLetter(c)) {
      size_t end = pos_ + 1;
      while (end < s_.size() && (IsLetter(s_[end]) || IsDigit(s_[end]))) ++end;
      t.text = s_.substr(start, end - start);
      pos_ = end;
      // The whole word is compared, with case: "ifx" and "IF" are identifiers, not keywords. Since
      // keywords win, none of them can serve as a label name.
      for (int k = 0; k < kKeywordCount; ++k)
        if (t.text == kKeywords[k]) {
          t.tok = (Tok)(kKwAnd + k);
          return t;
        }
      // Only g or s followed by nothing but digits is a register; "g", "g1a" and "G1" remain
      // identifiers.
      if ((c == 'g' || c == 's') && t.text.size() > 1 && AllDigits(t.text, 1)) return Register(t);
      t.tok = kTokIdent;
      return t;
    }
    if (IsDigit(c)) return Number(start);
    if (c == '"' && LanguageCode(start, t)) return t;
    for (const Operator& o : kOperators) {
      size_t n = strlen(o.text);
      // compare() cuts the range at the end of the text, so a final "+" cannot match "+=" and
      // nothing is read past the end.
      if (s_.compare(pos_, n, o.text) == 0) {
        t.tok = o.tok;
        t.text = o.text;
        pos_ += n;
        return t;
      }
    }
    // Any other character (a carriage return included) is a token that no rule takes.
    t.tok = kTokInvalid;
    t.text = s_.substr(pos_, 1);
    // Consuming the character guarantees progress even on input that matches nothing.
    ++pos_;
    return t;
  }

 private:
  static bool AllDigits(const std::string& s, size_t from) {
    for (size_t i = from; i < s.size(); ++i)
      if (!IsDigit(s[i])) return false;
    return true;
  }

  // Accepts g0 to g15 with `allGprm_`, otherwise g0 to g12, and s0 to s23 in both modes. Leading
  // zeros do not matter: g007 is g7.
  Token Register(Token t) {
    long long n = ReadNumber(t.text, 1, t.text.size(), 10);
    if (t.text[0] == 'g') {
      if (allGprm_ && n >= 16) return Refused(t, 109);
      if (!allGprm_ && n >= 13) return Refused(t, 110);
      t.tok = kTokGReg;
    } else {
      if (n > 23) return Refused(t, 111);
      t.tok = kTokSReg;
    }
    t.value = (int)n;
    return t;
  }

  // Takes hexadecimal, kilo or plain decimal, in that order, each limited to 16 bits. A leading
  // zero does not mean octal: 010 is ten.
  Token Number(size_t start) {
    size_t dec = start;
    while (dec < s_.size() && IsDigit(s_[dec])) ++dec;
    // "0x" with a hexadecimal digit is always the longest match when it applies.
    size_t hex = start;
    // Requires a lower-case x and at least one hexadecimal digit. Without the digit, "0x" scans as
    // the number 0 followed by the identifier "x".
    if (s_[start] == '0' && start + 2 < s_.size() && s_[start + 1] == 'x' && IsHex(s_[start + 2])) {
      hex = start + 2;
      while (hex < s_.size() && IsHex(s_[hex])) ++hex;
    }
    // A 'k' directly after the digits multiplies by 1024: 4k is 4096. The largest accepted is 63k,
    // or 64512, because 64k would be 65536 and no longer fit 16 bits.
    bool kilo = dec < s_.size() && s_[dec] == 'k';
    size_t kiloEnd = dec + 1;
    Token t;
    if (hex > start) {
      t.text = s_.substr(start, hex - start);
      pos_ = hex;
      long long v = ReadNumber(s_, start + 2, hex, 16);
      if (v >= 65536) return Refused(t, 106);
      t.tok = kTokNumber;
      t.value = (int)v;
      return t;
    }
    if (kilo) {
      t.text = s_.substr(start, kiloEnd - start);
      pos_ = kiloEnd;
      long long v = ReadNumber(s_, start, dec, 10);
      if (v >= 64) return Refused(t, 108);
      t.tok = kTokNumber;
      t.value = (int)(v * 1024);
      return t;
    }
    t.text = s_.substr(start, dec - start);
    pos_ = dec;
    long long v = ReadNumber(s_, start, dec, 10);
    if (v >= 65536) return Refused(t, 107);
    t.tok = kTokNumber;
    t.value = (int)v;
    return t;
  }

  // Packs two lower-case letters in double quotes into one number, first letter in the high byte:
  // "en" is 101 * 256 + 110 = 25966. On false nothing is consumed, and the quote then ends up as
  // an invalid token.
  bool LanguageCode(size_t start, Token& t) {
    if (start + 3 >= s_.size()) return false;
    char a = s_[start + 1], b = s_[start + 2];
    if (a < 'a' || a > 'z' || b < 'a' || b > 'z' || s_[start + 3] != '"') return false;
    t.tok = kTokNumber;
    t.value = a * 256 + b;
    t.text = s_.substr(start, 4);
    pos_ = start + 4;
    return true;
  }

  // An out-of-range number or register is reported and becomes the invalid token.
  static Token Refused(Token t, int code) {
    // The report comes at scan time, while the token is only lookahead. No grammar rule accepts
    // the invalid token, so parsing stops as well.
    ReportError(code, "%s", t.text.c_str());
    t.tok = kTokInvalid;
    return t;
  }

  const std::string& s_;
  size_t pos_ = 0;
  bool allGprm_;
};

// Carries no data: whoever throws it must have reported the error first, since the handler only
// discards the tree.
struct SyntaxError {};

// Nesting that the parser's stack would not hold (it grows to 10000 entries).
const int kMaxNesting = 1000;

// Recursive descent over `cur_`, the token not yet consumed. The constructor loads the first one,
// so each rule starts with its first token already in `cur_`.
class Parser {
 public:
  Parser(const std::string& text, bool allGprm) : scanner_(text, allGprm) { Advance(); }

  CommandTree ParseText() {
    CommandTree head;
    CommandNode* tail = nullptr;
    // At least one statement is required, so an empty text is a syntax error at the end of file.
    do {
      Append(head, tail, Statement());
    } while (cur_.tok != kTokEnd);
    return head;
  }

 private:
  // ---- tokens -------------------------------------------------------------------------
  void Advance() { cur_ = scanner_.Next(); }
  bool Is(Tok t) const { return cur_.tok == t; }
  bool Accept(Tok t) {
    if (!Is(t)) return false;
    Advance();
    return true;
  }
  void Expect(Tok t) {
    if (!Accept(t)) Fail({t});
  }
  int ExpectNumber() {
    if (!Is(kTokNumber)) Fail({kTokNumber});
    // The value has to be saved before Advance() overwrites the current token.
    int v = cur_.value;
    Advance();
    return v;
  }

  // "syntax error, unexpected X[, expecting A[ or B]...]" (the expected tokens are listed
  // when there are at most four), reported as error 93 with the current token's text.
  [[noreturn]] void Fail(std::vector<Tok> expected) {
    std::string message = "syntax error, unexpected " + TokenName(cur_.tok);
    if (!expected.empty() && expected.size() <= 4) {
      for (size_t i = 0; i < expected.size(); ++i)
        message += (i == 0 ? ", expecting " : " or ") + TokenName(expected[i]);
    }
    ReportError(93, "%s.%s", message.c_str(), cur_.text.c_str());
    throw SyntaxError();
  }
  // Used where many tokens would be possible; the message then names only the unexpected one.
  [[noreturn]] void FailMany() { Fail({}); }

  // A number that does not fit the field of the tree or instruction it goes to.
  int Ranged(int value, int low, int high, const char* what) {
    // Both bounds are inclusive. The number has already been consumed by now, so the message gets
    // the value itself, not the current token.
    if (value < low || value > high) {
      ReportError(kErrCommandNumber, "%s.%d", what, value);
      throw SyntaxError();
    }
    return value;
  }

  // Scope guard that counts live recursion levels. Statement, Primary and CondNot each hold one,
  // and every recursive cycle of the grammar passes through at least one of them; a new recursive
  // rule needs its own guard if it bypasses these. Statements side by side do not add up, but each
  // "else if" nests one level deeper.
  struct Depth {
    explicit Depth(Parser& p) : p_(p) {
      if (++p_.depth_ > kMaxNesting) {
        ReportError(93, "%s.%s", "memory exhausted", p_.cur_.text.c_str());
        throw SyntaxError();
      }
    }
    ~Depth() { --p_.depth_; }
    Parser& p_;
  };

  static void Append(CommandTree& head, CommandNode*& tail, CommandTree chain) {
    if (!chain) return;
    // A chain may have several nodes, because a braced block returns its whole list. `last` does
    // not own anything and stays valid, as the moves below transfer ownership without relocating
    // nodes.
    CommandNode* last = chain.get();
    while (last->next) last = last->next.get();
    if (tail)
      tail->next = std::move(chain);
    else
      head = std::move(chain);
    tail = last;
  }

  static CommandTree Node(int op, int i1 = 0) { return std::make_unique<CommandNode>(op, i1); }
  // The operands form a list: the left one is `param` and the right one is its `next`. The left
  // operand must therefore be a single node, because any list already on its `next` would be
  // replaced.
  static CommandTree Binary(int op, CommandTree left, CommandTree right) {
    CommandTree n = Node(op);
    left->next = std::move(right);
    n->param = std::move(left);
    return n;
  }

  // ---- statements ---------------------------------------------------------------------
  CommandTree Statement() {
    Depth depth(*this);
    switch (cur_.tok) {
      case kKwJump: return JumpOrCall(kOpJump);
      case kKwCall: return JumpOrCall(kOpCall);
      case kKwExit: return Simple(kOpExit);
      case kKwResume: return Simple(kOpResume);
      case kKwBreak: return Simple(kOpBreak);
      case kKwGoto: {
        Advance();
        if (!Is(kTokIdent)) Fail({kTokIdent});
        CommandTree n = Node(kOpGoto);
        n->s1 = cur_.text;
        Advance();
        Expect(kPSemi);
        return n;
      }
      // A label is a complete statement without a semicolon. As the body of an `if` it is the
      // entire body, and the statement after it runs outside the `if` unless braces enclose both.
      case kTokIdent: {
        CommandTree n = Node(kOpLabel);
        n->s1 = cur_.text;
        Advance();
        Expect(kPColon);
        return n;
      }
      case kPLBrace: {
        Advance();
        CommandTree head;
        CommandNode* tail = nullptr;
        // A block needs at least one statement, so {} is refused. A missing closing brace ends in
        // Statement() failing at the end of the text. The braces leave no node: the inner list is
        // spliced into the surrounding one.
        do {
          Append(head, tail, Statement());
        } while (!Accept(kPRBrace));
        return head;
      }
      case kKwIf: return If();
      case kKwCounter:
      case kTokGReg:
      case kTokSReg:
      case kKwAudio:
      case kKwSubtitle:
      case kKwAngle:
      case kKwButton:
      case kKwRegion: return Set();
      default: FailMany();
    }
  }

  CommandTree Simple(int op) {
    Advance();
    Expect(kPSemi);
    return Node(op);
  }

  // Fills i1 with the domain, i2 with the target, i3 with the chapter, cell or program and i4 with
  // the resume cell. Each part is optional to the grammar, so even `jump chapter 2;` parses.
  CommandTree JumpOrCall(int op) {
    Advance();
    CommandTree n = Node(op);
    if (op == kOpJump && (Is(kKwCell) || Is(kKwProgram))) {
      // Cells and programs share i3 with chapters and are told apart by their base. The base and
      // name are picked before Advance() drops the keyword.
      int base = Is(kKwCell) ? kChapterCellBase : kChapterProgramBase;
      const char* what = Is(kKwCell) ? "cell" : "program";
      Advance();
      n->i3 = base + Ranged(ExpectNumber(), 1, 255, what);
      Expect(kPSemi);
      return n;
    }
    if (Accept(kKwTitleset)) {
      // Stored one higher than written: titleset 1 becomes 2 and titleset 99 becomes 100.
      n->i1 = Ranged(ExpectNumber(), 1, 99, "titleset") + 1;
    } else if (Accept(kKwVmgm)) {
      n->i1 = kDomainVmgmCode;
    }
    if (Accept(kKwMenu)) {
      if (Is(kTokNumber)) {
        n->i2 = Ranged(ExpectNumber(), 1, kTargetMenuMax, "menu");
      } else if (Accept(kKwEntry)) {
        // The order gives the entry number, counted from 2: root at index 1 is entry 3 and ptt at
        // index 5 is entry 7. Reordering the table would change the menus that are addressed.
        static const Tok entries[] = {kKwTitle, kKwRoot, kKwSubtitle, kKwAudio, kKwAngle, kKwPtt};
        int found = -1;
        for (int k = 0; k < 6; ++k)
          if (Is(entries[k])) found = k;
        if (found < 0) FailMany();
        Advance();
        n->i2 = kTargetEntryBase + 2 + found;  // title is entry number 2
      } else {
        n->i2 = kTargetMenu;
      }
    } else if (Accept(kKwFpc)) {
      n->i2 = kTargetFpc;
    } else if (Accept(kKwTitle)) {
      n->i2 = kTargetTitleBase + Ranged(ExpectNumber(), 1, 99, "title");
    }
    if (Accept(kKwChapter)) n->i3 = Ranged(ExpectNumber(), 1, 255, "chapter");
    if (op == kOpCall && Accept(kKwResume)) n->i4 = Ranged(ExpectNumber(), 1, 255, "resume");
    if (!Is(kPSemi)) {
      // What may follow depends on how far the command got: after a resume number only the
      // semicolon, after a chapter also `resume` for a call. An empty list leaves the expectations
      // out of the message.
      if (op == kOpCall)
        Fail(n->i4 ? std::vector<Tok>{kPSemi} : n->i3 ? std::vector<Tok>{kKwResume, kPSemi}
                                                        : std::vector<Tok>{});
      Fail(n->i3 ? std::vector<Tok>{kPSemi} : n->i2 ? std::vector<Tok>{kKwChapter, kPSemi}
                                                    : std::vector<Tok>{});
    }
    Advance();
    return n;
  }

  // Register as a set target: gN, sN and the named system registers.
  int TargetRegister() {
    int r;
    switch (cur_.tok) {
      case kTokGReg: r = cur_.value; break;
      case kTokSReg: r = kRegSystemBase + cur_.value; break;
      case kKwAudio: r = kRegAudio; break;
      case kKwSubtitle: r = kRegSubtitle; break;
      case kKwAngle: r = kRegAngle; break;
      case kKwButton: r = kRegButton; break;
      case kKwRegion: r = kRegRegion; break;
      default: FailMany();
    }
    Advance();
    return r;
  }

  CommandTree Set() {
    if (Accept(kKwCounter)) {
      if (!Is(kTokGReg)) Fail({kTokGReg});
      int r = kRegCounterBase + cur_.value;
      Advance();
      // A counter accepts only plain assignment; `counter g1 += 2;` is a syntax error.
      Expect(kOpSetTok);
      CommandTree n = Node(kOpSet, r);
      n->param = Expression(true);
      Expect(kPSemi);
      return n;
    }
    int r = TargetRegister();
    // Zero stands for plain assignment and any other value for the operator of a compound one.
    int op;
    switch (cur_.tok) {
      case kOpSetTok: op = 0; break;
      case kOpAddSet: op = kOpAdd; break;
      case kOpSubSet: op = kOpSub; break;
      case kOpMulSet: op = kOpMul; break;
      case kOpDivSet: op = kOpDiv; break;
      case kOpRemSet: op = kOpRem; break;
      case kOpAndSet: op = kOpAnd; break;
      case kOpOrSet: op = kOpOr; break;
      case kOpXorSet: op = kOpXor; break;
      default: FailMany();
    }
    Advance();
    CommandTree e = Expression(true);
    if (!Is(kPSemi)) FailMany();
    Advance();
    CommandTree n = Node(kOpSet, r);
    // A compound assignment is expanded: `g1 -= 2 + 3` becomes g1 = g1 - (2 + 3), with the right
    // side kept as one operand. A kOpValue node holds either a number or a register, hence the
    // conversion by OperandOfRegister.
    n->param = op ? Binary(op, Node(kOpValue, OperandOfRegister(r)), std::move(e)) : std::move(e);
    return n;
  }

  // Builds two nested kOpIf nodes. The outer one has the condition as `param`, followed by the
  // inner one as its `next`; the inner one holds the true branch in `param` and the else branch in
  // `next`. Both branches may be lists.
  CommandTree If() {
    Advance();
    Expect(kPLParen);
    CommandTree cond = Condition();
    Expect(kPRParen);
    CommandTree block = Node(kOpIf);
    block->param = Statement();
    // The innermost `if` sees the `else` first, so a dangling `else` belongs to the nearest `if`.
    if (Accept(kKwElse)) block->next = Statement();
    cond->next = std::move(block);
    CommandTree n = Node(kOpIf);
    n->param = std::move(cond);
    return n;
  }

  // ---- expressions --------------------------------------------------------------------
  // Binary operator of an expression and its precedence (1 lowest); 0 when not one.
  // With `words` false the words "and" and "or" end the expression (they join conditions).
  int BinaryOp(bool words, int& prec) const {
    switch (cur_.tok) {
      case kOpBOrTok: prec = 1; return kOpOr;
      // In `g0 == 1 or g1 == 2` the right side of the first comparison is read with `words` false,
      // so `or` ends it and CondOr takes over. The symbols | and & stay arithmetic in both modes.
      case kKwOr: prec = 1; return words ? kOpOr : 0;
      case kKwXor:
      case kOpBXorTok: prec = 1; return kOpXor;
      case kOpBAndTok: prec = 2; return kOpAnd;
      case kKwAnd: prec = 2; return words ? kOpAnd : 0;
      case kOpAddTok: prec = 3; return kOpAdd;
      case kOpSubTok: prec = 3; return kOpSub;
      case kOpMulTok: prec = 4; return kOpMul;
      case kOpDivTok: prec = 4; return kOpDiv;
      case kOpRemTok: prec = 4; return kOpRem;
      default: return 0;
    }
  }

  CommandTree Expression(bool words) { return Climb(Primary(), 1, words); }

  // Precedence climbing: extends `left` with operators of at least `minPrec`. In 1 + 2 * 3 the *
  // binds tighter than the +, so the inner loop first builds 2 * 3 as the right operand. In 8 - 2
  // - 1 the second minus is not tighter, so the outer loop gives (8 - 2) - 1.
  CommandTree Climb(CommandTree left, int minPrec, bool words) {
    int prec = 0;
    int op;
    while ((op = BinaryOp(words, prec)) != 0 && prec >= minPrec) {
      Advance();
      CommandTree right = Primary();
      int nextPrec = 0;
      while (BinaryOp(words, nextPrec) != 0 && nextPrec > prec) right = Climb(std::move(right), prec + 1, words);
      left = Binary(op, std::move(left), std::move(right));
    }
    return left;
  }

  // There is no unary minus, so `g0 = -1;` is a syntax error.
  CommandTree Primary() {
    Depth depth(*this);
    switch (cur_.tok) {
      case kPLParen: {
        Advance();
        // Parentheses switch the words back on: in `g0 == (1 or 2)` the `or` is the bitwise
        // operator.
        CommandTree e = Expression(true);
        Expect(kPRParen);
        return e;
      }
      case kTokNumber: {
        CommandTree n = Node(kOpValue, cur_.value);
        Advance();
        return n;
      }
      case kKwRandom: {
        Advance();
        Expect(kPLParen);
        CommandTree n = Node(kOpRandom);
        n->param = Expression(true);
        Expect(kPRParen);
        return n;
      }
      case kTokGReg:
      case kTokSReg:
      case kKwAudio:
      case kKwSubtitle:
      case kKwAngle:
      case kKwButton:
      case kKwRegion: return Node(kOpValue, OperandOfRegister(TargetRegister()));
      default: FailMany();
    }
  }

  // ---- conditions ---------------------------------------------------------------------
  // A parenthesis inside a condition may open a condition or an expression; the parts
  // below carry either, and an expression must meet a comparison before it ends.
  struct Part {
    bool isCondition;
    CommandTree node;
  };

  CommandTree Condition() { return CondOr(false).node; }

  Part CondOr(bool allowExpression) {
    Part left = CondAnd(allowExpression);
    // A bare expression comes back only when the next token is the closing parenthesis, so it goes
    // straight up to CondPrimary, which opened it. Later operands are parsed with false and must
    // be conditions.
    if (!left.isCondition) return left;
    while (Is(kOpLOrTok) || Is(kKwOr)) {
      Advance();
      left.node = Binary(kOpLogOr, std::move(left.node), CondAnd(false).node);
    }
    return left;
  }

  Part CondAnd(bool allowExpression) {
    Part left = CondNot(allowExpression);
    if (!left.isCondition) return left;
    while (Is(kOpLAndTok) || Is(kKwAnd)) {
      Advance();
      left.node = Binary(kOpLogAnd, std::move(left.node), CondNot(false).node);
    }
    return left;
  }

  // The negation covers the whole comparison that follows: `!g0 == 1` means !(g0 == 1), unlike in
  // C.
  Part CondNot(bool allowExpression) {
    Depth depth(*this);
    if (Is(kOpNotTok) || Is(kKwNot)) {
      Advance();
      CommandTree n = Node(kOpNot);
      n->param = CondNot(false).node;
      return {true, std::move(n)};
    }
    return CondPrimary(allowExpression);
  }

  // Decides what a parenthesis held only after reading it. For `(g0 + 1) * 2 == 4` the inner call
  // stops at the closing parenthesis with the expression g0 + 1, and Climb continues from there
  // with * 2 before the comparison is read. For `(g0 == 1)` the inner part is already a condition
  // and is returned as it is.
  Part CondPrimary(bool allowExpression) {
    CommandTree left;
    if (Is(kPLParen)) {
      Advance();
      Part inner = CondOr(true);
      Expect(kPRParen);
      if (inner.isCondition) return inner;
      left = Climb(std::move(inner.node), 1, true);
    } else {
      left = Expression(true);
    }
    // Only a caller that opened a parenthesis allows this; at the top level `if (g0)` is refused
    // for want of a comparison.
    if (allowExpression && Is(kPRParen)) return {false, std::move(left)};
    int cmp = Comparison();
    if (!cmp) FailMany();
    Advance();
    CommandTree right = Expression(false);
    return {true, Binary(cmp, std::move(left), std::move(right))};
  }

  // Symbols and words give the same operation, and 0 means no comparison. A single = is not one,
  // so `if (g0 = 1)` is a syntax error.
  int Comparison() const {
    switch (cur_.tok) {
      case kOpEqTok: case kKwEq: return kOpEq;
      case kOpNeTok: case kKwNe: return kOpNe;
      case kOpGeTok: case kKwGe: return kOpGe;
      case kOpGtTok: case kKwGt: return kOpGt;
      case kOpLeTok: case kKwLe: return kOpLe;
      case kOpLtTok: case kKwLt: return kOpLt;
      default: return 0;
    }
  }

  Scanner scanner_;
  Token cur_;
  int depth_ = 0;
};

}  // namespace

// On false the tree is empty and the error has been reported. Only SyntaxError is caught; other
// exceptions, such as a failed allocation, pass through to the caller.
bool ParseCommandText(const std::string& text, bool allGprm, CommandTree& tree) {
  tree.reset();
  try {
    Parser parser(text, allGprm);
    tree = parser.ParseText();
    return true;
  } catch (const SyntaxError&) {
    tree.reset();
    return false;
  }
}

CommandTree CompileCommandText(const std::string* text, bool allGprm) {
  // A null pointer means no commands and yields a kOpNop tree. An empty string is different: it
  // goes to the parser, which refuses it.
  if (!text) return std::make_unique<CommandNode>(kOpNop);
  CommandTree tree;
  // The parser has already reported the detail; this adds the full command text.
  if (!ParseCommandText(*text, allGprm, tree)) ReportFatal(94, "%s", text->c_str());
  if (!tree) ReportFatal(95, "%s", text->c_str());
  return tree;
}
