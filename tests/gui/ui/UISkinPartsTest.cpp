// Skin parts on real windows: size limits, window regions sampled with PtInRegion, and
// what the parts paint. The skin bitmaps are drawn here with CDibBitmap and saved.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "TestEnv.h"
#include "UIBrushSkin.h"
#include "UILinerSkin.h"
#include "UIRectSkin.h"
#include "UIResForm.h"
#include "UiTestData.h"

namespace {

// The key's green byte is 0, while ColorOf gives a letter a green of 0 just when its code is a
// multiple of 256, so no letter of a picture can pass for the transparent colour.
const COLORREF kKey = RGB(255, 0, 255);

// Letters of the pictures: '.' the transparent key; others a colour of their own.
COLORREF ColorOf(char c) {
  if (c == '.') return kKey;
  // The multipliers are odd, so different characters get different bytes in each channel: 'a' (97)
  // gives 97 * 37 = 3589, & 0xFF = 5, and in full RGB(5, 91, 115). A sampled pixel therefore names
  // its source column or row.
  return RGB((c * 37) & 0xFF, (c * 59) & 0xFF, (c * 83) & 0xFF);
}

// The first row sets the bitmap's width, so rows must not be empty and the others should be as
// long as the first. The scratch directory is made once and shared by the tests, hence a different
// file name in each.
std::wstring SavePicture(const std::wstring& name, const std::vector<std::string>& rows) {
  static std::wstring dir = orvtest::MakeScratchDir(L"skinparts");
  CDibBitmap dib;
  dib.Create(int(rows[0].size()), int(rows.size()), 24);
  for (size_t y = 0; y < rows.size(); ++y)
    for (size_t x = 0; x < rows[y].size(); ++x) dib.SetPixel(int(x), int(y), ColorOf(rows[y][x]));
  std::wstring path = dir + name;
  dib.SaveToFile(path.c_str(), true);
  return path;
}

// A window whose messages go first to a handler (the skin part under test).
class TestWindow {
 public:
  using Handler = std::function<bool(HWND, UINT, WPARAM, LPARAM, LRESULT&)>;

  // The rectangle is in screen coordinates, or in the parent's for a WS_CHILD window. The handler
  // is still empty while CreateWindowExW runs, so creation messages get the default treatment; a
  // part sees messages from Route onwards.
  TestWindow(DWORD style, DWORD exStyle, RECT r, HWND parent = nullptr) {
    static ATOM atom = Register();
    hwnd = CreateWindowExW(exStyle, MAKEINTATOM(atom), L"", style, r.left, r.top, r.right - r.left,
                           r.bottom - r.top, parent, nullptr, GetModuleHandleW(nullptr), this);
  }
  ~TestWindow() {
    if (hwnd) DestroyWindow(hwnd);
  }
  // Measures the whole window with any frame; for the bare popups used here that equals the client
  // area.
  SIZE Size() const {
    RECT r;
    GetWindowRect(hwnd, &r);
    return SIZE{r.right - r.left, r.bottom - r.top};
  }
  // Goes through WM_WINDOWPOSCHANGING, which is where a routed part can clamp the size before it
  // takes effect. The zero position is ignored because of SWP_NOMOVE.
  void Resize(int w, int h) { SetWindowPos(hwnd, nullptr, 0, 0, w, h, SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE); }
  // A copy of the window region; none when it has none.
  HRGN Region() const {
    // GetWindowRgn copies into a region that must already exist, so an empty one is made first. On
    // ERROR it is deleted here; otherwise the caller owns the copy and has to delete it.
    HRGN r = CreateRectRgn(0, 0, 0, 0);
    if (GetWindowRgn(hwnd, r) == ERROR) {
      DeleteObject(r);
      return nullptr;
    }
    return r;
  }

  HWND hwnd = nullptr;
  Handler handler;

 private:
  static LRESULT CALLBACK Proc(HWND h, UINT msg, WPARAM wp, LPARAM lp) {
    // The object pointer travels as the creation parameter and is stored at WM_NCCREATE. Messages
    // that arrive before it find null user data and go to DefWindowProcW.
    if (msg == WM_NCCREATE)
      SetWindowLongPtrW(h, GWLP_USERDATA, LONG_PTR(reinterpret_cast<CREATESTRUCTW*>(lp)->lpCreateParams));
    auto* self = reinterpret_cast<TestWindow*>(GetWindowLongPtrW(h, GWLP_USERDATA));
    LRESULT result = 0;
    // A handler that returns false may still have changed the structure behind lp. DefWindowProcW
    // then gets the changed one, which is how a clamped WINDOWPOS reaches the system.
    if (self && self->handler && self->handler(h, msg, wp, lp, result)) return result;
    return DefWindowProcW(h, msg, wp, lp);
  }
  static ATOM Register() {
    WNDCLASSEXW wc = {sizeof(wc)};
    wc.style = CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS;
    wc.lpfnWndProc = Proc;
    wc.hInstance = GetModuleHandleW(nullptr);
    wc.hCursor = LoadCursorW(nullptr, IDC_ARROW);
    wc.hbrBackground = HBRUSH(COLOR_WINDOW + 1);
    wc.lpszClassName = L"OrvSkinPartTest";
    return RegisterClassExW(&wc);
  }
};

// A template, so that one function serves every kind of part with a ProcessWindowMessage. The call
// leaves out the map number, so the part handles the message under its default map.
template <class Part>
void Route(TestWindow& w, Part& part) {
  w.handler = [&part](HWND h, UINT m, WPARAM wp, LPARAM lp, LRESULT& r) {
    return part.ProcessWindowMessage(h, m, wp, lp, r);
  };
}

// What a part paints over a client area, read back pixel by pixel.
struct Capture {
  Capture(int w, int h) : width(w) {
    BITMAPINFO bi = {};
    // The negative height makes the bitmap top-down, so row 0 in memory is the top row and At
    // needs no flipping.
    bi.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 24, BI_RGB};
    bitmap.Reset(CreateDIBSection(screen.Get(), &bi, DIB_RGB_COLORS, &bits, nullptr, 0));
    mem.Select(bitmap.Get());
  }
  COLORREF At(int x, int y) {
    // GDI may batch its drawing; without the flush the bits read directly could be older than the
    // last paint.
    GdiFlush();
    // DIB rows are padded to 4 bytes: 14 pixels take 42 bytes, rounded up to 44. The bytes of a
    // pixel lie in the order blue, green, red, so they are swapped for RGB.
    const uint8_t* p = static_cast<uint8_t*>(bits) + y * ((width * 3 + 3) & ~3) + x * 3;
    return RGB(p[2], p[1], p[0]);
  }
  int width;
  // The order of the members matters: the memory DC is created from the screen DC, so it comes
  // later, and it is destroyed before the bitmap that is selected into it.
  ui::ScreenDc screen;
  ui::GdiObject<HBITMAP> bitmap;
  ui::MemoryDc mem{screen.Get()};
  void* bits = nullptr;
};

// No caption or border, so window size, client size and region coordinates all agree.
const DWORD kPopup = WS_POPUP;

}  // namespace

TEST(UISkinBase, LimitsClampSizeChanges) {
  // A limit of -1 means none. When the limits contradict each other the minimum wins: with 30 and
  // 20, an input of 25 gives 30. The same numbers go to width and height, so both axes are
  // checked.
  struct {
    int minW, maxW, in, out;
  } const kCases[] = {{10, 20, 5, 10}, {10, 20, 25, 20}, {10, 20, 15, 15}, {-1, 20, 5, 5},
                      {10, -1, 500, 500}, {30, 20, 25, 30}, {30, 20, 10, 30}, {-1, -1, 7, 7}};
  for (const auto& c : kCases) {
    UISkinBase part;
    part.minWidth = c.minW;
    part.maxWidth = c.maxW;
    part.minHeight = c.minW;
    part.maxHeight = c.maxW;
    WINDOWPOS pos = {};
    pos.cx = pos.cy = c.in;
    part.LimitWindowPos(pos);
    EXPECT_EQ(pos.cx, c.out) << c.minW << " " << c.maxW << " " << c.in;
    EXPECT_EQ(pos.cy, c.out);
  }
}

TEST(UILinerSkin, WithoutSeparatorTheWindowHasTheBitmapSize) {
  std::wstring path = SavePicture(L"liner_plain.bmp", {"abcdefghij", "abcdefghij", "abcdefghij"});
  TestWindow w(kPopup, 0, RECT{10, 10, 60, 60});
  UILinerSkin skin;
  Route(w, skin);
  LRESULT r = 0;
  EXPECT_FALSE(skin.ProcessWindowMessage(w.hwnd, WM_ERASEBKGND, 0, 0, r));  // not loaded yet: passes through
  // A separator of -1 means nothing stretches, so SetSkin itself shrinks the 50 x 50 window to 10
  // x 3.
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, UISkinItem::kNoColor, -1));
  EXPECT_EQ(w.Size().cx, 10);
  EXPECT_EQ(w.Size().cy, 3);
  // This time the routed WM_WINDOWPOSCHANGING undoes the request, as both dimensions are fixed.
  w.Resize(50, 40);
  EXPECT_EQ(w.Size().cx, 10);
  EXPECT_EQ(w.Size().cy, 3);
  // A size change marked SWP_NOSIZE passes unclamped.
  WINDOWPOS pos = {nullptr, nullptr, 0, 0, 99, 99, SWP_NOSIZE};
  SendMessageW(w.hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos));
  EXPECT_EQ(pos.cx, 99);
  // Opaque pieces: no region, and the query answers none.
  EXPECT_EQ(w.Region(), nullptr);
  // Starts as a non-null dummy, so the check proves that the query writes null and doesn't just
  // leave the variable alone.
  HRGN answer = HRGN(1);
  EXPECT_EQ(SendMessageW(w.hwnd, WM_UISKIN_GETREGION, 0, LPARAM(&answer)), 1);
  EXPECT_EQ(answer, nullptr);
}

TEST(UILinerSkin, WithSeparatorTheWidthGrowsFromTheBitmapWidth) {
  std::wstring path = SavePicture(L"liner_sep.bmp", {"abcdefghij", "abcdefghij"});
  TestWindow w(kPopup, 0, RECT{10, 10, 60, 60});
  UILinerSkin skin;
  Route(w, skin);
  // The separator column belongs to the end piece too: columns 0-3 are the start, column 4 is what
  // gets repeated, and columns 4-9 are the end. Width can grow without limit while height stays at
  // the bitmap's 2.
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, UISkinItem::kNoColor, 4));
  EXPECT_EQ(skin.SkinWidth(), 10);  // start 4 + end 6
  EXPECT_EQ(skin.minWidth, 10);
  EXPECT_EQ(skin.maxWidth, -1);
  EXPECT_EQ(w.Size().cx, 50);  // already wider than the minimum
  EXPECT_EQ(w.Size().cy, 2);
  w.Resize(5, 30);
  EXPECT_EQ(w.Size().cx, 10);
  EXPECT_EQ(w.Size().cy, 2);
  w.Resize(300, 2);
  EXPECT_EQ(w.Size().cx, 300);

  // Painting at 14 pixels repeats the separator column four times.
  w.Resize(14, 2);
  Capture cap(14, 2);
  skin.Paint(cap.mem.Get());
  // Of 14 pixels the start takes 4 and the end 6, which leaves 4 for the middle: "abcd", "eeee",
  // "efghij". The fifth 'e' is the end piece's own first column.
  const char kSeen[] = "abcdeeeeefghij";
  for (int x = 0; x < 14; ++x) EXPECT_EQ(cap.At(x, 1), ColorOf(kSeen[x])) << x;
}

TEST(UILinerSkin, OneColumnBitmapWithSeparator) {
  std::wstring path = SavePicture(L"liner_one.bmp", {"a", "a", "a"});
  TestWindow w(kPopup, 0, RECT{10, 10, 11, 11});
  UILinerSkin skin;
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, UISkinItem::kNoColor, 0));
  EXPECT_TRUE(skin.HasMiddle());
  // The minimum is 2 although the bitmap is a single column wide, and the window opened at width 1
  // is widened by SetSkin without any routed message.
  EXPECT_EQ(skin.minWidth, 2);
  EXPECT_EQ(w.Size().cx, 2);
  EXPECT_EQ(w.Size().cy, 3);
}

TEST(UILinerSkin, RegionFollowsTheStretchedPieces) {
  // Start piece columns 0-3 with a cut top-left corner; separator column 4 cut at the top;
  // end piece (columns 4-9) with a cut top-right corner.
  std::wstring path = SavePicture(L"liner_shaped.bmp", {".bcd.fghi.", "abcdefghij", "abcdefghij"});
  TestWindow w(kPopup, 0, RECT{10, 10, 20, 13});
  UILinerSkin skin;
  Route(w, skin);
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, kKey, 4));
  EXPECT_TRUE(skin.Shaped());
  // At width 10 there is no middle, so x = 4 is the end piece's cut first column. At width 20 the
  // middle covers 4-13 and the end starts at 14: 14 is cut, 15 is 'f' and 19 is the cut corner.
  // The point (20, 1) lies outside the window.
  struct {
    int width;
    std::vector<std::pair<POINT, bool>> samples;
  } const kCases[] = {
      {10, {{{0, 0}, false}, {{1, 0}, true}, {{4, 0}, false}, {{5, 0}, true}, {{9, 0}, false}, {{9, 1}, true}}},
      {20, {{{0, 0}, false}, {{4, 0}, false}, {{10, 0}, false}, {{14, 0}, false}, {{15, 0}, true},
            {{19, 0}, false}, {{19, 1}, true}, {{12, 2}, true}, {{20, 1}, false}}},
  };
  for (const auto& c : kCases) {
    // The window is already 10 x 3 for the first case, which samples the region SetSkin made; the
    // second needs the part to rebuild it on the size change.
    w.Resize(c.width, 3);
    HRGN region = w.Region();
    ASSERT_TRUE(region) << c.width;
    for (const auto& s : c.samples)
      EXPECT_EQ(PtInRegion(region, s.first.x, s.first.y) != 0, s.second) << c.width << ": " << s.first.x << "," << s.first.y;
    DeleteObject(region);
    // The region query gives the part's own copy.
    HRGN kept = nullptr;
    SendMessageW(w.hwnd, WM_UISKIN_GETREGION, 0, LPARAM(&kept));
    // This is the handle the part itself holds, not a copy, so unlike the one from Region() it
    // must not be deleted here.
    ASSERT_EQ(kept, skin.KeptRegion());
    EXPECT_FALSE(PtInRegion(kept, 0, 0));
    EXPECT_TRUE(PtInRegion(kept, c.width - 1, 1));
  }
}

TEST(UILinerSkin, OpaqueStartPieceKeepsTheWindowRectangular) {
  std::wstring path = SavePicture(L"liner_startopaque.bmp", {"abcd.fghi.", "abcdefghij"});
  TestWindow w(kPopup, 0, RECT{10, 10, 20, 12});
  UILinerSkin skin;
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, kKey, 4));
  // Cut pixels exist in columns 4 and 9, so the skin counts as shaped, but with a start piece free
  // of the key colour no region is set on the window.
  EXPECT_TRUE(skin.Shaped());
  EXPECT_EQ(w.Region(), nullptr);
}

TEST(UILinerSkin, AFramedWindowKeepsItsFrame) {
  std::wstring path = SavePicture(L"liner_framed.bmp", {".bcdefghij", "abcdefghij"});
  TestWindow w(WS_POPUP | WS_CAPTION | WS_BORDER, 0, RECT{10, 10, 100, 100});
  UILinerSkin skin;
  Route(w, skin);
  ASSERT_TRUE(skin.SetSkin(w.hwnd, path, kKey, -1));
  RECT wr, cr;
  GetWindowRect(w.hwnd, &wr);
  GetClientRect(w.hwnd, &cr);
  // The bitmap size applies to the client area here; the frame comes on top of it.
  EXPECT_EQ(cr.right, 10);
  EXPECT_EQ(cr.bottom, 2);
  POINT client = {0, 0};
  ClientToScreen(w.hwnd, &client);
  // Window regions are measured from the window's top-left corner, frame included, so client
  // pixels have to be shifted by this offset before sampling.
  int dx = client.x - wr.left, dy = client.y - wr.top;  // the client's place in window coordinates
  HRGN region = w.Region();
  ASSERT_TRUE(region);
  EXPECT_TRUE(PtInRegion(region, 1, 1));             // caption and border
  EXPECT_FALSE(PtInRegion(region, dx, dy));          // the cut client pixel
  EXPECT_TRUE(PtInRegion(region, dx + 1, dy));
  EXPECT_TRUE(PtInRegion(region, dx + 9, dy + 1));
  DeleteObject(region);
}

TEST(UILinerSkin, MissingBitmapIsLoggedAndLeavesThePartUnloaded) {
  TestWindow w(kPopup, 0, RECT{10, 10, 60, 60});
  UILinerSkin skin;
  std::wstring path = orvtest::TempDir() + L"none.bmp";
  size_t mark = uitest::LogMark();
  EXPECT_FALSE(skin.SetSkin(w.hwnd, path, UISkinItem::kNoColor, -1));
  // Comparing the whole vector also checks that the failure is logged exactly once.
  EXPECT_EQ(uitest::LogLinesSince(mark), std::vector<std::string>{"UILinerSkin::SetSkin - failed to load '" +
                                                                     orvtest::ToUtf8(path) + "'"});
  EXPECT_FALSE(skin.Loaded());
  EXPECT_EQ(w.Size().cx, 50);
  UIResForm rect;
  rect.formType = UIResForm::kRect;
  // A liner part refuses a form description of another type.
  EXPECT_FALSE(skin.ApplyFormSkin(w.hwnd, rect));
}

TEST(UIRectSkin, NinePiecesAroundTheCentre) {
  // 5 x 5 with the centre at (2, 2) by default; the centre pixel 'm' fills the middle.
  std::wstring path = SavePicture(L"rect.bmp", {"abcde", "fghij", "klmno", "pqrst", "uvwxy"});
  TestWindow w(kPopup, 0, RECT{10, 10, 22, 19});  // client 12 x 9
  UIRectSkin skin;
  Route(w, skin);
  RectFormInfo info;
  info.imageFile = path;
  ASSERT_TRUE(skin.SetSkin(w.hwnd, info));
  EXPECT_FALSE(skin.Shaped());
  EXPECT_EQ(w.Region(), nullptr);
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kCentre).Color(), ColorOf('m'));

  Capture cap(12, 9);
  skin.Paint(cap.mem.Get());
  struct {
    int x, y;
    char c;
  } const kSeen[] = {
      {0, 0, 'a'}, {1, 1, 'g'},  {2, 0, 'c'},  {8, 0, 'c'},  {9, 0, 'c'},  {10, 0, 'd'}, {11, 1, 'j'},
      {0, 2, 'k'}, {0, 5, 'k'},  {1, 6, 'l'},  {5, 5, 'm'},  {9, 4, 'm'},  {10, 4, 'n'}, {11, 6, 'o'},
      {9, 7, 'r'}, {0, 8, 'u'},  {11, 8, 'y'}, {10, 7, 's'}, {4, 8, 'w'},
  };
  for (const auto& s : kSeen) EXPECT_EQ(cap.At(s.x, s.y), ColorOf(s.c)) << s.x << "," << s.y;
}

TEST(UIRectSkin, CutCornersShapeTheWindow) {
  std::wstring path = SavePicture(L"rect_shaped.bmp", {".bcd.", "fghij", "klmno", "pqrst", ".vwxy"});
  TestWindow w(kPopup, 0, RECT{10, 10, 30, 25});  // 20 x 15
  UIRectSkin skin;
  Route(w, skin);
  RectFormInfo info;
  info.imageFile = path;
  info.tColor.Set(kKey);
  // An explicit background colour replaces the centre pixel 'm' as the fill.
  info.bkColor.Set(RGB(1, 2, 3));
  ASSERT_TRUE(skin.SetSkin(w.hwnd, info));
  EXPECT_TRUE(skin.Shaped());
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kCentre).Color(), RGB(1, 2, 3));
  HRGN region = w.Region();
  ASSERT_TRUE(region);
  // Three corners of the picture are cut and the bottom right 'y' is not, so (19, 14) stays
  // inside; (20, 7) is just past the right edge.
  const std::pair<POINT, bool> kSamples[] = {
      {{0, 0}, false}, {{1, 0}, true}, {{10, 0}, true}, {{19, 0}, false}, {{18, 0}, true},
      {{0, 14}, false}, {{1, 14}, true}, {{19, 14}, true}, {{10, 7}, true}, {{20, 7}, false},
  };
  for (const auto& s : kSamples) EXPECT_EQ(PtInRegion(region, s.first.x, s.first.y) != 0, s.second) << s.first.x << "," << s.first.y;
  DeleteObject(region);
  // After a resize the region follows the new size.
  w.Resize(30, 15);
  region = w.Region();
  // The cut corner has moved from x = 19 to x = 29, and the old place is now part of the stretched
  // top edge.
  EXPECT_FALSE(PtInRegion(region, 29, 0));
  EXPECT_TRUE(PtInRegion(region, 19, 0));
  DeleteObject(region);
}

TEST(UIRectSkin, ExplicitCentre) {
  std::wstring path = SavePicture(L"rect_centre.bmp", {"abcde", "fghij", "klmno", "pqrst", "uvwxy"});
  TestWindow w(kPopup, 0, RECT{10, 10, 15, 15});
  UIRectSkin skin;
  RectFormInfo info;
  info.imageFile = path;
  info.centerX = 1;
  info.centerY = 3;
  ASSERT_TRUE(skin.SetSkin(w.hwnd, info));
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kTopLeft).Width(), 1);
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kTopLeft).Height(), 3);
  // The right-hand pieces begin at the centre column itself, so the width is 5 - 1 = 4 and not 3.
  // The centre colour is the pixel at column 1, row 3: 'q'.
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kTopRight).Width(), 4);
  EXPECT_EQ(skin.PieceAt(UIRectSkin::kCentre).Color(), ColorOf('q'));
}

TEST(UIBrushSkin, BitmapFixesTheSizeAndAColourFillsOtherwise) {
  std::wstring path = SavePicture(L"brush.bmp", {"abcdef", "abcdef", "abcdef", "abcdef"});
  TestWindow parent(kPopup, 0, RECT{100, 100, 400, 400});
  TestWindow w(WS_CHILD, 0, RECT{5, 7, 105, 107}, parent.hwnd);
  UIBrushSkin skin;
  Route(w, skin);
  BrushSkinInfo info;
  info.imageFile = path;
  ASSERT_TRUE(skin.SetSkin(w.hwnd, info));
  EXPECT_EQ(w.Size().cx, 6);
  EXPECT_EQ(w.Size().cy, 4);
  RECT r;
  GetWindowRect(w.hwnd, &r);
  // Two points make up the rectangle; a null source window means screen coordinates. Child
  // positions are relative to the parent, so a resize that mixed up the two systems would show
  // here as a shift.
  MapWindowPoints(nullptr, parent.hwnd, reinterpret_cast<POINT*>(&r), 2);
  EXPECT_EQ(r.left, 5);  // a child keeps its place in its parent
  EXPECT_EQ(r.top, 7);
  Capture cap(6, 4);
  skin.Paint(cap.mem.Get(), RECT{0, 0, 6, 4});
  EXPECT_EQ(cap.At(5, 3), ColorOf('f'));

  TestWindow plain(kPopup, 0, RECT{10, 10, 60, 40});
  UIBrushSkin colour;
  BrushSkinInfo missing;
  missing.imageFile = orvtest::TempDir() + L"none.bmp";
  missing.bkColor.Set(RGB(7, 8, 9));
  size_t mark = uitest::LogMark();
  // A missing image is logged once but is no failure, since the background colour can still fill
  // the area.
  EXPECT_TRUE(colour.SetSkin(plain.hwnd, missing));
  EXPECT_EQ(uitest::LogLinesSince(mark).size(), 1u);
  plain.Resize(70, 30);
  EXPECT_EQ(plain.Size().cx, 70);
  Capture fill(4, 4);
  colour.Paint(fill.mem.Get(), RECT{0, 0, 4, 4});
  EXPECT_EQ(fill.At(3, 3), RGB(7, 8, 9));
}

TEST(UISkinBase, APopupKeepsItsScreenPlaceWhenItsSizeIsClamped) {
  std::wstring path = SavePicture(L"brush_popup.bmp", {"ab", "ab"});
  TestWindow owner(kPopup, 0, RECT{300, 300, 500, 500});
  TestWindow popup(kPopup, 0, RECT{40, 50, 140, 150}, owner.hwnd);
  UIBrushSkin skin;
  BrushSkinInfo info;
  info.imageFile = path;
  ASSERT_TRUE(skin.SetSkin(popup.hwnd, info));
  RECT r;
  GetWindowRect(popup.hwnd, &r);
  // The second window is an owner, not a parent, so the place is in screen coordinates. Converting
  // it to the owner's would put the popup at 40 - 300 = -260, 50 - 300 = -250.
  EXPECT_EQ(r.left, 40);
  EXPECT_EQ(r.top, 50);
  EXPECT_EQ(r.right, 42);
}

TEST(UISkinBase, EachKindAnswersItsRowsOfTheMessageTable) {
  std::wstring liner = SavePicture(L"table_liner.bmp", {"abcd", "abcd"});
  std::wstring rect = SavePicture(L"table_rect.bmp", {"abc", "def", "ghi"});
  const RECT place = {10, 10, 60, 60};
  TestWindow lw(kPopup, 0, place), rw(kPopup, 0, place), bw(kPopup, 0, place);
  UILinerSkin linerPart;
  UIRectSkin rectPart;
  UIBrushSkin brushPart;
  // None of the three parts is routed: the loops below call them directly, so the answers are the
  // parts' own and not DefWindowProcW's.
  ASSERT_TRUE(linerPart.SetSkin(lw.hwnd, liner, UISkinItem::kNoColor, -1));
  RectFormInfo rectInfo;
  rectInfo.imageFile = rect;
  ASSERT_TRUE(rectPart.SetSkin(rw.hwnd, rectInfo));
  // An empty description is accepted: the brush part loads with no bitmap and so with no size
  // limits.
  ASSERT_TRUE(brushPart.SetSkin(bw.hwnd, BrushSkinInfo()));
  struct Kind {
    const char* name;
    UISkinBase& part;
    HWND hwnd;
  } const kinds[] = {{"liner", linerPart, lw.hwnd}, {"rect", rectPart, rw.hwnd}, {"brush", brushPart, bw.hwnd}};

  // -1: goes on; otherwise consumed with that result. Columns: liner, rect, brush.
  WINDOWPOS pos = {};
  HRGN region = nullptr;
  struct {
    UINT msg;
    LPARAM lParam;
    LRESULT answers[3];
  } const kRows[] = {
      {WM_UISKIN_GETREGION, LPARAM(&region), {1, -1, -1}},
      {WM_ERASEBKGND, 0, {1, 1, 1}},
      {WM_SIZE, 0, {1, 1, -1}},
      {WM_PAINT, 0, {0, 0, 0}},
      {WM_WINDOWPOSCHANGING, LPARAM(&pos), {-1, -1, -1}},
  };
  for (const auto& row : kRows) {
    for (int k = 0; k < 3; ++k) {
      SCOPED_TRACE(testing::Message() << kinds[k].name << " message 0x" << std::hex << row.msg);
      // Reset for each call, because a part that clamps writes into this shared structure.
      pos = WINDOWPOS{nullptr, nullptr, 0, 0, 500, 500, 0};
      // An arbitrary marker: a message that goes on must leave the result untouched.
      LRESULT result = 12345;
      bool consumed = kinds[k].part.ProcessWindowMessage(kinds[k].hwnd, row.msg, 0, row.lParam, result);
      EXPECT_EQ(consumed, row.answers[k] != -1);
      EXPECT_EQ(result, consumed ? row.answers[k] : 12345);
      // Another map's turn: the part takes part in none.
      EXPECT_FALSE(kinds[k].part.ProcessWindowMessage(kinds[k].hwnd, row.msg, 0, row.lParam, result, 1));
    }
  }
  // The size change went on clamped: the liner and brush parts' limits, none for the rect.
  const LONG clamped[] = {4, 500, 500};
  // The liner cuts 500 to its bitmap's 4 columns. The brush part has no image here, so it passes
  // 500 just as the rect part does.
  for (int k = 0; k < 3; ++k) {
    pos = WINDOWPOS{nullptr, nullptr, 0, 0, 500, 500, 0};
    LRESULT result = 0;
    kinds[k].part.ProcessWindowMessage(kinds[k].hwnd, WM_WINDOWPOSCHANGING, 0, LPARAM(&pos), result);
    EXPECT_EQ(pos.cx, clamped[k]) << kinds[k].name;
  }
}
