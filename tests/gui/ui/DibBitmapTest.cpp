/*
 * Runs CDibBitmap and its helpers through loading, cloning, saving, attaching, creating and
 * drawing, and compares the results pixel by pixel or byte by byte. The sample files hold patterns
 * computed from the pixel position, so one formula predicts the pixels of each depth. A shared
 * table of formats drives the load test and the clone and save test, which must agree on it. The
 * sample files and the bitmap resources have to be present, while written files go to scratch
 * folders. The default palettes and the save dialog's filter text are checked as well.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "DibBitmap.h"
#include "DibInfo.h"
#include "GdiOwners.h"
#include "SaveFileDialog.h"
#include "TestEnv.h"
#include "UiTestData.h"

namespace {

// The patterns make_test_bitmaps.py writes.
uint32_t Expected(int bits, int x, int y, bool masks565) {
  // Up to eight bits a pixel is a palette index, so the pattern wraps at the palette size: at 4
  // bits, x = 4 and y = 2 give 22 % 16 = 6.
  if (bits <= 8) return uint32_t(3 * x + 5 * y) % (1u << bits);
  // Layout 555 leaves the top bit unused, so it is masked off; 565 uses all sixteen bits.
  if (bits == 16) return uint32_t(37 * x + 101 * y) & (masks565 ? 0xFFFF : 0x7FFF);
  if (bits == 24) {
    uint32_t b = (40 * x + y) & 0xFF, g = (30 * y + x) & 0xFF, r = (x * y + 7) & 0xFF;
    // Blue is put in the high byte because GetPixel builds a 24-bit value from the bytes in memory
    // order, and blue is stored first. Pixel (1, 0) has blue 40, green 1, red 7 and reads as
    // 0x280107.
    return b << 16 | g << 8 | r;
  }
  // Unsigned arithmetic lets the sum fill all 32 bits, so the fourth byte is tested too: (1, 1)
  // gives 0x0113258C.
  return 0x01020304u * uint32_t(x) + 0x00112233u * uint32_t(y) + 0x55u;
}

std::wstring Data(const char* name) { return uitest::DataDir() + orvtest::FromUtf8(name); }

// Reads by picture coordinates, so the same formula serves top-down and bottom-up files. The
// assertion leaves only this helper at the first wrong pixel; the calling test goes on.
void ExpectPattern(const CDibBitmap& dib, int bits, bool masks565, const char* what) {
  for (int y = 0; y < dib.Height(); ++y)
    for (int x = 0; x < dib.Width(); ++x)
      ASSERT_EQ(uint32_t(dib.GetPixel(x, y)), Expected(bits, x, y, masks565)) << what << " at " << x << "," << y;
}

// What a file must report once loaded. The format is kept apart from the depth because 16 bits can
// mean 555 or 565.
struct FormatCase {
  const char* file;
  int bits;
  uint32_t headerSize;
  bool topDown;
  int32_t format;
  // Rows are padded to four bytes: five pixels of 24 bits take 15 bytes and are stored in 16, five
  // of 16 bits take 10 and are stored in 12.
  int width, height, rowSize;
  bool masks565;
};

// The names repeat the columns: b is the depth, h the header size, bu and td the row order. No
// 12-byte header appears as top-down, since its height field is unsigned and cannot carry the
// negative sign that marks it.
const FormatCase kFormats[] = {
    {"fmt_b1_h12_bu.bmp", 1, 12, false, kDibFormat1, 5, 3, 4, false},
    {"fmt_b4_h12_bu.bmp", 4, 12, false, kDibFormat4, 5, 3, 4, false},
    {"fmt_b8_h12_bu.bmp", 8, 12, false, kDibFormat8, 5, 3, 8, false},
    {"fmt_b24_h12_bu.bmp", 24, 12, false, kDibFormat24, 5, 3, 16, false},
    {"fmt_b1_h40_bu.bmp", 1, 40, false, kDibFormat1, 5, 3, 4, false},
    {"fmt_b1_h40_td.bmp", 1, 40, true, kDibFormat1, 5, 3, 4, false},
    {"fmt_b1_h40_w1.bmp", 1, 40, false, kDibFormat1, 1, 2, 4, false},
    {"fmt_b2_h40_bu.bmp", 2, 40, false, kDibFormat2, 5, 3, 4, false},
    {"fmt_b4_h40_bu.bmp", 4, 40, false, kDibFormat4, 5, 3, 4, false},
    {"fmt_b4_h40_td.bmp", 4, 40, true, kDibFormat4, 5, 3, 4, false},
    {"fmt_b8_h40_bu.bmp", 8, 40, false, kDibFormat8, 5, 3, 8, false},
    {"fmt_b8_h40_td.bmp", 8, 40, true, kDibFormat8, 5, 3, 8, false},
    {"fmt_b8_h40_gap.bmp", 8, 40, false, kDibFormat8, 5, 3, 8, false},
    {"fmt_b16_h40_bu.bmp", 16, 40, false, kDibFormat555, 5, 3, 12, false},
    {"fmt_b16_565_h40_bu.bmp", 16, 40, false, kDibFormat565, 5, 3, 12, true},
    {"fmt_b24_h40_bu.bmp", 24, 40, false, kDibFormat24, 5, 3, 16, false},
    {"fmt_b24_h40_td.bmp", 24, 40, true, kDibFormat24, 5, 3, 16, false},
    {"fmt_b32_h40_bu.bmp", 32, 40, false, kDibFormat32, 5, 3, 20, false},
    {"fmt_b32_h40_td.bmp", 32, 40, true, kDibFormat32, 5, 3, 20, false},
    {"fmt_b8_h108_bu.bmp", 8, 108, false, kDibFormat8, 5, 3, 8, false},
    {"fmt_b16_h108_td.bmp", 16, 108, true, kDibFormat555, 5, 3, 12, false},
    {"fmt_b24_h108_td.bmp", 24, 108, true, kDibFormat24, 5, 3, 16, false},
    {"fmt_b32_h108_bu.bmp", 32, 108, false, kDibFormat32, 5, 3, 20, false},
    {"fmt_b4_h124_td.bmp", 4, 124, true, kDibFormat4, 5, 3, 4, false},
    {"fmt_b16_565_h124_td.bmp", 16, 124, true, kDibFormat565, 5, 3, 12, true},
    {"fmt_b24_h124_bu.bmp", 24, 124, false, kDibFormat24, 5, 3, 16, false},
    {"fmt_b32_h124_td.bmp", 32, 124, true, kDibFormat32, 5, 3, 20, false},
};

// A literal with embedded zeros, all of it.
template <size_t N>
std::wstring WithNuls(const wchar_t (&text)[N]) {
  // N counts the terminator the compiler adds, which is left out. Building from the pointer alone
  // would stop at the first embedded zero.
  return std::wstring(text, N - 1);
}

// Copies the bytes instead of casting the pointer, because fields such as the one at offset 10 are
// not aligned for a 32-bit read.
uint32_t U32At(const std::string& bytes, size_t offset) {
  uint32_t v = 0;
  std::memcpy(&v, bytes.data() + offset, 4);
  return v;
}

}  // namespace

TEST(DibBitmap, LoadsEveryDepthHeaderAndRowOrder) {
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFromFile(Data(c.file).c_str()));
    EXPECT_EQ(dib.Format(), c.format);
    EXPECT_EQ(dib.HeaderSize(), c.headerSize);
    EXPECT_EQ(dib.Bits(), c.bits);
    EXPECT_EQ(dib.Width(), c.width);
    EXPECT_EQ(dib.Height(), c.height);
    EXPECT_EQ(dib.RowSize(), c.rowSize);
    EXPECT_EQ(dib.TopDown(), c.topDown);
    EXPECT_EQ(dib.ImageSize(), uint32_t(c.rowSize * c.height));
    // A loaded file sets the header flag alone, while clones and created bitmaps set both flags.
    EXPECT_EQ(dib.Ownership(), CDibBitmap::kOwnsHeader);
    ExpectPattern(dib, c.bits, c.masks565, "loaded");
    // Outside the picture the answer is -1 on each of the four sides, with no access to a
    // neighbouring row.
    EXPECT_EQ(dib.GetPixel(c.width, 0), -1);
    EXPECT_EQ(dib.GetPixel(-1, 0), -1);
    EXPECT_EQ(dib.GetPixel(0, -1), -1);
    EXPECT_EQ(dib.GetPixel(0, c.height), -1);
  }
}

TEST(DibBitmap, CloneAndSavedFileCarryAConsistentFortyByteHeader) {
  std::wstring dir = orvtest::MakeScratchDir(L"roundtrip");
  for (const FormatCase& c : kFormats) {
    SCOPED_TRACE(c.file);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFromFile(Data(c.file).c_str()));
    // The aspect is set on the source so that the clone can be seen to carry it.
    dib.SetDisplayAspect(16, 9);

    // Whatever header the source had, the clone gets one of 40 bytes and pixels of its own. The
    // row order is kept, not turned round.
    std::unique_ptr<CDibBitmap> copy = dib.Clone();
    ASSERT_TRUE(copy);
    EXPECT_EQ(copy->HeaderSize(), 40u);
    EXPECT_EQ(copy->Format(), c.format);
    EXPECT_EQ(copy->TopDown(), c.topDown);
    EXPECT_EQ(copy->Ownership(), CDibBitmap::kOwnsHeader | CDibBitmap::kOwnsPixels);
    EXPECT_EQ(copy->AspectX(), 16);
    EXPECT_EQ(copy->AspectY(), 9);
    ExpectPattern(*copy, c.bits, c.masks565, "clone");

    std::wstring path = dir + orvtest::FromUtf8(c.file);
    ASSERT_TRUE(dib.SaveToFile(path.c_str(), false));
    std::string bytes;
    ASSERT_TRUE(orvtest::ReadWholeFile(path, bytes));
    // Up to eight bits a full palette is written. Colour masks take three entries: 565 needs them,
    // and 16 and 32-bit files with a larger header held them inside it, where 40 bytes have no
    // room. For fmt_b16_h108_td.bmp that is 40 + 12 = 52 header bytes and 14 + 52 + 36 = 102 in
    // the file.
    size_t entries = (c.bits <= 8 ? (1u << c.bits) : 0) + (c.masks565 || (c.headerSize > 40 && (c.bits == 16 || c.bits == 32)) ? 3 : 0);
    size_t headerBytes = 40 + 4 * entries;
    EXPECT_EQ(bytes.size(), 14 + headerBytes + size_t(c.rowSize * c.height));
    // Offset 2 holds the file size, offset 10 the start of the pixels and offset 14 the size of
    // the info header; the three must agree with what was written.
    EXPECT_EQ(U32At(bytes, 2), bytes.size());
    EXPECT_EQ(U32At(bytes, 10), 14 + headerBytes);
    EXPECT_EQ(U32At(bytes, 14), 40u);

    CDibBitmap reloaded;
    ASSERT_TRUE(reloaded.LoadFromFile(path.c_str()));
    EXPECT_EQ(reloaded.Format(), c.format);
    ExpectPattern(reloaded, c.bits, c.masks565, "saved");
    if (c.bits <= 8) {  // core palettes come back as four-byte entries of the same colours
      for (uint32_t i = 0; i < dib.ColorsUsed(); ++i) {
        const RGBQUAD& q = reloaded.Palette()[i];
        // A 12-byte header has three-byte palette entries, read through a separate accessor that
        // is tried first; other headers use the four-byte ones.
        uint8_t b = dib.CorePalette() ? dib.CorePalette()[i].rgbtBlue : dib.Palette()[i].rgbBlue;
        uint8_t r = dib.CorePalette() ? dib.CorePalette()[i].rgbtRed : dib.Palette()[i].rgbRed;
        ASSERT_EQ(q.rgbBlue, b);
        ASSERT_EQ(q.rgbRed, r);
      }
    }
  }
}

TEST(DibBitmap, DamagedFilesAreRefusedAndTheBitmapKeepsWhatItHad) {
  const char* kBad[] = {
      "bad_truncated_pixels.bmp", "bad_truncated_consistent.bmp", "bad_truncated_header.bmp",
      "bad_not_bm.bmp",           "bad_size_field_small.bmp",     "bad_huge_width.bmp",
      "bad_huge_fits_limit.bmp",  "bad_dims_exceed_file.bmp",     "bad_height_min.bmp",
      "bad_negative_width.bmp",   "bad_offset_inside_header.bmp", "bad_offset_past_end.bmp",
      "bad_offset_short_data.bmp", "bad_offset_zero.bmp",         "bad_palette_count_huge.bmp",
      "bad_palette_past_end.bmp", "bad_header_size_unknown.bmp",  "bad_header_size_huge.bmp",
      "bad_image_size_huge.bmp",  "bad_image_size_small.bmp",     "bad_planes_zero.bmp",
      "bad_depth_7.bmp",          "bad_rle_depth_24.bmp",         "bad_rle_top_down.bmp",
      "bad_masks_past_end.bmp",   "bad_empty.bmp",                "no_such_file.bmp",
  };
  for (const char* name : kBad) {
    SCOPED_TRACE(name);
    // A refused file leaves a new bitmap empty, and an empty bitmap answers its calls with failure
    // values, even a draw to a null device context.
    CDibBitmap fresh;
    EXPECT_FALSE(fresh.LoadFromFile(Data(name).c_str()));
    EXPECT_TRUE(fresh.Empty());
    EXPECT_EQ(fresh.GetPixel(0, 0), -1);
    EXPECT_FALSE(fresh.Clone());
    EXPECT_EQ(fresh.StretchDraw(nullptr, RECT{0, 0, 1, 1}, SRCCOPY), -1);

    // The second load fails on a bitmap that already has a picture. Its pixels must survive, so a
    // file has to be accepted before the old contents are given up.
    CDibBitmap loaded;
    ASSERT_TRUE(loaded.LoadFromFile(Data("fmt_b24_h40_bu.bmp").c_str()));
    EXPECT_FALSE(loaded.LoadFromFile(Data(name).c_str()));
    ExpectPattern(loaded, 24, false, "kept");
  }
}

TEST(DibBitmap, AttachChecksTheBytesItIsGiven) {
  CDibInfo info;
  // This picture needs 40 header bytes, 256 x 4 palette bytes and 4 rows of 4 pixel bytes. The
  // limits below are set against those sums, so 15 pixel bytes fail by one and 16 are just enough.
  info.Init(4, 4, 8, BI_RGB);
  // The palette of 256 entries does not fit in 40 + 100 bytes.
  CDibBitmap dib;
  // With a null pixel pointer the pixels are taken to follow the header and palette, and the size
  // covers the whole block.
  EXPECT_FALSE(dib.Attach(&info.Header(), nullptr, 0, 140));
  // A header followed by its palette but by too few pixel bytes.
  EXPECT_FALSE(dib.Attach(&info.Header(), nullptr, 0, info.DuplicateBytes() + 15));
  uint8_t pixels[16] = {};
  EXPECT_FALSE(dib.Attach(&info.Header(), pixels, 0, CDibBitmap::kUnknownSize, 15));
  EXPECT_TRUE(dib.Attach(&info.Header(), pixels, 0, CDibBitmap::kUnknownSize, 16));
  EXPECT_FALSE(dib.Attach(nullptr, pixels, 0));
  // Attaching the blocks the bitmap already owns keeps them.
  CDibBitmap owned;
  ASSERT_TRUE(owned.Create(2, 2, 24));
  owned.SetPixel(1, 1, 0x123456);
  void* h = const_cast<BITMAPINFOHEADER*>(owned.Header());
  // Handing a bitmap its own blocks must not free them first, or it would go on using released
  // memory. The sizes are exact: 40 for the header and two rows of 8 bytes.
  ASSERT_TRUE(owned.Attach(h, owned.Pixels(), CDibBitmap::kOwnsHeader | CDibBitmap::kOwnsPixels, 40, 16));
  EXPECT_EQ(owned.GetPixel(1, 1), 0x123456);
  // A core header too short to hold its own fields.
  uint8_t core[12] = {12, 0, 0, 0, 2, 0, 2, 0, 1, 0, 24, 0};
  // The header announces 12 bytes but only 11 are offered.
  EXPECT_FALSE(dib.Attach(core, nullptr, 0, 11));
}

TEST(DibBitmap, CreateGivesBlankOwnedRowsOfPaddedSize) {
  struct {
    // The row size is the bit count rounded up to 32: 3 x 24 = 72 becomes 96 bits or 12 bytes,
    // while 720 x 24 = 17280 needs no padding and gives 2160.
    int width, height, bits, rowSize;
  } const kCases[] = {{3, 1, 24, 12}, {1, 1, 1, 4}, {2, 2, 24, 8}, {5, 3, 4, 4}, {720, 576, 24, 2160}};
  for (const auto& c : kCases) {
    CDibBitmap dib;
    ASSERT_TRUE(dib.Create(c.width, c.height, c.bits));
    EXPECT_EQ(dib.RowSize(), c.rowSize);
    EXPECT_EQ(dib.ImageSize(), uint32_t(c.rowSize * c.height));
    EXPECT_EQ(dib.Ownership(), CDibBitmap::kOwnsHeader | CDibBitmap::kOwnsPixels);
    EXPECT_FALSE(dib.TopDown());
    // The last pixel stands for the blank contents; a new bitmap reads as zero.
    EXPECT_EQ(dib.GetPixel(c.width - 1, c.height - 1), 0);
  }
  CDibBitmap dib;
  // One past the largest side, a negative width and a depth of 7 are each refused.
  EXPECT_FALSE(dib.Create(CDibBitmap::kMaxDimension + 1, 1, 24));
  EXPECT_FALSE(dib.Create(-1, 1, 24));
  EXPECT_FALSE(dib.Create(4, 4, 7));
}

TEST(DibBitmap, PixelLayoutPerFormat) {
  CDibBitmap rgb;
  ASSERT_TRUE(rgb.Create(3, 2, 24));
  // The high byte of the value goes to the first byte in memory, so 1 lands in blue, 2 in green
  // and 3 in red. Pixel 1 starts at byte 3 of its row.
  ASSERT_TRUE(rgb.SetPixel(1, 0, 0x010203));
  const uint8_t* top = rgb.Row(0);
  EXPECT_EQ(top[3], 1);
  EXPECT_EQ(top[4], 2);
  EXPECT_EQ(top[5], 3);
  EXPECT_EQ(rgb.GetPixel(1, 0), 1 * 65536 + 2 * 256 + 3);
  // Bottom-up: the top row is the last one in memory.
  EXPECT_EQ(rgb.Row(0), static_cast<uint8_t*>(rgb.Pixels()) + rgb.RowSize());
  EXPECT_FALSE(rgb.SetPixel(3, 0, 1));
  EXPECT_FALSE(rgb.SetPixel(0, -1, 1));
  EXPECT_FALSE(rgb.SetPixel(0, 2, 1));

  CDibBitmap nibbles;
  ASSERT_TRUE(nibbles.Create(4, 1, 4));
  // The left pixel of each pair sits in the high half of the byte.
  nibbles.Row(0)[0] = 0xAB;
  nibbles.Row(0)[1] = 0xCD;
  const int kNibbles[] = {0xA, 0xB, 0xC, 0xD};
  for (int x = 0; x < 4; ++x) EXPECT_EQ(nibbles.GetPixel(x, 0), kNibbles[x]);
  ASSERT_TRUE(nibbles.SetPixel(1, 0, 0x1F));  // masked to the nibble, the other one kept
  EXPECT_EQ(nibbles.Row(0)[0], 0xAF);

  CDibBitmap bits;
  ASSERT_TRUE(bits.Create(10, 1, 1));
  // Pixel 9 is the second bit from the left in byte 1, hence 0x40. The value 3 is masked to the
  // one bit available, and pixel 8 beside it stays 0.
  ASSERT_TRUE(bits.SetPixel(9, 0, 3));
  EXPECT_EQ(bits.Row(0)[1], 0x40);
  EXPECT_EQ(bits.GetPixel(9, 0), 1);
  EXPECT_EQ(bits.GetPixel(8, 0), 0);

  CDibBitmap wide;
  ASSERT_TRUE(wide.Create(2, 1, 32));
  ASSERT_TRUE(wide.SetPixel(1, 0, 0x80112233));
  // The result is signed and this value has its top bit set, so it is compared as unsigned.
  EXPECT_EQ(uint32_t(wide.GetPixel(1, 0)), 0x80112233u);
}

TEST(DibBitmap, CloneIsIndependent) {
  CDibBitmap dib;
  ASSERT_TRUE(dib.Create(2, 2, 24));
  dib.SetPixel(0, 0, 0x123456);
  std::unique_ptr<CDibBitmap> copy = dib.Clone();
  ASSERT_TRUE(copy);
  // A write to the clone must not show in the source, which would happen if they shared one pixel
  // block.
  copy->SetPixel(0, 0, 0x654321);
  EXPECT_EQ(dib.GetPixel(0, 0), 0x123456);
  EXPECT_EQ(copy->GetPixel(0, 0), 0x654321);
  EXPECT_NE(copy->Pixels(), dib.Pixels());
  CDibBitmap empty;
  EXPECT_FALSE(empty.Clone());
}

TEST(DibBitmap, SaveRespectsOverwrite) {
  std::wstring dir = orvtest::MakeScratchDir(L"overwrite");
  std::wstring path = dir + L"page.bmp";
  ASSERT_TRUE(orvtest::WriteWholeFile(path, "keep me"));
  CDibBitmap dib;
  ASSERT_TRUE(dib.Create(2, 2, 24));
  // Without permission to overwrite, the save fails and the old contents are still there.
  EXPECT_FALSE(dib.SaveToFile(path.c_str(), false));
  std::string bytes;
  orvtest::ReadWholeFile(path, bytes);
  EXPECT_EQ(bytes, "keep me");
  ASSERT_TRUE(dib.SaveToFile(path.c_str(), true));
  orvtest::ReadWholeFile(path, bytes);
  // 14 bytes of file header, 40 of info header and two rows of 8 make 70; the pixels start at 14 +
  // 40 = 54.
  EXPECT_EQ(bytes.size(), 70u);
  EXPECT_EQ(U32At(bytes, 10), 54u);
  CDibBitmap empty;
  // An empty bitmap fails before a file is created, so no empty file is left behind.
  EXPECT_FALSE(empty.SaveToFile((dir + L"none.bmp").c_str(), true));
  EXPECT_FALSE(orvtest::FileExists(dir + L"none.bmp"));
  // The free function writes from a bare header and its pixels.
  ASSERT_TRUE(WriteBmpFile((dir + L"bare.bmp").c_str(), dib.Header(), dib.Pixels(), false));
  orvtest::ReadWholeFile(dir + L"bare.bmp", bytes);
  EXPECT_EQ(bytes.size(), 70u);
}

TEST(DibBitmap, CreateFromHBitmapReadsTheSystemBitmap) {
  ui::ScreenDc screen;
  ui::GdiObject<HBITMAP> bitmap(CreateCompatibleBitmap(screen.Get(), 7, 3));
  ASSERT_TRUE(bitmap);
  {
    // The inner block ends the memory context before the bitmap is read. GDI functions such as
    // GetDIBits require a bitmap that is not selected into a device context.
    ui::MemoryDc mem(screen.Get());
    mem.Select(bitmap.Get());
    RECT all = {0, 0, 7, 3};
    ui::GdiObject<HBRUSH> blue(CreateSolidBrush(RGB(0, 0, 255)));
    FillRect(mem.Get(), &all, blue.Get());
    ::SetPixel(mem.Get(), 6, 0, RGB(255, 0, 0));
  }
  CDibBitmap dib;
  ASSERT_TRUE(dib.CreateFromHBitmap(bitmap.Get()));
  EXPECT_EQ(dib.Width(), 7);
  EXPECT_EQ(dib.Height(), 3);
  // The depth follows the screen the test runs on, so both results are accepted and the expected
  // colours are chosen to match.
  ASSERT_TRUE(dib.Bits() == 24 || dib.Bits() == 32) << dib.Bits();
  // 0x00RRGGBB in a 32-bit pixel, bytes blue-green-red in a 24-bit one.
  uint32_t blue = dib.Bits() == 32 ? 0x0000FF : 0xFF0000, red = dib.Bits() == 32 ? 0xFF0000 : 0x0000FF;
  // Only the three colour bytes are compared; the fourth byte of a 32-bit pixel is left open.
  EXPECT_EQ(uint32_t(dib.GetPixel(0, 0)) & 0xFFFFFF, blue);
  EXPECT_EQ(uint32_t(dib.GetPixel(6, 0)) & 0xFFFFFF, red);
  EXPECT_FALSE(dib.CreateFromHBitmap(nullptr));
}

TEST(DibBitmap, StretchDrawAndAlphaBlend) {
  BITMAPINFO bi = {};
  // The negative height makes the target top-down, so row y starts at y x 12 in memory and can be
  // read without flipping.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 4, -2, 1, 24, BI_RGB};
  void* bits = nullptr;
  ui::ScreenDc screen;
  ui::GdiObject<HBITMAP> target(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ASSERT_TRUE(target);
  ui::MemoryDc mem(screen.Get());
  mem.Select(target.Get());
  auto at = [&](int x, int y) { return static_cast<uint8_t*>(bits) + y * 12 + x * 3; };  // rows of 12 bytes

  CDibBitmap red;
  ASSERT_TRUE(red.Create(1, 1, 24));
  red.SetPixel(0, 0, 0x0000FF);  // bytes blue 0, green 0, red 255
  EXPECT_EQ(red.StretchDraw(mem.Get(), RECT{0, 0, 4, 2}, SRCCOPY), 1);
  // GDI may hold drawing back in a batch. It is flushed before the section's memory is read
  // directly.
  GdiFlush();
  EXPECT_EQ(at(3, 1)[2], 255);
  EXPECT_EQ(at(3, 1)[0], 0);

  // Source: four pixels of blue 200 with alpha 0, 255, 128, 51.
  CDibBitmap source;
  ASSERT_TRUE(source.Create(4, 1, 32));
  const uint8_t kAlpha[] = {0, 255, 128, 51};
  // Blue stays 200 whatever the alpha, so the source is not premultiplied. The pixel with alpha 0
  // must leave the red target as it was.
  for (int x = 0; x < 4; ++x) source.SetPixel(x, 0, uint32_t(kAlpha[x]) << 24 | 200);
  ASSERT_TRUE(AlphaBlendToDC(mem.Get(), 0, 1, source.Header(), source.Pixels()));
  GdiFlush();
  struct {
    int x;
    // Each channel is source x alpha / 255 plus target x (255 - alpha) / 255, cut to whole
    // numbers. Alpha 128 gives blue 100 and red 127; alpha 51 gives 40 and 204.
    uint8_t blue, red;
  } const kExpect[] = {{0, 0, 255}, {1, 200, 0}, {2, 200 * 128 / 255, 255 * 127 / 255}, {3, 200 * 51 / 255, 255 * 204 / 255}};
  for (const auto& e : kExpect) {
    EXPECT_EQ(at(e.x, 1)[0], e.blue) << e.x;
    EXPECT_EQ(at(e.x, 1)[2], e.red) << e.x;
  }
  EXPECT_EQ(at(0, 0)[2], 255);  // the row above is not touched

  CDibBitmap eight;
  ASSERT_TRUE(eight.Create(2, 2, 8));
  // Eight-bit pixels have no alpha channel, so the blend is refused.
  EXPECT_FALSE(AlphaBlendToDC(mem.Get(), 0, 0, eight.Header(), eight.Pixels()));
}

TEST(DibInfo, DefaultPalettesAndMasks) {
  CDibInfo info;
  info.Init(2, 2, 4, BI_RGB);
  EXPECT_EQ(info.DuplicateBytes(), 40u + 16 * 4);
  const RGBQUAD& navy = info.Palette()[4];
  EXPECT_EQ(navy.rgbBlue, 128);
  EXPECT_EQ(navy.rgbRed, 0);
  EXPECT_EQ(info.Palette()[7].rgbGreen, 192);
  EXPECT_EQ(info.Palette()[15].rgbRed, 255);

  info.Init(2, 2, 8, BI_RGB);
  EXPECT_EQ(info.DuplicateBytes(), 40u + 256 * 4);
  // The first 216 entries are a 6 x 6 x 6 colour cube in steps of 55, with red changing fastest.
  // Index 118 therefore has blue 3 x 55 = 165, green 55 and red 4 x 55 = 220. Entry 216 is the
  // first one past the cube.
  const RGBQUAD& cube = info.Palette()[3 * 36 + 1 * 6 + 4];  // blue 3, green 1, red 4
  EXPECT_EQ(cube.rgbBlue, 165);
  EXPECT_EQ(cube.rgbGreen, 55);
  EXPECT_EQ(cube.rgbRed, 220);
  EXPECT_EQ(info.Palette()[216].rgbRed, 0);

  info.Init(2, 2, 16, BI_BITFIELDS);
  EXPECT_EQ(info.DuplicateBytes(), 40u + 12);
  // Asking for bit fields at 16 bits gives the 555 masks by default, red first; a 565 picture
  // needs its own masks.
  EXPECT_EQ(info.Masks()[0], 0x7C00u);
  info.Init(2, 2, 32, BI_BITFIELDS);
  EXPECT_EQ(info.Masks()[2], 0xFFu);
  info.Init(2, 2, 24, BI_RGB);
  EXPECT_EQ(info.DuplicateBytes(), 40u);
  EXPECT_EQ(info.Header().biPlanes, 1);
}

TEST(SaveFileDialog, FilterListsEachDescriptionWithItsPattern) {
  // The dialog takes pairs of description and pattern, each ended by a zero, with one more zero to
  // end the list. The comparison includes those zeros, so a missing one fails.
  EXPECT_EQ(CSaveFileDialog::BuildFilter(L"bmp", L"Bitmap Files"), WithNuls(L"Bitmap Files (*.bmp)\0*.bmp\0\0"));
  EXPECT_EQ(CSaveFileDialog::BuildFilter(L"bmp|png", L"Bitmaps|Pictures"),
            WithNuls(L"Bitmaps (*.bmp)\0*.bmp\0Pictures (*.png)\0*.png\0\0"));
}

TEST(DibBitmap, ResourceBitmapsAreReadInPlace) {
  struct {
    UINT id;
    int bits;
    uint32_t headerSize;
    bool topDown;
  } const kCases[] = {{101, 24, 40, false}, {102, 8, 40, true}, {103, 4, 12, false}};
  for (const auto& c : kCases) {
    SCOPED_TRACE(c.id);
    CDibBitmap dib;
    ASSERT_TRUE(dib.LoadFromResource(GetModuleHandleW(nullptr), c.id));
    // No ownership flag is set: the bytes belong to the loaded module, and the bitmap must not
    // free them.
    EXPECT_EQ(dib.Ownership(), 0u);
    EXPECT_EQ(dib.HeaderSize(), c.headerSize);
    EXPECT_EQ(dib.TopDown(), c.topDown);
    ExpectPattern(dib, c.bits, false, "resource");
    EXPECT_FALSE(dib.SetPixel(0, 0, 1));  // the resource section is read-only
    // Cloning is the way to an editable picture from a resource, since the copy owns its own
    // memory.
    std::unique_ptr<CDibBitmap> copy = dib.Clone();
    ASSERT_TRUE(copy);
    EXPECT_TRUE(copy->SetPixel(0, 0, 1));
    EXPECT_EQ(copy->GetPixel(0, 0), 1);
  }
  CDibBitmap none;
  // An id with no resource behind it fails like a missing file and leaves the bitmap empty.
  EXPECT_FALSE(none.LoadFromResource(GetModuleHandleW(nullptr), 999));
  EXPECT_TRUE(none.Empty());
}
