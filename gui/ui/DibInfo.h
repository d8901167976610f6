// The header builder for new bitmaps: a 40-byte information header with room behind it
// for a full 256-entry palette and the three colour masks, filled with the default
// palette of the depth asked for.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>

class CDibInfo {
 public:
  CDibInfo() { Init(0, 0, 0, BI_RGB); }

  void Init(int width, int height, int bits, uint32_t compression);

  // A heap copy (malloc) of the header with its palette or masks; the caller frees it.
  // Null when memory runs out.
  BITMAPINFOHEADER* Duplicate() const;
  // Bytes Duplicate copies: the header and the entries behind it.
  size_t DuplicateBytes() const;

  BITMAPINFOHEADER& Header() { return block_.header; }
  const BITMAPINFOHEADER& Header() const { return block_.header; }
  RGBQUAD* Palette() { return block_.palette; }
  // Bit-field images keep their red, green and blue masks where the palette starts.
  uint32_t* Masks() { return reinterpret_cast<uint32_t*>(block_.palette); }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(&block_); }

 private:
  struct Block {
    BITMAPINFOHEADER header;
    RGBQUAD palette[256];
    uint32_t masks[3];
  } block_;
};
