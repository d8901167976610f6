// The strips' shared base: layout figures, hit testing with its dead zones, the scroll
// bar's table and clamping, the notifications, and painting (an item without picture,
// the selection frame) on a real window.
#include <gtest/gtest.h>

#include <vector>

#include "GdiOwners.h"
#include "ItemListCtrl.h"
#include "SkinInfo.h"

namespace {

// Inputs and expected results of one ComputeLayout call; picture is the picture's height in
// pixels.
struct LayoutCase {
  int clientHeight, textHeight;
  bool fourByThree;
  int picture, width, pitch;
};

// The picture height is the client height less the text height less 16, the width follows at 16:9
// or 4:3 rounded down, and the pitch adds 30: 110 - 16 - 16 = 78, 78 * 16 / 9 = 138, 138 + 30 =
// 168.
TEST(ItemListLayout, FiguresFollowClientAndTextHeight) {
  const LayoutCase cases[] = {
      {110, 16, false, 78, 138, 168},  // the product strip, 16:9
      {110, 16, true, 78, 104, 134},   // the same at 4:3
      {130, 16, false, 98, 174, 204},  // a taller strip
      {130, 16, true, 98, 130, 160},
      {130, 14, false, 100, 177, 207},
      {17, 0, false, 1, 1, 31},        // the smallest picture that still fits
      {16, 0, false, 0, 0, 0},         // no room: no layout, so never a pitch to divide by
      {10, 16, true, 0, 0, 0},
      {0, 0, false, 0, 0, 0},
  };
  for (const LayoutCase& c : cases) {
    ItemListLayout l = CItemListCtrl::ComputeLayout(c.clientHeight, c.textHeight, c.fourByThree);
    EXPECT_EQ(l.pictureHeight, c.picture) << c.clientHeight << "/" << c.textHeight;
    EXPECT_EQ(l.pictureWidth, c.width) << c.clientHeight << "/" << c.textHeight;
    EXPECT_EQ(l.pitch, c.pitch) << c.clientHeight << "/" << c.textHeight;
    EXPECT_EQ(l.Valid(), c.pitch > 0);
  }
}

// The expected values follow from position + x: divided by the pitch it gives the item, and the
// remainder must lie strictly between 15 and pitch - 15. Position 204 with x 16 gives 220, so item
// 1, remainder 16; 508 gives index 2, which a strip of two items refuses.
TEST(ItemListLayout, HitTestLeavesFifteenPixelsEachSideToNoItem) {
  struct Case {
    int position, x, pitch, count, index;
  } cases[] = {
      {0, 15, 204, 3, -1},   // the left dead zone ends at 15 inclusive
      {0, 16, 204, 3, 0},
      {0, 188, 204, 3, 0},
      {0, 189, 204, 3, -1},  // pitch - 15
      {0, 203, 204, 3, -1},
      {0, 204 + 16, 204, 3, 1},
      {204, 16, 204, 3, 1},  // scrolled by one pitch
      {0, 2 * 204 + 100, 204, 2, -1},  // past the last item
      {0, -5, 204, 3, -1},
      {0, 100, 0, 3, -1},    // no layout
      {0, 100, -7, 3, -1},
      {0, 100, 204, 0, -1},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CItemListCtrl::HitTestAt(c.position, c.x, c.pitch, c.count), c.index)
        << c.position << " " << c.x << " " << c.pitch;
}

// With a pitch of 204 and a page of 600, a line moves one pitch, a page moves 600, and moves to
// the left stop at 0. No total width is passed in, so the right end is not limited here; that and
// a negative thumb value are left to SetScrollPos.
TEST(ItemListLayout, ScrollBarCommandTable) {
  struct Case {
    int code, thumb, position, expected;
  } cases[] = {
      {SB_LINELEFT, 0, 300, 96},   {SB_LINELEFT, 0, 100, 0},  {SB_LINERIGHT, 0, 100, 304},
      {SB_PAGELEFT, 0, 700, 100},  {SB_PAGELEFT, 0, 100, 0},  {SB_PAGERIGHT, 0, 100, 700},
      {SB_THUMBPOSITION, 321, 0, 321}, {SB_THUMBTRACK, 0xFFFF, 0, -1},  // a signed 16-bit number
      {SB_ENDSCROLL, 50, 77, 77},  {SB_TOP, 0, 77, 77},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CItemListCtrl::ScrollTarget(c.code, c.thumb, c.position, 204, 600), c.expected) << c.code;
}

// A parent that keeps what the strip tells it.
class Parent : public UIWindow {
 public:
  Parent() {
    static UIWindowClass cls;
    Create(cls, nullptr, RECT{0, 0, 900, 200}, L"strip parent", WS_POPUP);
  }
  // Destroys the window while the Parent part still exists, so messages sent during destruction do
  // not reach a half-destroyed object.
  ~Parent() override { Destroy(); }
  std::vector<UINT> codes;
  CItemListCtrl::ScrollState last = {};
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  UI_END_MSG_MAP()
  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, bool&) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    codes.push_back(hdr->code);
    // The cast holds for kNotifyScroll alone, whose NMHDR is the head of a ScrollState. The state
    // is copied so that tests can read it after the notification has returned.
    if (hdr->code == CItemListCtrl::kNotifyScroll) last = *reinterpret_cast<const CItemListCtrl::ScrollState*>(lParam);
    return 0;
  }
};

// Makes the base's inner steps callable from the tests and counts the layout changes it reports.
class Strip : public CItemListCtrl {
 public:
  using CItemListCtrl::AppendItem;
  using CItemListCtrl::CreatePictureBitmap;
  using CItemListCtrl::NotifySelection;
  using CItemListCtrl::PaintStrip;
  using CItemListCtrl::SetSelectedRaw;
  using CItemListCtrl::UpdateTotalWidth;
  int layouts = 0;

 protected:
  void OnLayoutChanged() override { ++layouts; }
};

// Fills the given bitmap and returns the same handle. The memory DC is gone by the time the caller
// gets it, which matters because a bitmap can be selected into one DC at a time.
HBITMAP Solid(HBITMAP bitmap, COLORREF colour, int w, int h) {
  ui::ScreenDc screen;
  ui::MemoryDc dc(screen.Get());
  dc.Select(bitmap);
  ui::GdiObject<HBRUSH> brush(CreateSolidBrush(colour));
  RECT r = {0, 0, w, h};
  FillRect(dc.Get(), &r, brush.Get());
  return bitmap;
}

// The parent is declared before the strip, so it outlives the strip, which is its child and
// notifies it.
struct StripFixture : ::testing::Test {
  Parent parent;
  Strip strip;
  ui::GdiObject<HFONT> font{CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma")};
  ColorsInfo colours;
  void SetUp() override {
    ASSERT_TRUE(strip.CreateList(parent.Handle(), RECT{0, 0, 600, 130}, 1016));
    colours.background.Set(RGB(10, 20, 30));
    colours.border.Set(RGB(250, 200, 0));
    colours.textBack.Set(RGB(40, 40, 40));
  }
};

TEST_F(StripFixture, SkinGivesLayoutAndScrollState) {
  EXPECT_EQ(strip.GetControlId(), 1016u);
  EXPECT_EQ(strip.GetPageWidth(), 600);
  EXPECT_FALSE(strip.Layout().Valid());
  EXPECT_FALSE(strip.ApplySkin(nullptr, colours));
  // A stock brush is a valid GDI handle, so a mere null check would let it through. Both refusals
  // must leave the layout and the parent untouched.
  EXPECT_FALSE(strip.ApplySkin(HFONT(GetStockObject(BLACK_BRUSH)), colours));  // not a font
  EXPECT_EQ(strip.layouts, 0);
  EXPECT_TRUE(parent.codes.empty());

  ASSERT_TRUE(strip.ApplySkin(font.Get(), colours));
  EXPECT_EQ(strip.layouts, 1);
  TEXTMETRICW tm = {};
  {
    HDC dc = GetDC(strip.Handle());
    // The text height depends on the font the system really supplies, so it is measured from the
    // strip's own font instead of being written as a number.
    HGDIOBJ old = SelectObject(dc, strip.GetFont());
    GetTextMetricsW(dc, &tm);
    SelectObject(dc, old);
    ReleaseDC(strip.Handle(), dc);
  }
  const ItemListLayout& l = strip.Layout();
  EXPECT_EQ(l.textHeight, tm.tmHeight);
  EXPECT_EQ(l.pictureHeight, 130 - l.textHeight - 16);
  EXPECT_EQ(l.pitch, l.pictureHeight * 16 / 9 + 30);
  ASSERT_EQ(parent.codes, std::vector<UINT>{CItemListCtrl::kNotifyScroll});
  EXPECT_EQ(parent.last.hdr.idFrom, 1016u);
  EXPECT_EQ(parent.last.pageWidth, 600);
}

// The end is the total width less the page. With a text height of 14 the pitch is 207, so five
// items give 1035 - 600 = 435, and one line to the left gives 228.
TEST_F(StripFixture, ScrollPositionClampsToTheEndFirstThenZero) {
  ASSERT_TRUE(strip.ApplySkin(font.Get(), colours));
  const int pitch = strip.Layout().pitch;
  for (int i = 0; i < 5; ++i) strip.AppendItem(nullptr, i, L"clip", 100 + i);
  strip.UpdateTotalWidth();
  EXPECT_EQ(strip.GetTotalWidth(), 5 * pitch);
  strip.SetScrollPos(100000);
  EXPECT_EQ(strip.GetScrollPosition(), 5 * pitch - 600);
  EXPECT_EQ(parent.last.position, 5 * pitch - 600);
  strip.ScrollFromBar(MAKEWPARAM(SB_LINELEFT, 0));
  EXPECT_EQ(strip.GetScrollPosition(), 5 * pitch - 600 - pitch);
  strip.SetScrollPos(-40);
  EXPECT_EQ(strip.GetScrollPosition(), 0);

  // A strip narrower than its window stays at 0 whatever it is asked.
  Strip narrow;
  ASSERT_TRUE(narrow.CreateList(parent.Handle(), RECT{0, 0, 600, 130}, 1022));
  ASSERT_TRUE(narrow.ApplySkin(font.Get(), colours));
  narrow.AppendItem(nullptr, 1, L"one", 1);
  narrow.UpdateTotalWidth();
  // Here the end is negative, for example 207 - 600 = -393. Limiting to the end first and to 0
  // second gives 0; the reverse order would leave -393.
  narrow.ScrollFromBar(MAKEWPARAM(SB_LINERIGHT, 0));
  EXPECT_EQ(narrow.GetScrollPosition(), 0);

  // An index outside the items yields 0, which an item's data could also hold. FindItem below
  // searches by the second argument of AppendItem, not by this data.
  EXPECT_EQ(strip.GetItemData(4), 104);
  EXPECT_EQ(strip.GetItemData(5), 0);
  EXPECT_EQ(strip.GetItemData(-1), 0);
  EXPECT_EQ(strip.FindItem(3), 3);
  EXPECT_EQ(strip.FindItem(9), -1);
}

TEST_F(StripFixture, PaintsPicturesCaptionsAndTheFrameOfTheSelection) {
  ASSERT_TRUE(strip.ApplySkin(font.Get(), colours));
  const ItemListLayout& l = strip.Layout();
  const int wp = l.pictureWidth, p = l.pictureHeight, t = l.textHeight;
  strip.AppendItem(Solid(strip.CreatePictureBitmap(), RGB(0, 200, 0), wp, p), 1, L"first", 1);
  strip.AppendItem(nullptr, 2, L"no picture", 2);  // drawn without one
  strip.UpdateTotalWidth();
  strip.SetSelectedRaw(1);

  BITMAPINFO bi = {};
  // The negative height makes the rows run from the top down, so pixel (x, y) is at y * 600 + x.
  bi.bmiHeader = {sizeof(BITMAPINFOHEADER), 600, -130, 1, 32, BI_RGB};
  void* bits = nullptr;
  ui::ScreenDc screen;
  // Declared before the memory DC so that it is released after it; GDI does not delete a bitmap
  // still selected into a DC.
  ui::GdiObject<HBITMAP> dib(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
  ui::MemoryDc dc(screen.Get());
  dc.Select(dib.Get());
  RECT client = {0, 0, 600, 130};
  strip.PaintStrip(dc.Get(), client);
  // GDI may batch drawing calls, so they must be finished before the bits are read directly.
  GdiFlush();
  auto at = [&](int x, int y) {
    // A DIB pixel keeps red in the high byte and COLORREF keeps it in the low one: 0x00FAC800
    // becomes RGB(250, 200, 0).
    uint32_t v = static_cast<uint32_t*>(bits)[y * 600 + x];
    return RGB((v >> 16) & 255, (v >> 8) & 255, v & 255);
  };
  // Left edge of the second item's picture; at a pitch of 207 it is 222.
  const int x1 = l.pitch + 15;
  EXPECT_EQ(at(5, 5), RGB(10, 20, 30));                      // background
  EXPECT_EQ(at(15 + wp / 2, 7 + p / 2), RGB(0, 200, 0));     // first picture
  EXPECT_EQ(at(x1 + wp / 2, 7 + p / 2), RGB(10, 20, 30));    // no picture: background shows
  EXPECT_EQ(at(x1 + 1, 7 + p + 2 + 1), RGB(40, 40, 40));     // its caption band
  EXPECT_EQ(at(x1 - 5, 7 + p / 2), RGB(250, 200, 0));        // the selection's outer frame
  EXPECT_EQ(at(x1 - 4, 7 + p / 2), RGB(250, 200, 0));        // and the inner one
  EXPECT_EQ(at(x1 - 3, 7 + p / 2), RGB(10, 20, 30));
  EXPECT_EQ(at(x1 + wp + 4, 7 + p + t + 6), RGB(250, 200, 0));  // bottom-right corner, exclusive bound
  EXPECT_EQ(at(15 - 5, 7 + p / 2), RGB(10, 20, 30));         // the unselected item has none

  strip.NotifySelection();
  EXPECT_EQ(parent.codes.back(), CItemListCtrl::kNotifySelection);
}

}  // namespace
