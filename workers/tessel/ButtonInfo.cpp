/*
 * Recognises a button-information pack and moves its contents into the model. TakeButtonInfo walks
 * the record's entries in stream order: a palette entry fills the substream's remap with pending
 * colours, a group entry sends its colours through ResolveColour, which gives them places in the
 * shared palette, and a button entry stores rectangles and neighbour names in the owning chain's
 * buttons. The remaps and the palette belong to the caller and carry over from one pack to the
 * next.
 */
#include "ButtonInfo.h"

#include <string.h>

#include "BackErrors.h"
#include "ByteCursor.h"

namespace {

const char kTag[12] = {'o', 'r', 'v', 'e', 'l', 'a', 'n', 't', 'r', 'i', 'x', 0};
const size_t kPayloadStart = 20;  // after the padding packet's header
const size_t kMaxName = 255;

enum EntryType { kEntryPalette = 1, kEntryGroups = 2, kEntryButtons = 3, kEntryEnd = 0xFF };

int Malformed(const char* what) {
  ReportError(kErrButtonRecord, "%s", what);
  return kErrButtonRecord;
}

// Remaps the four colour nibbles of one 16-bit colour word (slot 3 in the top nibble).
int RemapColourWord(uint8_t* word, ColourRemap& remap, uint32_t* palette) {
  uint32_t v = LoadBe16(word);
  uint32_t out = 0;
  // The nibbles are resolved from the top down, which also sets the order in which new colours
  // take free palette entries. The word is stored only after all four succeed; palette entries
  // placed before a failure stay.
  for (int shift = 12; shift >= 0; shift -= 4) {
    int index = 0;
    if (int err = ResolveColour(remap, palette, (v >> shift) & 15, &index)) return err;
    out |= (uint32_t)index << shift;
  }
  StoreBe16(word, out);
  return 0;
}

ButtonSpec* FindButton(SourceVob& vob, const std::string& name) {
  // A vob without an owning chain has no buttons to match, so the caller reports the name as
  // unknown.
  if (!vob.owner) return nullptr;
  for (ButtonSpec& b : vob.owner->buttons)
    if (b.name == name) return &b;
  return nullptr;
}

}  // namespace

bool IsButtonInfoPack(const uint8_t* pack) {
  return pack[14] == 0 && pack[15] == 0 && pack[16] == 1 && pack[17] == 0xBE &&
         memcmp(pack + kPayloadStart, kTag, sizeof kTag) == 0;
}

int ResolveColour(ColourRemap& remap, uint32_t* palette, int index, int* paletteIndex) {
  uint32_t& slot = remap.slot[index & 15];
  // A value below 16 is already a palette index. Pending colours carry kPending on top of their 24
  // bits, so colour 0x000005 is held as 0x01000005 and cannot be mistaken for index 5.
  if (slot < 16) {
    *paletteIndex = (int)slot;
    return 0;
  }
  uint32_t colour = slot - ColourRemap::kPending;
  int freeEntry = -1;
  for (int i = 0; i < 16; ++i) {
    if (palette[i] == colour) {
      slot = (uint32_t)i;
      *paletteIndex = i;
      return 0;
    }
    // Only the first free entry is remembered and the scan goes on, because an equal colour
    // further along must win over a new entry.
    if (palette[i] == kPaletteFreeEntry && freeEntry < 0) freeEntry = i;
  }
  if (freeEntry < 0) {
    ReportError(kErrPaletteFull, "%s", "no free palette entry");
    return kErrPaletteFull;
  }
  palette[freeEntry] = colour;
  slot = (uint32_t)freeEntry;
  *paletteIndex = freeEntry;
  return 0;
}

int TakeButtonInfo(const uint8_t* pack, SourceVob& vob, ColourRemap* remaps, uint32_t* palette) {
  // The record is the padding packet's payload; its own length field bounds it as well.
  size_t length = LoadBe16(pack + 18);
  if (length > kPackSize - kPayloadStart) length = kPackSize - kPayloadStart;
  ByteReader in(pack + kPayloadStart, length);
  in.Skip(sizeof kTag);
  uint32_t version = in.U8();
  uint32_t kind = in.U8();
  // The mask keeps the number within 0 to 31, the range of the caller's remaps.
  uint32_t substream = in.U8() & 0x1F;
  in.Skip(8);  // start and end times: the subpicture packets carry their own
  if (!in.ok()) return Malformed("header");
  if (version != 1) {
    ReportError(kErrButtonInfoVersion, "%u", version);
    return kErrButtonInfoVersion;
  }
  if (kind != 1) {
    ReportError(kErrButtonInfoKind, "%u", kind);
    return kErrButtonInfoKind;
  }
  ColourRemap& remap = remaps[substream];

  // Entry order matters: colour groups are resolved through the remap as it stands, so their
  // palette entry has to come first. The end entry has no count byte, which is why it is tested
  // before the count is read.
  for (;;) {
    uint32_t type = in.U8();
    if (!in.ok()) return Malformed("no end of entries");
    if (type == kEntryEnd) break;
    uint32_t count = in.U8();
    if (!in.ok()) return Malformed("entry count");
    switch (type) {
      case kEntryPalette: {
        if (count > 16) {
          ReportError(kErrPaletteFull, "%u colours", count);
          return kErrPaletteFull;
        }
        // Slots beyond `count` keep their own number and so name palette entries directly. A
        // colour of Y 16, Cr 128, Cb 128 is stored as 0x01108080.
        remap.Reset();
        for (uint32_t i = 0; i < count; ++i) {
          uint32_t y = in.U8(), cr = in.U8(), cb = in.U8();
          remap.slot[i] = ColourRemap::kPending + (y << 16 | cr << 8 | cb);
        }
        if (!in.ok()) return Malformed("palette");
        break;
      }
      case kEntryGroups: {
        if (count > 3) return Malformed("more than three colour groups");
        uint8_t groups[24];
        if (!in.Bytes(groups, 8 * count)) return Malformed("colour groups");
        // Each group is two 4-byte halves, and only the first two bytes of each half are colours;
        // the rest passes through unchanged. The work is done on a local copy, so the vob's groups
        // change only when the whole entry resolves.
        for (uint32_t g = 0; g < count; ++g) {
          if (int err = RemapColourWord(groups + 8 * g, remap, palette)) return err;
          if (int err = RemapColourWord(groups + 8 * g + 4, remap, palette)) return err;
        }
        memcpy(vob.colourGroups, groups, 8 * count);
        break;
      }
      case kEntryButtons: {
        for (uint32_t i = 0; i < count; ++i) {
          ButtonNav data;
          data.substream = (int)substream;
          std::string name = in.CString(kMaxName);
          in.Skip(2);
          data.autoAction = in.U8() != 0;
          // An auto-action button has no rectangle or neighbours in the record, so nothing more
          // may be read for it or the next button would be misread.
          if (!data.autoAction) {
            data.colourGroup = (int)in.U8();
            data.x0 = (int)in.U16();
            data.y0 = (int)in.U16();
            data.x1 = (int)in.U16();
            data.y1 = (int)in.U16();
            data.up = in.CString(kMaxName);
            data.down = in.CString(kMaxName);
            data.left = in.CString(kMaxName);
            data.right = in.CString(kMaxName);
          }
          if (!in.ok()) return Malformed("button");
          if (!data.autoAction && (data.colourGroup < 1 || data.colourGroup > 3 ||
                                   data.x1 <= data.x0 || data.y1 <= data.y0))
            return Malformed("button rectangle or colour group");
          ButtonSpec* button = FindButton(vob, name);
          if (!button) {
            ReportError(kErrUnknownButton, "%s", name.c_str());
            return kErrUnknownButton;
          }
          bool replaced = false;
          // A button has one entry per substream. A repeated record overwrites it, while a fourth
          // different substream is reported and dropped without ending the run.
          for (ButtonNav& old : button->nav)
            if (old.substream == data.substream) {
              old = data;
              replaced = true;
            }
          if (replaced) continue;
          if (button->nav.size() >= 3) {
            ReportError(kWarnButtonSubstreams, "%s", name.c_str());
            continue;
          }
          button->nav.push_back(data);
        }
        break;
      }
      default:
        ReportError(kErrButtonEntryType, "%u", type);
        return kErrButtonEntryType;
    }
  }
  return 0;
}
