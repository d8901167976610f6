/*
 * Turns bitmap headers from files, resources, GDI bitmaps and callers into one checked
 * description, then gives pixel access, drawing and saving on top of it. The loading and creating
 * methods collect the memory and hand it to Attach, where ReadLayout validates the header before
 * the object changes and derives the masks, palette, pixel start and row direction. Row hides
 * whether rows are stored bottom-up or top-down, and GetPixel, SetPixel and AlphaBlendToDC rely on
 * it. Saving and cloning go through NormalisedHeader, so their output has a 40-byte header
 * whatever the source had. The ownership flags decide which blocks are released with free.
 */
#include "DibBitmap.h"

#include <climits>
#include <cstdlib>
#include <cstring>
#include <vector>

#include "ByteCursor.h"
#include "DibInfo.h"
#include "GdiOwners.h"
#include "SaveFileDialog.h"

namespace {

constexpr uint32_t kCoreHeaderSize = 12;
constexpr uint32_t kInfoHeaderSize = 40;
constexpr uint32_t kV4HeaderSize = 108;
constexpr uint32_t kV5HeaderSize = 124;
constexpr size_t kFileHeaderSize = 14;
constexpr uint16_t kBmpMagic = 0x4D42;  // "BM"
constexpr size_t kMaskBytes = 12;       // three u32 colour masks

// Everything a header says, checked for consistency; offsets count from the header's start.
struct Layout {
  uint32_t headerSize = 0;
  int32_t width = 0;
  int32_t height = 0;  // as stored: negative for top-down
  int planes = 1;
  int bits = 0;
  uint32_t compression = 0;
  uint32_t imageSize = 0;  // never 0 after reading, unless the image has no bytes
  uint32_t colorsUsed = 0;
  uint32_t colorsImportant = 0;
  // Where the three masks start: 40 for bit fields in any accepted header that has them, because
  // the longer headers hold them at the same place where a 40-byte header is followed by them.
  size_t maskOffset = 0;  // 0: no masks
  uint32_t masks[3] = {0, 0, 0};
  size_t paletteOffset = 0;
  size_t paletteEntry = 4;  // 3 for a core header
  size_t pixelOffset = 0;   // where pixels that follow the palette start
  int32_t format = 0;
  // Bytes in one row of one plane, padded to a multiple of four.
  int rowSize = 0;
};

// The four formats excluded here have no fixed number of bytes per row, so ReadLayout can't demand
// a minimum image size for them and requires a non-negative height instead.
bool Uncompressed(int32_t format) {
  return format != kDibFormatRle4 && format != kDibFormatRle8 && format != kDibFormatJpeg && format != kDibFormatPng;
}

// Maps depth, compression and masks to a format code and rejects pairs that don't belong together,
// such as RLE8 with 4 bits. format may be written even when the result is false, so use it only
// after true.
bool FormatOf(int bits, uint32_t compression, const uint32_t masks[3], int32_t& format) {
  switch (compression) {
    case BI_RGB:
      switch (bits) {
        case 1: format = kDibFormat1; return true;
        case 2: format = kDibFormat2; return true;
        case 4: format = kDibFormat4; return true;
        case 8: format = kDibFormat8; return true;
        case 16: format = kDibFormat555; return true;
        case 24: format = kDibFormat24; return true;
        case 32: format = kDibFormat32; return true;
        default: return false;
      }
    case BI_RLE8:
      format = kDibFormatRle8;
      return bits == 8;
    case BI_RLE4:
      format = kDibFormatRle4;
      return bits == 4;
    case BI_BITFIELDS:
      if (bits == 16) {
        // Masks that equal a standard layout get that layout's code, which keeps GetPixel and
        // SetPixel working; masks F800, 7E0, 1F give 565, for example. Other masks end in a code
        // without pixel access.
        if (masks[0] == 0x7C00 && masks[1] == 0x3E0 && masks[2] == 0x1F)
          format = kDibFormat555;
        else if (masks[0] == 0xF800 && masks[1] == 0x7E0 && masks[2] == 0x1F)
          format = kDibFormat565;
        else
          format = kDibFormat16Masks;
        return true;
      }
      if (bits == 32) {
        format = (masks[0] == 0xFF0000 && masks[1] == 0xFF00 && masks[2] == 0xFF) ? kDibFormat32 : kDibFormat32Masks;
        return true;
      }
      return false;
    case BI_JPEG:
      format = kDibFormatJpeg;
      return bits == 0;
    case BI_PNG:
      format = kDibFormatPng;
      return bits == 0;
    default:
      return false;
  }
}

// Reads and checks a header of `available` bytes (SIZE_MAX when unknown).
bool ReadLayout(const uint8_t* header, size_t available, Layout& l) {
  if (!header) return false;
  ByteReader c(header, available);
  l.headerSize = c.LE32();
  // The size field must fit the block before it selects a branch below, since the palette and mask
  // offsets are derived from it.
  if (!c.ok() || l.headerSize > available) return false;
  uint32_t planes = 0, bits = 0;
  if (l.headerSize == kCoreHeaderSize) {
    // A core header stores 16-bit unsigned dimensions, so its height can't be negative and its
    // rows are bottom-up.
    l.width = int32_t(c.LE16());
    l.height = int32_t(c.LE16());
    planes = c.LE16();
    bits = c.LE16();
    l.compression = BI_RGB;
    l.imageSize = 0;
    l.paletteEntry = 3;
    // A core header has no colour count, so the palette is taken as full: 4 bits mean 16 entries
    // of three bytes, which puts the pixels at 12 + 48 = 60.
    if (bits <= 8) l.colorsUsed = l.colorsImportant = bits ? 1u << bits : 0;
    l.paletteOffset = kCoreHeaderSize;
  } else if (l.headerSize == kInfoHeaderSize || l.headerSize == kV4HeaderSize || l.headerSize == kV5HeaderSize) {
    l.width = int32_t(c.LE32());
    l.height = int32_t(c.LE32());
    planes = c.LE16();
    bits = c.LE16();
    l.compression = c.LE32();
    l.imageSize = c.LE32();
    c.Skip(8);  // pixels per metre across and down
    l.colorsUsed = c.LE32();
    l.colorsImportant = c.LE32();
    // Zero stands for a full palette at these depths, so 8 bits become 256 entries. Without this
    // the pixel offset would point at the palette.
    if (bits >= 1 && bits <= 8 && l.colorsUsed == 0) l.colorsUsed = 1u << bits;
    if (l.colorsImportant == 0 || l.colorsImportant > l.colorsUsed) l.colorsImportant = l.colorsUsed;
    l.paletteOffset = l.headerSize;
    if (l.compression == BI_BITFIELDS) {
      // A 40-byte header keeps its masks behind it; the longer ones carry them inside.
      l.maskOffset = kInfoHeaderSize;
      // With a 40-byte header the masks fill bytes 40 to 51 and the palette starts at 52. With a
      // 108-byte header they're inside it and the palette starts at 108.
      if (l.headerSize == kInfoHeaderSize) l.paletteOffset += kMaskBytes;
      c.Seek(l.maskOffset);
      for (uint32_t& mask : l.masks) mask = c.LE32();
      if (!c.ok()) return false;
    }
  } else {
    return false;
  }
  l.planes = planes;
  l.bits = bits;

  if (l.planes != 1) return false;
  if (l.width < 0 || l.width > CDibBitmap::kMaxDimension) return false;
  // The lower bound also keeps out the most negative 32-bit value, so Attach can negate the height
  // without overflow.
  if (l.height < -CDibBitmap::kMaxDimension || l.height > CDibBitmap::kMaxDimension) return false;
  if (!FormatOf(l.bits, l.compression, l.masks, l.format)) return false;
  // Core headers are limited to palette depths and 24 bits; 16 and 32 bits are refused here
  // although FormatOf accepts them.
  if (l.headerSize == kCoreHeaderSize && l.format != kDibFormat1 && l.format != kDibFormat2 &&
      l.format != kDibFormat4 && l.format != kDibFormat8 && l.format != kDibFormat24)
    return false;
  if (!Uncompressed(l.format) && l.height < 0) return false;  // compressed images are stored bottom-up
  // A palette may not have more entries than the depth can index; above 8 bits up to 256 entries
  // are accepted. This also bounds the palette size added to the pixel offset below.
  if (l.bits <= 8 ? l.colorsUsed > (1u << l.bits) : l.colorsUsed > 256) return false;

  // Rounds the row up to whole 32-bit units: 5 pixels of 24 bits are 120 bits, (120 + 31) / 32 = 4
  // units, so 16 bytes. The 64-bit arithmetic keeps large dimensions from wrapping before the
  // limit is tested; 30000 x 30000 at 32 bits needs 3.6 billion bytes and is refused.
  uint64_t rowSize = ((uint64_t(l.width) * l.bits + 31) / 32) * 4;
  uint64_t rows = l.height < 0 ? uint64_t(-int64_t(l.height)) : uint64_t(l.height);
  uint64_t computed = rows * rowSize * l.planes;
  if (computed > INT32_MAX) return false;
  l.rowSize = int(rowSize);
  // Zero means the size was left out, and the computed size replaces it. A larger claim is kept,
  // so imageSize may exceed rows times row size.
  if (l.imageSize == 0) l.imageSize = uint32_t(computed);
  // A header that claims fewer pixel bytes than its rows need would send pixel access
  // past the data.
  if (Uncompressed(l.format) && l.imageSize < computed) return false;
  if (l.imageSize > INT32_MAX) return false;

  l.pixelOffset = l.paletteOffset + size_t(l.colorsUsed) * l.paletteEntry;
  return c.Seek(l.pixelOffset).ok();  // the palette lies within the block
}

void FreeBlock(void* block, bool owned) {
  if (owned) std::free(block);
}

// The header of a bitmap rewritten as a 40-byte one with four-byte palette entries (and
// the masks behind it for bit fields), describing exactly imageSize pixel bytes.
std::vector<uint8_t> NormalisedHeader(const CDibBitmap& dib) {
  // Masks are kept only for bit fields, and they go between header and palette, the order in which
  // ReadLayout expects them. An 8-bit picture with 256 colours gives 40 + 1024 = 1064 bytes.
  size_t masks = dib.Compression() == BI_BITFIELDS ? 3 : 0;
  std::vector<uint8_t> out(kInfoHeaderSize + 4 * (masks + dib.ColorsUsed()), 0);
  BITMAPINFOHEADER h = {};
  h.biSize = kInfoHeaderSize;
  h.biWidth = dib.Width();
  // Height() is always non-negative, so the sign that marks top-down rows has to be put back; the
  // pixel bytes are reused in their stored order.
  h.biHeight = dib.TopDown() ? -dib.Height() : dib.Height();
  h.biPlanes = WORD(dib.Planes());
  h.biBitCount = WORD(dib.Bits());
  h.biCompression = dib.Compression();
  h.biSizeImage = dib.ImageSize();
  // A 12-byte header has no resolution fields, and reading them would run into its palette. They
  // stay zero then.
  if (dib.HeaderSize() >= kInfoHeaderSize) {
    h.biXPelsPerMeter = dib.Header()->biXPelsPerMeter;
    h.biYPelsPerMeter = dib.Header()->biYPelsPerMeter;
  }
  h.biClrUsed = dib.ColorsUsed();
  h.biClrImportant = dib.ColorsImportant();
  std::memcpy(out.data(), &h, sizeof(h));
  uint8_t* p = out.data() + kInfoHeaderSize;
  if (masks) {
    std::memcpy(p, dib.Masks(), kMaskBytes);
    p += kMaskBytes;
  }
  for (uint32_t i = 0; i < dib.ColorsUsed(); ++i, p += 4) {
    // Three-byte entries are widened to four with a zero last byte, so a core bitmap matches the
    // new header.
    if (dib.CorePalette()) {
      const RGBTRIPLE& t = dib.CorePalette()[i];
      p[0] = t.rgbtBlue;
      p[1] = t.rgbtGreen;
      p[2] = t.rgbtRed;
      p[3] = 0;
    } else {
      std::memcpy(p, &dib.Palette()[i], 4);
    }
  }
  return out;
}

// A write that stops short counts as a failure too, even when WriteFile itself succeeds.
bool WriteAll(HANDLE file, const void* data, size_t size) {
  DWORD written = 0;
  return WriteFile(file, data, DWORD(size), &written, nullptr) && written == size;
}

bool WriteDib(const CDibBitmap& dib, const wchar_t* path, bool overwrite) {
  // Declared outside the branch because path may point into its file name, which has to live until
  // the file is written or deleted.
  CSaveFileDialog dialog;
  if (!path) {
    if (!dialog.Show(nullptr, L"bmp", L"Bitmap Files")) return false;
    path = dialog.FileName().c_str();
  }
  std::vector<uint8_t> header = NormalisedHeader(dib);
  uint64_t fileSize = kFileHeaderSize + header.size() + uint64_t(dib.ImageSize());
  if (fileSize > UINT32_MAX) return false;
  uint8_t fileHeader[kFileHeaderSize];
  // The last field is where the pixels start: with a 1064-byte header it is 14 + 1064 = 1078.
  ByteWriter(fileHeader, sizeof(fileHeader))
      .LE16(kBmpMagic)
      .LE32(uint32_t(fileSize))
      .LE32(0)  // reserved
      .LE32(uint32_t(kFileHeaderSize + header.size()));

  // CREATE_NEW fails on an existing file, and the function returns before the deletion below can
  // touch that file.
  ui::FileHandle file(CreateFileW(path, GENERIC_WRITE, 0, nullptr, overwrite ? CREATE_ALWAYS : CREATE_NEW,
                                  FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  if (!WriteAll(file.Get(), fileHeader, sizeof(fileHeader)) || !WriteAll(file.Get(), header.data(), header.size()) ||
      !WriteAll(file.Get(), dib.Pixels(), dib.ImageSize())) {
    // The handle was opened without sharing, so the file can't be deleted until it is closed.
    file.Close();
    DeleteFileW(path);  // a half-written picture is worse than none
    return false;
  }
  return true;
}

}  // namespace

CDibBitmap::CDibBitmap() = default;

CDibBitmap::~CDibBitmap() { FreeOwned(); }

// Clearing the flags after the release makes a repeated call, such as the one from the destructor,
// do nothing.
void CDibBitmap::FreeOwned() {
  if (ownership_ & kOwnsHeader) std::free(header_);
  if (ownership_ & kOwnsPixels) std::free(pixelBlock_);
  ownership_ &= ~(kOwnsHeader | kOwnsPixels);
}

// Frees first, while the flags and pointers still describe the blocks, then restores the defaults.
// The display aspect is left alone, so it survives a new Attach.
void CDibBitmap::Reset() {
  FreeOwned();
  format_ = 0;
  ownership_ = 0;
  header_ = nullptr;
  pixels_ = nullptr;
  pixelBlock_ = nullptr;
  corePalette_ = nullptr;
  palette_ = nullptr;
  colorsUsed_ = colorsImportant_ = 0;
  masks_ = nullptr;
  headerSize_ = compression_ = 0;
  width_ = height_ = 0;
  planes_ = bits_ = bitsAllPlanes_ = 1;
  imageSize_ = 0;
  rowSize_ = 0;
  topRow_ = nullptr;
  rowStep_ = 0;
  readOnly_ = false;
}

bool CDibBitmap::Attach(void* header, void* pixels, uint32_t flags, size_t headerBytes, size_t pixelBytes) {
  Layout l;
  bool ok = ReadLayout(static_cast<const uint8_t*>(header), headerBytes, l);
  if (ok) {
    // Separate pixels are measured against their own block; otherwise they must fit in what
    // remains behind the palette. The subtraction can't wrap, because ReadLayout has already
    // checked that the pixel offset lies within the header block.
    if (pixels)
      ok = pixelBytes == kUnknownSize || l.imageSize <= pixelBytes;
    else
      ok = headerBytes == kUnknownSize || l.imageSize <= headerBytes - l.pixelOffset;
  }
  if (!ok) {
    FreeBlock(header, flags & kOwnsHeader);
    // When both pointers name one block, it is released through the header flag alone and not a
    // second time here.
    if (pixels != header) FreeBlock(pixels, flags & kOwnsPixels);
    return false;
  }

  // Attaching the blocks the bitmap already holds must not free them first.
  if (header == header_) ownership_ &= ~kOwnsHeader;
  if (pixels && pixels == pixelBlock_) ownership_ &= ~kOwnsPixels;
  // Runs only after the header has passed, so a refused call leaves the bitmap's fields as they
  // were. It also clears the read-only mark.
  Reset();
  uint8_t* base = static_cast<uint8_t*>(header);
  header_ = header;
  ownership_ = flags;
  headerSize_ = l.headerSize;
  format_ = l.format;
  width_ = l.width;
  height_ = l.height < 0 ? -l.height : l.height;
  planes_ = l.planes;
  bits_ = l.bits;
  bitsAllPlanes_ = l.planes * l.bits;
  compression_ = l.compression;
  colorsUsed_ = l.colorsUsed;
  colorsImportant_ = l.colorsImportant;
  imageSize_ = l.imageSize;
  rowSize_ = l.rowSize;
  if (l.maskOffset) masks_ = reinterpret_cast<uint32_t*>(base + l.maskOffset);
  if (l.colorsUsed) {
    if (l.paletteEntry == 3)
      corePalette_ = reinterpret_cast<RGBTRIPLE*>(base + l.paletteOffset);
    else
      palette_ = reinterpret_cast<RGBQUAD*>(base + l.paletteOffset);
  }
  pixelBlock_ = pixels;
  pixels_ = pixels ? static_cast<uint8_t*>(pixels) : base + l.pixelOffset;
  // Top-down rows start at the first byte and step forward. Bottom-up ones start at the last
  // stored row and step back: with 3 rows of 16 bytes the top row is at 32 and the step is -16, so
  // row 2 is at 0.
  if (l.height < 0) {
    topRow_ = pixels_;
    rowStep_ = rowSize_;
  } else {
    topRow_ = pixels_ + (height_ > 0 ? ptrdiff_t(height_ - 1) * rowSize_ * planes_ : 0);
    rowStep_ = -rowSize_;
  }
  return true;
}

bool CDibBitmap::LoadFromFile(const wchar_t* path) {
  ui::FileHandle file(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) return false;
  LARGE_INTEGER fileSize = {};
  if (!GetFileSizeEx(file.Get(), &fileSize)) return false;
  uint8_t fh[kFileHeaderSize];
  DWORD got = 0;
  if (!ReadFile(file.Get(), fh, sizeof(fh), &got, nullptr) || got != sizeof(fh)) return false;
  ByteReader fields(fh, sizeof(fh));
  uint32_t magic = fields.LE16();
  uint32_t size = fields.LE32();
  fields.Skip(4);  // reserved
  uint32_t pixelOffset = fields.LE32();
  // The stored size may be smaller than the real file, in which case the trailing bytes are not
  // read, but never larger. The minimum is 14 + 12 = 26 bytes, enough for a core header.
  if (magic != kBmpMagic || size > uint64_t(fileSize.QuadPart) || size < kFileHeaderSize + kCoreHeaderSize)
    return false;

  // Everything behind the 14-byte file header goes into one block, so offsets in the file are 14
  // higher than offsets in the block.
  size_t blockSize = size - kFileHeaderSize;
  uint8_t* block = static_cast<uint8_t*>(std::malloc(blockSize));
  if (!block) return false;
  if (!ReadFile(file.Get(), block, DWORD(blockSize), &got, nullptr) || got != blockSize) {
    std::free(block);
    return false;
  }
  file.Close();

  // The pixels start where the file header says, which must lie behind the palette.
  Layout l;
  if (!ReadLayout(block, blockSize, l) || pixelOffset < kFileHeaderSize ||
      pixelOffset - kFileHeaderSize < l.pixelOffset || pixelOffset - kFileHeaderSize > blockSize) {
    std::free(block);
    return false;
  }
  size_t at = pixelOffset - kFileHeaderSize;
  // A 24-bit file with pixel offset 54 has them at 40, directly behind its header, and needs no
  // separate pointer. With a gap, the pixels are passed as a pointer into the same block, so only
  // the header flag is set; owning both would free an interior pointer.
  if (at == l.pixelOffset) return Attach(block, nullptr, kOwnsHeader, blockSize);
  return Attach(block, block + at, kOwnsHeader, at, blockSize - at);
}

bool CDibBitmap::LoadFromResource(HMODULE module, UINT id) {
  HRSRC info = FindResourceW(module, MAKEINTRESOURCEW(id), MAKEINTRESOURCEW(2) /* RT_BITMAP */);
  if (!info) return false;
  DWORD bytes = SizeofResource(module, info);
  HGLOBAL loaded = LoadResource(module, info);
  void* data = loaded ? LockResource(loaded) : nullptr;
  // No ownership flags: the memory belongs to the module, which must stay loaded while the bitmap
  // uses it.
  if (!data || !Attach(data, nullptr, 0, bytes)) return false;
  // Must follow Attach, whose Reset clears the mark. SetPixel refuses to write while it is set.
  readOnly_ = true;  // resource sections are mapped read-only
  return true;
}

// Makes a zero-filled picture with the palette CDibInfo supplies; a negative height gives top-down
// rows. Depths that FormatOf doesn't know fail in Attach, which frees both blocks.
bool CDibBitmap::Create(int width, int height, int bits) {
  if (width < 0 || width > kMaxDimension || height < -kMaxDimension || height > kMaxDimension) return false;
  CDibInfo info;
  info.Init(width, height, bits, BI_RGB);
  uint64_t bytes = ((uint64_t(width) * bits + 31) / 32) * uint64_t(height < 0 ? -height : height) * 4;
  if (bytes > INT32_MAX) return false;
  // An empty image still gets one byte, because a null pixel pointer would tell Attach that the
  // pixels follow the palette.
  void* pixels = std::calloc(bytes ? size_t(bytes) : 1, 1);
  if (!pixels) return false;
  BITMAPINFOHEADER* header = info.Duplicate();
  if (!header) {
    std::free(pixels);
    return false;
  }
  return Attach(header, pixels, kOwnsHeader | kOwnsPixels, info.DuplicateBytes(), size_t(bytes));
}

bool CDibBitmap::CreateFromHBitmap(HBITMAP bitmap) {
  BITMAP bm = {};
  if (!GetObjectW(bitmap, sizeof(bm), &bm)) return false;
  CDibInfo info;
  info.Init(bm.bmWidth, bm.bmHeight, bm.bmBitsPixel, BI_RGB);
  ui::ScreenDc screen;
  BITMAPINFO* bi = const_cast<BITMAPINFO*>(info.Info());
  // Without a pixel buffer this call only fills in the header, from which the block size is worked
  // out below.
  if (!GetDIBits(screen.Get(), bitmap, 0, UINT(bm.bmHeight), nullptr, bi, DIB_RGB_COLORS)) return false;
  const BITMAPINFOHEADER& h = info.Header();
  // Colour entries and masks are four bytes each, so they're counted together. The count has to
  // agree with ReadLayout, which finds the pixels from the same header; a zero colour count at 8
  // bits means 256 in both.
  size_t entries = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (1u << h.biBitCount))
                                     : h.biClrUsed + (h.biCompression == BI_BITFIELDS ? 3 : 0);
  if (entries > 259) return false;
  size_t headerBytes = kInfoHeaderSize + 4 * entries;
  uint64_t rows = h.biHeight < 0 ? uint64_t(-int64_t(h.biHeight)) : uint64_t(h.biHeight);
  uint64_t imageBytes = h.biSizeImage ? h.biSizeImage
                                      : rows * ((uint64_t(h.biWidth) * h.biBitCount + 31) / 32) * 4 * h.biPlanes;
  if (imageBytes > INT32_MAX) return false;
  uint8_t* block = static_cast<uint8_t*>(std::malloc(headerBytes + size_t(imageBytes)));
  if (!block) return false;
  std::memcpy(block, bi, headerBytes);
  // The second call writes the pixels behind the header copy and updates the colour table in that
  // copy. Fewer rows than asked for count as failure.
  int got = GetDIBits(screen.Get(), bitmap, 0, UINT(rows), block + headerBytes, reinterpret_cast<BITMAPINFO*>(block),
                      DIB_RGB_COLORS);
  if (uint64_t(got) != rows) {
    std::free(block);
    return false;
  }
  return Attach(block, nullptr, kOwnsHeader, headerBytes + size_t(imageBytes));
}

// Both blocks are new and owned by the copy, so it outlives the source and can be written to even
// when the source came from a resource.
std::unique_ptr<CDibBitmap> CDibBitmap::Clone() const {
  if (Empty()) return nullptr;
  std::vector<uint8_t> header = NormalisedHeader(*this);
  void* h = std::malloc(header.size());
  void* p = std::malloc(imageSize_ ? imageSize_ : 1);
  if (!h || !p) {
    std::free(h);
    std::free(p);
    return nullptr;
  }
  std::memcpy(h, header.data(), header.size());
  std::memcpy(p, pixels_, imageSize_);
  auto copy = std::make_unique<CDibBitmap>();
  if (!copy->Attach(h, p, kOwnsHeader | kOwnsPixels, header.size(), imageSize_)) return nullptr;
  // Attach doesn't carry the display aspect, so it is copied separately.
  copy->SetDisplayAspect(aspectX_, aspectY_);
  return copy;
}

uint8_t* CDibBitmap::Row(int y) const {
  if (Empty() || y < 0 || y >= height_) return nullptr;
  return topRow_ + ptrdiff_t(y) * rowStep_;
}

// Returns a palette index up to 8 bits and the raw pixel value above that.
int32_t CDibBitmap::GetPixel(int x, int y) const {
  if (x < 0 || x >= width_) return -1;
  const uint8_t* row = Row(y);
  if (!row) return -1;
  switch (format_) {
    case kDibFormat1:
      // The leftmost pixel sits in the highest bits: pixel 10 is in byte 1, shifted by 7 - 2 = 5.
      // At 2 bits, pixel 5 is in byte 1, shifted by 4.
      return (row[x / 8] >> (7 - x % 8)) & 1;
    case kDibFormat2:
      return (row[x / 4] >> (6 - 2 * (x % 4))) & 3;
    case kDibFormat4:
      return x % 2 == 0 ? row[x / 2] >> 4 : row[x / 2] & 0xF;
    case kDibFormat8:
      return row[x];
    case kDibFormat555:
    case kDibFormat565: {
      uint16_t v;
      // Copied bytewise because a file's pixel offset need not be aligned.
      std::memcpy(&v, row + 2 * x, 2);
      return v;
    }
    case kDibFormat24: {
      const uint8_t* p = row + 3 * x;
      // The first stored byte, blue, ends up highest: bytes 10, 20, 30 in hex give 0x102030. The
      // 32-bit case below has blue lowest, so values can't be exchanged between the two depths
      // unchanged.
      return int32_t(p[0]) << 16 | int32_t(p[1]) << 8 | p[2];
    }
    case kDibFormat32:
    case kDibFormat32Other: {
      uint32_t v;
      std::memcpy(&v, row + 4 * x, 4);
      return int32_t(v);
    }
    default:
      return -1;
  }
}

// Takes values in the form GetPixel returns for the same format.
bool CDibBitmap::SetPixel(int x, int y, uint32_t value) {
  if (readOnly_ || x < 0 || x >= width_) return false;
  uint8_t* row = Row(y);
  if (!row) return false;
  switch (format_) {
    case kDibFormat1: {
      int shift = 7 - x % 8;
      row[x / 8] = uint8_t((row[x / 8] & ~(1 << shift)) | ((value & 1) << shift));
      return true;
    }
    case kDibFormat2: {
      int shift = 6 - 2 * (x % 4);
      row[x / 4] = uint8_t((row[x / 4] & ~(3 << shift)) | ((value & 3) << shift));
      return true;
    }
    case kDibFormat4: {
      int shift = x % 2 == 0 ? 4 : 0;
      // Clears only this pixel's bits, so its neighbour in the byte stays. Value 0x1A at x = 3
      // stores 0xA in the low half of byte 1.
      row[x / 2] = uint8_t((row[x / 2] & ~(0xF << shift)) | ((value & 0xF) << shift));
      return true;
    }
    case kDibFormat8:
      row[x] = uint8_t(value);
      return true;
    case kDibFormat555:
    case kDibFormat565: {
      uint16_t v = uint16_t(value);
      std::memcpy(row + 2 * x, &v, 2);
      return true;
    }
    case kDibFormat24: {
      uint8_t* p = row + 3 * x;
      p[0] = uint8_t(value >> 16);
      p[1] = uint8_t(value >> 8);
      p[2] = uint8_t(value);
      return true;
    }
    case kDibFormat32:
    case kDibFormat32Other:
      std::memcpy(row + 4 * x, &value, 4);
      return true;
    default:
      return false;
  }
}

int CDibBitmap::StretchDraw(HDC dc, const RECT& dest, DWORD rop) const {
  if (Empty()) return -1;
  // GDI takes the row direction from the height's sign in the header, so it gets the start of the
  // stored pixels and not the top row.
  return StretchDIBits(dc, dest.left, dest.top, dest.right - dest.left, dest.bottom - dest.top, 0, 0, width_, height_,
                       pixels_, Info(), DIB_RGB_COLORS, rop);
}

bool CDibBitmap::SaveToFile(const wchar_t* path, bool overwrite) const {
  if (Empty()) return false;
  return WriteDib(*this, path, overwrite);
}

bool WriteBmpFile(const wchar_t* path, const BITMAPINFOHEADER* header, const void* pixels, bool overwrite) {
  CDibBitmap view;
  // The view owns nothing, so the caller's memory isn't freed. No sizes are passed either: the
  // caller must supply as many bytes as the header describes.
  if (!view.Attach(const_cast<BITMAPINFOHEADER*>(header), const_cast<void*>(pixels), 0)) return false;
  return WriteDib(view, path, overwrite);
}

bool AlphaBlendToDC(HDC dc, int x, int y, const BITMAPINFOHEADER* header, const void* pixels) {
  CDibBitmap source;
  if (!header || header->biBitCount != 32 || header->biCompression != BI_RGB ||
      !source.Attach(const_cast<BITMAPINFOHEADER*>(header), const_cast<void*>(pixels), 0))
    return false;
  int width = source.Width(), height = source.Height();
  if (width == 0 || height == 0) return false;

  BITMAPINFO bi = {};
  bi.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
  bi.bmiHeader.biWidth = width;
  bi.bmiHeader.biHeight = -height;  // top-down, so row y of the section is row y of the source
  bi.bmiHeader.biPlanes = 1;
  bi.bmiHeader.biBitCount = 24;
  bi.bmiHeader.biCompression = BI_RGB;
  void* bits = nullptr;
  ui::GdiObject<HBITMAP> section(CreateDIBSection(dc, &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  if (!section || !bits) return false;
  ui::MemoryDc mem(dc);
  if (!mem.Get()) return false;
  mem.Select(section.Get());
  // Fetches what is already on the device, since the blend needs the old colours.
  BitBlt(mem.Get(), 0, 0, width, height, dc, x, y, SRCCOPY);
  // GDI may still hold the copy in its batch; it has to be finished before the section's memory is
  // read directly.
  GdiFlush();

  int stride = (width * 3 + 3) & ~3;
  for (int row = 0; row < height; ++row) {
    const uint8_t* s = source.Row(row);
    uint8_t* d = static_cast<uint8_t*>(bits) + ptrdiff_t(row) * stride;
    for (int px = 0; px < width; ++px, s += 4, d += 3) {
      unsigned a = s[3];
      // The source colours must not be multiplied by alpha beforehand. Alpha 0 keeps the old value
      // and 255 replaces it; 200 over 100 with alpha 128 gives (100 * 127 + 200 * 128) / 255 =
      // 150.
      for (int c = 0; c < 3; ++c) d[c] = uint8_t((d[c] * (255 - a) + s[c] * a) / 255);
    }
  }
  BOOL result = BitBlt(dc, x, y, width, height, mem.Get(), 0, 0, SRCCOPY);
  mem.Restore();
  return result != FALSE;
}
