// One device-independent bitmap in memory: the information header with its masks and
// palette, and the pixel rows. Skin pictures, thumbnails and rendered menu pages live
// in one; page images go to disk through SaveToFile.
//
// Every header is checked before it is used: its size must be a known one (12, 40, 108
// or 124 bytes), the dimensions, planes, depth and compression must fit together, and
// when the bytes behind the header are known (files, resources) the palette, the masks
// and the pixel data must lie inside them. A bitmap that fails a check stays empty.
#pragma once

#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <memory>

// Pixel-format codes, from depth, compression and masks.
enum DibFormat : int32_t {
  kDibFormat1 = 0,
  kDibFormat2 = 1,
  kDibFormat4 = 2,
  kDibFormatRle4 = 3,
  kDibFormat8 = 4,
  kDibFormatRle8 = 5,
  kDibFormat555 = 6,
  kDibFormat565 = 7,
  kDibFormat24 = 8,
  kDibFormat32 = 9,
  kDibFormat32Other = 10,  // never produced by a header; read like kDibFormat32
  kDibFormat16Masks = 11,
  kDibFormat32Masks = 12,
  kDibFormatJpeg = 13,
  kDibFormatPng = 14,
};

class CDibBitmap {
 public:
  // Ownership flags: the blocks are allocated with malloc and freed with free.
  static constexpr uint32_t kOwnsHeader = 1;
  static constexpr uint32_t kOwnsPixels = 4;
  static constexpr size_t kUnknownSize = SIZE_MAX;
  // Largest width or height accepted; larger dimensions come only from damaged files.
  static constexpr int kMaxDimension = 65535;

  CDibBitmap();
  virtual ~CDibBitmap();
  CDibBitmap(const CDibBitmap&) = delete;
  CDibBitmap& operator=(const CDibBitmap&) = delete;

  // Takes a header (followed by its masks and palette) and the pixels: a separate block,
  // or none when they follow the palette. headerBytes and pixelBytes, when known, bound
  // what may be read. Blocks passed with ownership flags belong to the bitmap from the
  // call on, also when it fails (they are then freed at once).
  bool Attach(void* header, void* pixels, uint32_t flags, size_t headerBytes = kUnknownSize,
              size_t pixelBytes = kUnknownSize);
  bool LoadFromFile(const wchar_t* path);
  bool LoadFromResource(HMODULE module, UINT id);
  bool Create(int width, int height, int bits);
  bool CreateFromHBitmap(HBITMAP bitmap);
  // An independent copy with a 40-byte header; none for an empty bitmap.
  std::unique_ptr<CDibBitmap> Clone() const;

  // y counts from the top row. -1 (and false) outside the image or for formats
  // without pixel access.
  int32_t GetPixel(int x, int y) const;
  bool SetPixel(int x, int y, uint32_t value);

  // Rows drawn as StretchDIBits reports them; -1 for an empty bitmap.
  int StretchDraw(HDC dc, const RECT& dest, DWORD rop) const;
  // No path: the save-file dialog asks for one. Writes a 40-byte header.
  bool SaveToFile(const wchar_t* path, bool overwrite) const;
  void FreeOwned();

  bool Empty() const { return header_ == nullptr; }
  int32_t Format() const { return format_; }
  uint32_t Ownership() const { return ownership_; }
  const BITMAPINFO* Info() const { return reinterpret_cast<const BITMAPINFO*>(header_); }
  const BITMAPINFOHEADER* Header() const { return static_cast<const BITMAPINFOHEADER*>(header_); }
  uint32_t HeaderSize() const { return headerSize_; }
  void* Pixels() const { return pixels_; }
  const RGBTRIPLE* CorePalette() const { return corePalette_; }
  const RGBQUAD* Palette() const { return palette_; }
  uint32_t ColorsUsed() const { return colorsUsed_; }
  uint32_t ColorsImportant() const { return colorsImportant_; }
  const uint32_t* Masks() const { return masks_; }
  uint32_t Compression() const { return compression_; }
  int Width() const { return width_; }
  int Height() const { return height_; }
  int Planes() const { return planes_; }
  int Bits() const { return bits_; }
  int BitsAllPlanes() const { return bitsAllPlanes_; }
  uint32_t ImageSize() const { return imageSize_; }
  int RowSize() const { return rowSize_; }
  bool TopDown() const { return rowStep_ > 0; }
  int RowStep() const { return rowStep_; }
  // The first byte of row y (0 = top row); null outside the image.
  uint8_t* Row(int y) const;

  int AspectX() const { return aspectX_; }
  int AspectY() const { return aspectY_; }
  void SetDisplayAspect(int x, int y) {
    aspectX_ = x;
    aspectY_ = y;
  }

 private:
  void Reset();

  int32_t format_ = 0;
  uint32_t ownership_ = 0;
  void* header_ = nullptr;
  uint8_t* pixels_ = nullptr;
  void* pixelBlock_ = nullptr;  // the separate pixel block, when there is one
  RGBTRIPLE* corePalette_ = nullptr;
  RGBQUAD* palette_ = nullptr;
  uint32_t colorsUsed_ = 0;
  uint32_t colorsImportant_ = 0;
  uint32_t* masks_ = nullptr;
  uint32_t headerSize_ = 0;
  uint32_t compression_ = 0;
  int width_ = 0;
  int height_ = 0;
  int planes_ = 1;
  int bits_ = 1;
  int bitsAllPlanes_ = 1;
  uint32_t imageSize_ = 0;
  int rowSize_ = 0;
  uint8_t* topRow_ = nullptr;
  int rowStep_ = 0;
  bool readOnly_ = false;  // attached in place to a resource
  int aspectX_ = 1;
  int aspectY_ = 1;
};

// Writes a .bmp file with a 40-byte header from a header (any known size) and its pixels
// (none: they follow the palette). No path: the save-file dialog asks for one. Without
// overwrite an existing file is left alone and the call fails.
bool WriteBmpFile(const wchar_t* path, const BITMAPINFOHEADER* header, const void* pixels, bool overwrite);

// Blends a 32-bit image (compression none) with the alpha in each pixel's fourth byte
// onto the device context at (x, y).
bool AlphaBlendToDC(HDC dc, int x, int y, const BITMAPINFOHEADER* header, const void* pixels);
