// Reassembly of one subpicture substream's units from its packets, so that the colour
// commands can be rewritten onto the program chain's palette. A unit is bounded by its
// own 16-bit size; every offset inside it is checked against that size, and the chain of
// control sequences must move forward (the last one links to itself).
#pragma once

#include <stdint.h>

#include <vector>

#include "ButtonInfo.h"

class SubpictureUnit {
 public:
  // Where a piece of the unit lies in the output: the pack (domain sector) and offset.
  struct Piece {
    uint32_t sector;
    uint32_t packOffset;
    uint32_t unitOffset;
    uint32_t length;
  };

  bool InProgress() const { return active_; }
  // Starts a unit (the packet carrying its time stamp).
  void Begin();
  // Adds payload bytes; returns 0, or 162 when the unit overflows its size.
  int Append(const uint8_t* data, uint32_t length, uint32_t sector, uint32_t packOffset,
             int substream);
  // True when every byte of the unit has arrived.
  bool Complete() const;
  // Rewrites the colours through the remap and reports the latest control-sequence date
  // (in 1024-tick units). Returns 0 or the error number it logged (118, 119, 162).
  int RewriteColours(int substream, ColourRemap& remap, uint32_t* palette, uint32_t* lastDate);
  const std::vector<uint8_t>& bytes() const { return bytes_; }
  const std::vector<Piece>& pieces() const { return pieces_; }
  void End() { active_ = false; }

 private:
  bool active_ = false;
  std::vector<uint8_t> bytes_;
  std::vector<Piece> pieces_;
};
