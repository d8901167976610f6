// The peephole rules over compiled instructions: what the compiler's straightforward code
// leaves for them (a goto to the next line, a compare that a link can carry, a nop), and
// the renumbering of gotos when an instruction goes.
#include "CommandCompiler.h"

#include "TesselErrors.h"

namespace {

// Bits 4 to 6 of byte 1 hold the compare; bit 7 is left out because it marks an immediate operand,
// not a compare.
bool HasCompare(const Instruction& i) { return (i[1] & 0x70) != 0; }
bool IsNop(const Instruction& i) {
  for (uint8_t b : i)
    if (b) return false;
  return true;
}
int LinkSubCommand(const Instruction& i) { return i[7] & 0x1F; }

// A link that can absorb a preceding set: command 4 to 7, or 1 with a sub-command.
bool IsPlainLink(const Instruction& i, bool allowPgcn) {
  // The high nibble must be zero, so a link that already has a compare or the immediate bit is
  // refused.
  if (i[0] != 0x20 || (i[1] & 0xF0) != 0) return false;
  int cmd = i[1] & 0x0F;
  return (cmd == 5 || cmd == 6 || cmd == 7 || (allowPgcn && cmd == 4) || (cmd == 1 && LinkSubCommand(i) != 0));
}

// An unconditional transfer after which the next instruction cannot be reached.
bool EndsFlow(const Instruction& i) {
  // Sets (0x40 and up) never count here, even when they carry a link.
  if (i[0] > 0x3F || HasCompare(i)) return false;
  int cmd = i[1] & 0x0F;
  if (cmd == 0) return false;
  if (i[0] >= 0x20 && i[0] < 0x30 && cmd == 1 && LinkSubCommand(i) == 0) return false;  // no link
  return true;
}

// Rewrites the instructions from from_ onwards, while line numbers and goto scans cover the list
// from start_, so gotos in the earlier part stay correct too.
class Peephole {
 public:
  Peephole(InstructionList& list, size_t listStart, size_t from) : l_(list), start_(listStart), from_(from) {}

  // After each change the search restarts at rule 1 and from_, since a removal can open the way
  // for an earlier rule. It ends because every rule that applies removes one instruction.
  void Run() {
    bool changed = true;
    while (changed) {
      changed = false;
      for (int rule = 1; rule <= 6 && !changed; ++rule)
        for (size_t i = from_; i < l_.size() && !changed; ++i) changed = Apply(rule, i);
    }
  }

 private:
  int LineOf(size_t index) const { return (int)(index - start_ + 1); }
  bool Targeted(size_t index) const {
    int line = LineOf(index);
    for (size_t i = start_; i < l_.size(); ++i)
      if (IsGoto(l_[i]) && l_[i][7] == line) return true;
    return false;
  }
  void Remove(size_t index) {
    int line = LineOf(index);
    l_.erase(l_.begin() + index);
    for (size_t i = start_; i < l_.size(); ++i)
      if (IsGoto(l_[i]) && l_[i][7] > line) --l_[i][7];
  }

  // Gives `target` the compare of conditional goto `g` (inverted); false when the
  // instruction cannot take it.
  static bool TakeCompare(Instruction& target, const Instruction& g) {
    if (g[0] > 0x1F) ReportFatal(90, "%02X", g[0]);
    bool immediate = (g[1] & 0x80) != 0;
    // The goto skipped the target when the compare held, so the target must run on the opposite
    // compare.
    uint8_t cmp = (uint8_t)(InvertCompare((g[1] >> 4) & 7) << 4);
    uint8_t b0 = target[0];
    if (HasCompare(target) || (target[1] & 0x80)) return false;
    if (b0 <= 0x2F) {
      if (target[3] || target[4] || target[5]) return false;
      target[1] |= (uint8_t)((immediate ? 0x80 : 0) | cmp);
      target[3] = g[3], target[4] = g[4], target[5] = g[5];
      return true;
    }
    // This group has room for two register bytes but no 16-bit constant, so an immediate compare
    // is refused.
    if (b0 <= 0x5F) {
      if (immediate || target[6] || target[7]) return false;
      if (b0 >= 0x40 && (target[1] & 0x0F)) return false;  // a set that already links
      target[1] |= cmp;
      target[6] = g[3], target[7] = g[5];
      return true;
    }
    if (b0 <= 0x7F) {
      // A link merged by rule 6 occupies bytes 6 and 7, which the compare needs here.
      if ((target[1] & 0x0F) || target[2] || target[6] || target[7]) return false;
      target[1] |= (uint8_t)((immediate ? 0x80 : 0) | cmp);
      target[2] = g[3], target[6] = g[4], target[7] = g[5];
      return true;
    }
    ReportFatal(91, "%02X", b0);
  }

  // Returns true once the list has changed. Remove shifts the elements, so the references a, b and
  // link must not be used after it.
  bool Apply(int rule, size_t i) {
    Instruction& a = l_[i];
    bool hasNext = i + 1 < l_.size();
    switch (rule) {
      case 1: {
        if (!hasNext || !IsGoto(a) || !HasCompare(a) || a[7] != LineOf(i) + 2) return false;
        Instruction next = l_[i + 1];
        if (IsNop(next) || Targeted(i + 1) || !TakeCompare(next, a)) return false;
        l_[i + 1] = next;
        Remove(i);
        return true;
      }
      case 2:
        // A targeted nop at the end stays, because its goto would otherwise point past the list.
        if (!IsNop(a) || (i + 1 == l_.size() && Targeted(i))) return false;
        Remove(i);
        return true;
      case 3:
        if (!hasNext || !EndsFlow(a) || Targeted(i + 1)) return false;
        Remove(i + 1);
        return true;
      case 4: {
        if (!hasNext) return false;
        const Instruction& b = l_[i + 1];
        // Two sets of the same kind merge into the first. Nonzero bytes of the second overwrite,
        // as the later set wins.
        if ((a[0] != 0x41 && a[0] != 0x51) || HasCompare(a) || a[0] != b[0] || a[1] != b[1] || Targeted(i + 1))
          return false;
        for (int k = 3; k <= 5; ++k)
          if (b[k]) a[k] = b[k];
        Remove(i + 1);
        return true;
      }
      case 5: {
        if (!hasNext) return false;
        Instruction& link = l_[i + 1];
        if (a[0] != 0x56 || a[1] || a[2] || a[3] || a[6] || a[7] || !IsPlainLink(link, false) || Targeted(i + 1))
          return false;
        // A value already in the link takes precedence over the one from the set, which ran
        // earlier.
        if (link[6] == 0) link[6] = a[4];
        Remove(i);
        return true;
      }
      case 6: {
        if (!hasNext) return false;
        const Instruction& link = l_[i + 1];
        // The link's command moves into the set's low nibble. A goto aimed at the link would lose
        // its destination, hence the Targeted check.
        if (a[0] < 0x40 || a[0] > 0x7F || a[1] || a[6] || a[7] || !IsPlainLink(link, true) || Targeted(i + 1))
          return false;
        a[1] = link[1] & 0x0F;
        a[6] = link[6];
        a[7] = link[7];
        Remove(i + 1);
        return true;
      }
    }
    return false;
  }

  InstructionList& l_;
  size_t start_, from_;
};

}  // namespace

void RunPeephole(InstructionList& list, size_t listStart, size_t from) { Peephole(list, listStart, from).Run(); }
