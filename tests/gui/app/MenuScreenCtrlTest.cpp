// The menu screen's picture control in-process: the view for client sizes and picture
// shapes, the arrow-key table, and on a real window the edits that reach the project
// (keys, drags by posted mouse messages, refused moves), the fall-back page, and what
// the view paints (black for "No menu", the guides, the 4:3 bands).
#include <gtest/gtest.h>

#include <memory>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "MenuScreenCtrl.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"

namespace {

using modeltest::ProjectTest;

struct ViewCase {
  int width, height;
  int32_t tvType;
  RECT view;
};

TEST(MenuScreenView, FollowsClientSizeAndPictureShape) {
  const ViewCase cases[] = {
      {640, 360, kTvType4x3, {80, 0, 560, 360}},
      {640, 360, kTvType16x9, {0, 0, 640, 360}},
      {641, 360, kTvType4x3, {80, 0, 561, 360}},   // an odd spare column goes to the view
      {640, 361, kTvType4x3, {79, 0, 561, 361}},   // 481.33 rounds to 481
      {480, 360, kTvType4x3, {0, 0, 480, 360}},
      {400, 360, kTvType4x3, {-40, 0, 440, 360}},  // narrower than 4:3: the view overhangs
      {640, 0, kTvType4x3, {320, 0, 320, 0}},      // minimised: an empty view
      {0, 0, kTvType16x9, {0, 0, 0, 0}},
      {640, 360, 0, {0, 0, 640, 360}},             // an unknown shape shows the whole area
  };
  for (const ViewCase& c : cases) {
    RECT r = CMenuScreenCtrl::ViewRectFor(c.width, c.height, c.tvType);
    EXPECT_TRUE(EqualRect(&r, &c.view)) << c.width << "x" << c.height << " tv " << c.tvType << ": " << r.left
                                        << "," << r.top << "," << r.right << "," << r.bottom;
  }
}

TEST(MenuScreenKeys, ArrowTableMovesOrResizesByOnePixel) {
  struct Case {
    UINT key;
    bool shift, ctrl, changes;
    RECT delta;  // added to {100, 100, 200, 160}
  } cases[] = {
      {VK_UP, false, false, true, {0, -1, 0, -1}},    {VK_DOWN, false, false, true, {0, 1, 0, 1}},
      {VK_LEFT, false, false, true, {-1, 0, -1, 0}},  {VK_RIGHT, false, false, true, {1, 0, 1, 0}},
      {VK_UP, true, false, true, {0, -1, 0, 0}},      {VK_DOWN, true, false, true, {0, 1, 0, 0}},
      {VK_LEFT, true, false, true, {-1, 0, 0, 0}},    {VK_RIGHT, true, false, true, {1, 0, 0, 0}},
      {VK_UP, false, true, true, {0, 0, 0, -1}},      {VK_DOWN, false, true, true, {0, 0, 0, 1}},
      {VK_LEFT, false, true, true, {0, 0, -1, 0}},    {VK_RIGHT, false, true, true, {0, 0, 1, 0}},
      {VK_UP, true, true, false, {}},                 {VK_LEFT, true, true, false, {}},
      {VK_HOME, false, false, false, {}},             {'A', true, false, false, {}},
  };
  for (const Case& c : cases) {
    RECT r = {100, 100, 200, 160};
    EXPECT_EQ(CMenuScreenCtrl::ApplyArrowKey(c.key, c.shift, c.ctrl, r), c.changes) << c.key;
    RECT want = {100 + c.delta.left, 100 + c.delta.top, 200 + c.delta.right, 160 + c.delta.bottom};
    EXPECT_TRUE(EqualRect(&r, &want)) << "key " << c.key << " shift " << c.shift << " ctrl " << c.ctrl;
  }
}

TEST(MenuScreenKeys, ShrinkingStopsAtTheTrackersMinimum) {
  struct Case {
    RECT before, after;
    bool kept;
  } cases[] = {
      {{0, 0, 21, 30}, {0, 0, 20, 30}, true},   // down to 20 wide
      {{0, 0, 20, 30}, {0, 0, 19, 30}, false},  // not below
      {{0, 0, 30, 20}, {0, 1, 30, 20}, false},
      {{0, 0, 10, 30}, {0, 0, 11, 30}, true},   // an already small button may grow
      {{0, 0, 10, 30}, {1, 0, 11, 30}, true},   // and move
      {{0, 0, 10, 30}, {0, 0, 9, 30}, false},
  };
  for (const Case& c : cases)
    EXPECT_EQ(CMenuScreenCtrl::KeepsMinimumSize(c.before, c.after), c.kept)
        << c.after.left << "," << c.after.top << "," << c.after.right << "," << c.after.bottom;
}

// A top-level window that holds the screen at 640 x 360.
class Holder : public UIWindow {
 public:
  Holder() {
    static UIWindowClass cls(L"OrvMenuScreenTestHolder");
    Create(cls, nullptr, RECT{30, 30, 30 + 700, 30 + 420}, L"menu screen holder", WS_POPUP | WS_VISIBLE);
  }
  ~Holder() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Holder)
  UI_END_MSG_MAP()
};

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// The client area as the control paints it.
class Shot {
 public:
  Shot(HWND window, int w, int h) : width_(w) {
    BITMAPINFO info = {};
    info.bmiHeader = {sizeof(BITMAPINFOHEADER), w, -h, 1, 32, BI_RGB};
    bitmap_.Reset(CreateDIBSection(screen_.Get(), &info, DIB_RGB_COLORS, &bits_, nullptr, 0));
    mem_.Select(bitmap_.Get());
    SendMessageW(window, WM_PRINTCLIENT, WPARAM(mem_.Get()), PRF_CLIENT);
    GdiFlush();
  }
  COLORREF At(int x, int y) const {
    uint32_t v = static_cast<const uint32_t*>(bits_)[y * width_ + x];
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
  }
  // Whether any pixel of the column (or row) between two bounds has the colour.
  bool ColumnHas(int x, int top, int bottom, COLORREF c) const {
    for (int y = top; y < bottom; ++y)
      if (At(x, y) == c) return true;
    return false;
  }
  bool RowHas(int y, int left, int right, COLORREF c) const {
    for (int x = left; x < right; ++x)
      if (At(x, y) == c) return true;
    return false;
  }

 private:
  int width_;
  ui::ScreenDc screen_;
  ui::GdiObject<HBITMAP> bitmap_;
  ui::MemoryDc mem_{screen_.Get()};
  void* bits_ = nullptr;
};

constexpr COLORREF kPageColour = RGB(0x20, 0x40, 0x60);
constexpr COLORREF kYellow = RGB(255, 255, 0);
constexpr COLORREF kRed = RGB(255, 0, 0);
constexpr COLORREF kBlack = RGB(0, 0, 0);

class MenuScreen : public ProjectTest {
 protected:
  MenuScreen() {
    templates = menutest::AddBuiltInTemplates(project);
    project.SetCurrentMenu(project.Menus().RootId());
    root = project.Menus().GetFirstMenu();
    root->background.type = CMenuBackground::kColor;
    root->background.fillColor = kPageColour;
    one = AddButton(RECT{100, 100, 200, 160});
    two = AddButton(RECT{300, 100, 400, 160});
    root->buttons.ComputeNavigation();
    root->buttons.SelectButton(one->Id());
    EXPECT_TRUE(screen.CreatePanel(holder.Handle(), RECT{10, 10, 650, 370}, 1023));
    project.SetModified(false);
    project.shutdownPrompt = false;
    Pump();
  }
  ~MenuScreen() override {
    screen.Destroy();
    BYTE keys[256] = {};
    SetKeyboardState(keys);
  }

  CMenuButton* AddButton(RECT r) {
    CMenuButton* b = root->buttons.NewButton(-1);
    b->SetPixelRect(RECT{0, 0, 640, 360}, r);
    return b;
  }
  RECT PixelRect(const CMenuButton* b) {
    RECT r;
    b->GetPixelRect(screen.ComputeView(), r);
    return r;
  }
  void Key(UINT key, bool shift, bool ctrl) {
    BYTE keys[256] = {};
    if (shift) keys[VK_SHIFT] = keys[VK_LSHIFT] = 0x80;
    if (ctrl) keys[VK_CONTROL] = keys[VK_LCONTROL] = 0x80;
    SetKeyboardState(keys);
    SendMessageW(screen.Handle(), WM_KEYDOWN, key, 1);
  }
  // A mouse drag as the window gets it: press, two moves, release (posted, so the
  // tracker's own loop takes the moves and the release).
  void Drag(POINT from, int dx, int dy) {
    HWND w = screen.Handle();
    PostMessageW(w, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(from.x, from.y));
    PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + dx / 2, from.y + dy / 2));
    PostMessageW(w, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(from.x + dx, from.y + dy));
    PostMessageW(w, WM_LBUTTONUP, 0, MAKELPARAM(from.x + dx, from.y + dy));
    Pump();
  }
  bool Edited() const { return project.IsModified() && project.shutdownPrompt; }

  menutest::Templates templates;
  CMenuPage* root = nullptr;
  CMenuButton* one = nullptr;
  CMenuButton* two = nullptr;
  Holder holder;
  CMenuScreenCtrl screen;
};

TEST_F(MenuScreen, ViewSizeBecomesTheMenuFrameSize) {
  project.SetTvType(kTvType4x3);
  RECT view = screen.ComputeView();
  EXPECT_EQ(view.left, 80);
  EXPECT_EQ(project.GetStoredMenuFrameSize().cx, 480);
  EXPECT_EQ(project.GetStoredMenuFrameSize().cy, 360);
  project.SetTvType(kTvType16x9);
  screen.ComputeView();
  EXPECT_EQ(project.GetStoredMenuFrameSize().cx, 640);
}

TEST_F(MenuScreen, ArrowKeysEditTheSelectedButtonAndMarkTheProject) {
  struct Case {
    UINT key;
    bool shift, ctrl;
    RECT want;
  } cases[] = {
      {VK_RIGHT, false, false, {101, 100, 201, 160}},
      {VK_LEFT, true, false, {100, 100, 201, 160}},  // Shift+Left widens to the left
      {VK_LEFT, false, true, {100, 100, 200, 160}},  // Ctrl+Left narrows from the right
      {VK_DOWN, false, false, {100, 101, 200, 161}},
      {VK_UP, true, true, {100, 101, 200, 161}},     // both modifiers: nothing
  };
  for (const Case& c : cases) {
    Key(c.key, c.shift, c.ctrl);
    RECT r = PixelRect(one);
    EXPECT_TRUE(EqualRect(&r, &c.want)) << c.key << ": " << r.left << "," << r.top << "," << r.right << "," << r.bottom;
    EXPECT_TRUE(EqualRect(&screen.TrackerRect(), &c.want)) << c.key;
  }
  EXPECT_TRUE(Edited());
  RECT two = PixelRect(this->two);
  RECT wantTwo = {300, 100, 400, 160};
  EXPECT_TRUE(EqualRect(&two, &wantTwo));
}

TEST_F(MenuScreen, ModifiersAreReadWhenTheArrowComes) {
  // Shift went down while the screen had the focus and came up elsewhere: its key-up
  // never arrived, but the next arrow is a plain move.
  Key(VK_SHIFT, true, false);
  Key(VK_RIGHT, false, false);
  RECT r = PixelRect(one), want = {101, 100, 201, 160};
  EXPECT_TRUE(EqualRect(&r, &want)) << r.left << "," << r.right;
}

TEST_F(MenuScreen, RefusedKeysChangeNothing) {
  // Button one sits against the frame's left edge and touches button two.
  RECT frame = screen.ComputeView();
  one->SetPixelRect(frame, RECT{0, 100, 300, 160});
  root->buttons.ComputeNavigation();
  const float x0 = one->x0, x1 = one->x1;
  struct {
    UINT key;
    bool shift, ctrl;
  } refused[] = {{VK_LEFT, false, false}, {VK_LEFT, true, false}, {VK_RIGHT, false, false}, {VK_RIGHT, false, true}};
  for (const auto& k : refused) {
    Key(k.key, k.shift, k.ctrl);
    EXPECT_EQ(one->x0, x0) << k.key;
    EXPECT_EQ(one->x1, x1) << k.key;
  }
  EXPECT_FALSE(project.IsModified());
  EXPECT_FALSE(project.shutdownPrompt);
  // Ctrl+Left shrinks it, but never below the tracker's minimum width.
  one->SetPixelRect(frame, RECT{0, 100, 21, 160});
  Key(VK_LEFT, false, true);
  Key(VK_LEFT, false, true);
  RECT r = PixelRect(one);
  EXPECT_EQ(r.right - r.left, 20);
}

TEST_F(MenuScreen, DraggingMovesTheButtonByTheViewFraction) {
  Drag(POINT{150, 130}, 60, 40);
  RECT r = PixelRect(one), want = {160, 140, 260, 200};
  EXPECT_TRUE(EqualRect(&r, &want)) << r.left << "," << r.top << "," << r.right << "," << r.bottom;
  EXPECT_FLOAT_EQ(one->x0, 160.0f / 640.0f);
  EXPECT_FLOAT_EQ(one->y0, 140.0f / 360.0f);
  EXPECT_TRUE(Edited());
  EXPECT_NE(screen.LastDragCursor(), LoadCursorW(nullptr, IDC_NO));
}

TEST_F(MenuScreen, DraggingOntoAnotherButtonShowsNoAndChangesNothing) {
  const float x0 = one->x0, y0 = one->y0;
  Drag(POINT{150, 130}, 200, 0);
  EXPECT_EQ(screen.LastDragCursor(), LoadCursorW(nullptr, IDC_NO));
  EXPECT_EQ(one->x0, x0);
  EXPECT_EQ(one->y0, y0);
  RECT r = PixelRect(one);
  EXPECT_TRUE(EqualRect(&screen.TrackerRect(), &r));
  EXPECT_FALSE(project.IsModified());
}

TEST_F(MenuScreen, PressSelectsTheButtonUnderThePointOrNone) {
  Drag(POINT{350, 130}, 0, 0);  // a click on button two
  EXPECT_EQ(root->buttons.selected, two->Id());
  EXPECT_EQ(two->state, 2);
  EXPECT_EQ(one->state, 1);
  Drag(POINT{500, 300}, 0, 0);  // a click beside every button
  EXPECT_EQ(root->buttons.selected, -1);
  EXPECT_FALSE(project.IsModified());
}

TEST_F(MenuScreen, NoMenuShowsABlackViewWithTheGuideAndTakesNoEdits) {
  project.SetCurrentTemplate(templates.noMenu);
  Shot shot(screen.Handle(), 640, 360);
  EXPECT_EQ(shot.At(320, 180), kBlack);
  EXPECT_EQ(shot.At(150, 130), kBlack);  // no button drawn
  // The safe-area guide: 6 % in from each side (38 and 22 pixels at 640 x 360).
  EXPECT_TRUE(shot.RowHas(22, 38, 602, kYellow));
  EXPECT_TRUE(shot.ColumnHas(601, 22, 338, kYellow));
  Key(VK_RIGHT, false, false);
  Drag(POINT{150, 130}, 60, 40);
  RECT r = PixelRect(one), want = {100, 100, 200, 160};
  EXPECT_TRUE(EqualRect(&r, &want));
  EXPECT_FALSE(project.IsModified());
}

TEST_F(MenuScreen, FourByThreeShowsBandsAndARedFrame) {
  project.SetTvType(kTvType4x3);
  Shot shot(screen.Handle(), 640, 360);
  EXPECT_EQ(shot.At(40, 180), kBlack);
  EXPECT_EQ(shot.At(600, 180), kBlack);
  EXPECT_TRUE(shot.ColumnHas(79, 0, 360, kRed));
  EXPECT_TRUE(shot.ColumnHas(560, 0, 360, kRed));
  EXPECT_EQ(shot.At(100, 300), kPageColour);
  EXPECT_EQ(shot.At(555, 300), kPageColour);
}

TEST_F(MenuScreen, TheFocusIsOutlinedAndTheCursorFollowsTheTracker) {
  Shot unfocused(screen.Handle(), 640, 360);
  SetFocus(screen.Handle());
  EXPECT_TRUE(screen.HasFocus());
  Shot focused(screen.Handle(), 640, 360);
  EXPECT_NE(focused.At(1, 200), unfocused.At(1, 200));  // the outline, XORed over the page
  EXPECT_EQ(focused.At(320, 200), unfocused.At(320, 200));

  // Over the selected button's corner grip: a sizing cursor; inside it: the move cursor;
  // beside every button: the arrow.
  POINT origin = {0, 0};
  ClientToScreen(screen.Handle(), &origin);
  struct Case {
    POINT at;
    LPCWSTR cursor;
  } cases[] = {{{101, 101}, IDC_SIZENWSE}, {{150, 130}, IDC_SIZEALL}, {{500, 300}, IDC_ARROW}};
  for (const Case& c : cases) {
    SetCursorPos(origin.x + c.at.x, origin.y + c.at.y);
    SendMessageW(screen.Handle(), WM_SETCURSOR, WPARAM(screen.Handle()), MAKELPARAM(HTCLIENT, WM_MOUSEMOVE));
    EXPECT_EQ(GetCursor(), LoadCursorW(nullptr, c.cursor)) << c.at.x << "," << c.at.y;
  }
}

TEST_F(MenuScreen, APageIdThatNamesNoPageShowsTheRootPage) {
  project.SetCurrentMenu(987654);
  Shot shot(screen.Handle(), 640, 360);
  EXPECT_EQ(shot.At(600, 300), kPageColour);
  Key(VK_RIGHT, false, false);
  RECT r = PixelRect(one), want = {101, 100, 201, 160};
  EXPECT_TRUE(EqualRect(&r, &want));
}

TEST_F(MenuScreen, WithoutAnyPageTheViewIsBlackAndInputIsHarmless) {
  project.Menus().Clear();
  root = nullptr;
  Shot shot(screen.Handle(), 640, 360);
  EXPECT_EQ(shot.At(600, 300), kBlack);
  Key(VK_RIGHT, false, false);
  Drag(POINT{150, 130}, 60, 40);
  EXPECT_FALSE(project.IsModified());
}

TEST_F(MenuScreen, ARemovedClipLeavesNoSelectionOfAGoneButton) {
  root->buttons.selected = 424242;  // the id of a button that went with its clip
  project.AssetRemoved().Fire(7);
  EXPECT_EQ(root->buttons.selected, -1);
  project.AssetRemoved().Fire(8);  // a selection that still names a button stays
  root->buttons.SelectButton(two->Id());
  project.AssetRemoved().Fire(9);
  EXPECT_EQ(root->buttons.selected, two->Id());
}

}  // namespace
