// Reading the button-information pack that a menu stream carries ahead of its highlight
// subpicture: palette, colour groups and buttons with rectangles and neighbours. Every
// field is read through a checked cursor bounded by the pack's 2028-byte payload.
#pragma once

#include <stdint.h>

#include "AuthorModel.h"
#include "PsTiming.h"

// Maps a subpicture's colour indices to the chain's palette: a slot holds a palette index
// (0-15) or kPending plus a YCrCb colour not yet placed.
struct ColourRemap {
  static const uint32_t kPending = 0x01000000;
  uint32_t slot[16];
  void Reset() {
    for (uint32_t i = 0; i < 16; ++i) slot[i] = i;
  }
};

// True for a pack that holds a button-information record (padding packet with the tag).
bool IsButtonInfoPack(const uint8_t* pack);

// Takes the record into the source vob: palette colours become pending colours of the
// substream's remap (one of `remaps`, 32), colour groups are copied with their colours
// remapped onto `palette` (16 entries), buttons are matched by name to the owning chain's
// buttons. Returns 0 or the error number it logged.
int TakeButtonInfo(const uint8_t* pack, SourceVob& vob, ColourRemap* remaps, uint32_t* palette);

// Replaces a colour index through the remap, placing a pending colour into the palette
// (an equal colour is reused, else the first free entry). Returns 0 or 118 when the
// palette is full.
int ResolveColour(ColourRemap& remap, uint32_t* palette, int index, int* paletteIndex);
