/*
 * Collects one subpicture unit from packet payloads and then walks its control sequences to
 * replace the colour indices. Begin empties the buffers, Append adds payload until Complete is
 * true, and RewriteColours then works on the gathered bytes. It changes only this copy; the list
 * of pieces tells where each stretch lies in the output. Failures are logged here and returned as
 * the error number.
 */
#include "SubpictureUnit.h"

#include "BackErrors.h"
#include "ButtonInfo.h"
#include "ByteCursor.h"

namespace {

enum SpCommand {
  kForceDisplay = 0, kStartDisplay = 1, kStopDisplay = 2, kSetColour = 3, kSetContrast = 4,
  kSetArea = 5, kSetPixelAddress = 6, kChangeColourContrast = 7, kEndOfCommands = 0xFF
};
const uint32_t kLineListEnd = 0x0FFFFFFF;

int Bad(int substream, const char* what) {
  ReportError(kErrSubpictureUnit, "0x%02X, %s", 0x20 + substream, what);
  return kErrSubpictureUnit;
}

// Maps four 4-bit colour indices, highest nibble first, each back into its own position. The word
// is stored only after all four are resolved, so a failure leaves it unchanged.
int RemapWord(uint8_t* word, ColourRemap& remap, uint32_t* palette) {
  uint32_t v = LoadBe16(word), out = 0;
  for (int shift = 12; shift >= 0; shift -= 4) {
    int index = 0;
    if (int err = ResolveColour(remap, palette, (v >> shift) & 15, &index)) return err;
    out |= (uint32_t)index << shift;
  }
  StoreBe16(word, out);
  return 0;
}

}  // namespace

void SubpictureUnit::Begin() {
  active_ = true;
  bytes_.clear();
  pieces_.clear();
}

int SubpictureUnit::Append(const uint8_t* data, uint32_t length, uint32_t sector,
                           uint32_t packOffset, int substream) {
  if (length == 0) return 0;
  // Recorded before the insert, while bytes_.size() is still the offset at which this piece
  // begins.
  pieces_.push_back(Piece{sector, packOffset, (uint32_t)bytes_.size(), length});
  bytes_.insert(bytes_.end(), data, data + length);
  // The size is known once two bytes are in; nothing may arrive beyond it.
  if (bytes_.size() >= 2 && bytes_.size() > LoadBe16(bytes_.data()))
    return Bad(substream, "more data than the unit's size");
  return 0;
}

bool SubpictureUnit::Complete() const {
  return bytes_.size() >= 2 && bytes_.size() == LoadBe16(bytes_.data());
}

int SubpictureUnit::RewriteColours(int substream, ColourRemap& remap, uint32_t* palette,
                                   uint32_t* lastDate) {
  uint8_t* unit = bytes_.data();
  const uint32_t size = (uint32_t)bytes_.size();
  if (size < 4) return Bad(substream, "unit shorter than its header");
  // The control table's offset follows the size word; below 4 it would point into these two header
  // words.
  uint32_t at = LoadBe16(unit + 2);
  if (at < 4 || at >= size) return Bad(substream, "control table outside the unit");
  *lastDate = 0;
  for (;;) {
    if (at + 4 > size) return Bad(substream, "control sequence outside the unit");
    uint32_t date = LoadBe16(unit + at);
    uint32_t next = LoadBe16(unit + at + 2);
    // The largest date is kept, as nothing here requires the dates to rise along the chain.
    if (date > *lastDate) *lastDate = date;
    uint32_t p = at + 4;
    for (;;) {
      if (p >= size) return Bad(substream, "commands run past the unit");
      uint32_t command = unit[p++];
      if (command == kEndOfCommands) break;
      uint32_t argBytes = 0;
      switch (command) {
        case kForceDisplay: case kStartDisplay: case kStopDisplay: break;
        case kSetColour:
          if (p + 2 > size) return Bad(substream, "colour command cut");
          if (int err = RemapWord(unit + p, remap, palette)) return err;
          argBytes = 2;
          break;
        case kSetContrast: argBytes = 2; break;
        case kSetArea: argBytes = 6; break;
        case kSetPixelAddress: argBytes = 4; break;
        case kChangeColourContrast: {
          if (p + 2 > size) return Bad(substream, "colour change list cut");
          // The length counts its own two bytes, so the list starts at p + 2 and the whole command
          // is skipped with argBytes = length.
          uint32_t length = LoadBe16(unit + p);
          if (length < 2 || p + length > size)
            return Bad(substream, "colour change list outside the unit");
          uint32_t end = p + length, q = p + 2;
          for (;;) {
            if (q + 4 > end) return Bad(substream, "colour change list without end");
            uint32_t line = LoadBe32(unit + q);
            q += 4;
            if (line == kLineListEnd) break;
            // Bits 12 to 15 give the number of 6-byte points that follow: 0x00102020 means 2
            // points, 12 bytes. The colour word is the second of a point's three words; the others
            // stay as they are.
            uint32_t points = (line >> 12) & 15;
            if (q + 6 * points > end) return Bad(substream, "colour change point cut");
            for (uint32_t i = 0; i < points; ++i, q += 6)
              if (int err = RemapWord(unit + q + 2, remap, palette)) return err;
          }
          argBytes = length;
          break;
        }
        // Without a known argument length the next command cannot be found, so the walk has to
        // end.
        default:
          ReportError(kErrSubpictureCommand, "0x%02X", command);
          return kErrSubpictureCommand;
      }
      // Covers the commands whose arguments are skipped unread; p may reach size here, and the
      // next pass then reports the missing end command.
      if (p + argBytes > size) return Bad(substream, "command arguments run past the unit");
      p += argBytes;
    }
    // The last sequence links to itself; any other link must lead forward, so that a
    // chain of links cannot loop.
    if (next == at) break;
    if (next < at) return Bad(substream, "control sequence links backwards");
    if (next >= size) return Bad(substream, "control sequence link outside the unit");
    at = next;
  }
  return 0;
}
