// The template strip in-process: its items follow the project's templates, clicks select
// only inside an item's picture column and tell the parent, the scroll position stays
// within the strip, a template without a picture is drawn without one, and the strip
// shares its window class with the video list.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "MenuTemplate.h"
#include "MenuTestSupport.h"
#include "ModelTestSupport.h"
#include "SkinInfo.h"
#include "TemplateListCtrl.h"
#include "VideoListCtrl.h"

namespace {

using modeltest::ProjectTest;

void Pump() {
  MSG msg;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
}

// A template whose picture is missing (a resource the program lacks).
class NoPictureTemplate final : public CMenuTemplate {
 public:
  int32_t GetKind() const override { return kDefaultMenu; }
  std::unique_ptr<CDibBitmap> GetThumbnail() const override { return nullptr; }
  const wchar_t* GetName() const override { return L"Bare"; }
};

// The strip's parent: keeps the notification codes and, like the template form, makes
// the selected template the project's.
class Parent : public UIWindow {
 public:
  Parent(CProjectProperties& project) : project_(project) {
    static UIWindowClass cls(L"OrvTemplateStripTestParent");
    Create(cls, nullptr, RECT{40, 40, 40 + 700, 40 + 200}, L"strip parent", WS_POPUP | WS_VISIBLE);
  }
  ~Parent() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  UI_END_MSG_MAP()

  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, bool&) {
    const NMHDR* hdr = reinterpret_cast<const NMHDR*>(lParam);
    codes.push_back(hdr->code);
    if (hdr->code == CItemListCtrl::kNotifySelection && strip)
      project_.SetCurrentTemplate(strip->GetSelectedTemplate());
    return 0;
  }
  int Count(UINT code) const {
    int n = 0;
    for (UINT c : codes) n += c == code;
    return n;
  }

  std::vector<UINT> codes;
  CTemplateListCtrl* strip = nullptr;

 private:
  CProjectProperties& project_;
};

class TemplateStrip : public ProjectTest {
 protected:
  // The client height gives P = 130 - T - 16 and a 16:9 picture.
  void Make(int width = 600, int height = 130) {
    ASSERT_TRUE(strip.CreateList(parent.Handle(), RECT{0, 0, width, height}, 1022));
    parent.strip = &strip;
    ColorsInfo colours;
    ASSERT_TRUE(strip.ApplySkin(HFONT(GetStockObject(DEFAULT_GUI_FONT)), colours));
  }
  int32_t Add(std::unique_ptr<CMenuTemplate> t) {
    int32_t id = t->GetId();
    project.AddTemplate(std::move(t));
    return id;
  }
  void AddBuiltIns() {
    menutest::Templates ids = menutest::AddBuiltInTemplates(project);
    noMenu = ids.noMenu;
    defaultMenu = ids.defaultMenu;
  }
  void Click(int x) {
    SendMessageW(strip.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 40));
    SendMessageW(strip.Handle(), WM_LBUTTONUP, 0, MAKELPARAM(x, 40));
  }

  int32_t noMenu = -1, defaultMenu = -1;
  Parent parent{project};
  CTemplateListCtrl strip{project};
};

TEST_F(TemplateStrip, ShowsTheTemplatesInOrderAndFramesTheCurrentOne) {
  Make();
  AddBuiltIns();
  ASSERT_EQ(strip.GetItemCount(), 2);
  EXPECT_EQ(strip.ItemAt(0).caption, L"No menu");
  EXPECT_EQ(strip.ItemAt(1).caption, L"Default menu");
  EXPECT_EQ(strip.ItemAt(0).data, noMenu);
  EXPECT_TRUE(strip.ItemAt(0).picture);
  EXPECT_EQ(strip.GetSelectedIndex(), 1);
  EXPECT_EQ(strip.GetTotalWidth(), 2 * strip.Layout().pitch);
  // A template id the strip does not list selects past the items: nothing framed.
  project.SetCurrentTemplate(999);
  EXPECT_EQ(strip.GetSelectedIndex(), 2);
  EXPECT_EQ(strip.GetSelectedTemplate(), -1);
  // A project reset frames the project's template; one the strip lacks keeps the frame.
  project.SetCurrentTemplate(noMenu);
  project.NewProject();
  EXPECT_EQ(strip.GetSelectedIndex(), 0);
}

TEST_F(TemplateStrip, AStripMadeAfterTheTemplatesListsThemToo) {
  AddBuiltIns();
  Make();
  ASSERT_EQ(strip.GetItemCount(), 2);
  EXPECT_EQ(strip.GetSelectedIndex(), 1);
  EXPECT_TRUE(strip.ItemAt(1).picture);  // pictures made once the layout is known
}

TEST_F(TemplateStrip, ClicksSelectOnlyInsideAnItemsColumn) {
  Make();
  AddBuiltIns();
  const int pitch = strip.Layout().pitch;
  struct Case {
    int x, selected;
    int32_t current;
  } cases[] = {
      {15, 1, -2},              // the dead zone at the left of "No menu"
      {pitch - 15, 1, -2},      // and at its right
      {16, 0, 0},               // inside: "No menu" becomes the template
      {20, 0, 0},               // the selected one again: no second notice
      {pitch + 15, 0, 0},
      {pitch + 16, 1, 1},
      {2 * pitch + 20, 1, 1},   // past the last item
  };
  int notices = 0;
  for (const Case& c : cases) {
    Click(c.x);
    EXPECT_EQ(strip.GetSelectedIndex(), c.selected) << c.x;
    if (c.current != -2) {
      EXPECT_EQ(project.GetCurrentTemplate(), c.current == 0 ? noMenu : defaultMenu) << c.x;
    }
    notices = parent.Count(CItemListCtrl::kNotifySelection);
  }
  EXPECT_EQ(notices, 2);
}

TEST_F(TemplateStrip, ScrollingStaysWithinTheStrip) {
  Make(600);
  AddBuiltIns();
  // Two items are narrower than the window: every scroll leaves the position at 0.
  for (WPARAM code : {WPARAM(SB_LINERIGHT), WPARAM(SB_PAGERIGHT), MAKEWPARAM(SB_THUMBTRACK, 300)}) {
    strip.ScrollFromBar(code);
    EXPECT_EQ(strip.GetScrollPosition(), 0) << code;
  }
  for (int i = 0; i < 4; ++i) Add(std::make_unique<CDefaultMenuTemplate>());
  const int pitch = strip.Layout().pitch, most = 6 * pitch - 600;
  ASSERT_GT(most, pitch);
  struct Case {
    WPARAM code;
    int position;
  } cases[] = {
      {SB_LINERIGHT, pitch},
      {SB_LINERIGHT, 2 * pitch < most ? 2 * pitch : most},
      {SB_PAGERIGHT, most},          // past the end: total width - page width
      {SB_LINERIGHT, most},
      {SB_LINELEFT, most - pitch},
      {SB_PAGELEFT, 0},
      {MAKEWPARAM(SB_THUMBTRACK, 0xFFF0), 0},  // a negative thumb position
      {MAKEWPARAM(SB_THUMBPOSITION, 50), 50},
  };
  for (const Case& c : cases) {
    strip.ScrollFromBar(c.code);
    EXPECT_EQ(strip.GetScrollPosition(), c.position) << LOWORD(c.code);
  }
  EXPECT_GT(parent.Count(CItemListCtrl::kNotifyScroll), 8);
}

TEST_F(TemplateStrip, ATemplateWithoutAPictureIsDrawnWithoutOne) {
  Make();
  Add(std::make_unique<NoPictureTemplate>());
  ASSERT_EQ(strip.GetItemCount(), 1);
  EXPECT_FALSE(strip.ItemAt(0).picture);
  // The picture column keeps the background (black); the caption band is painted.
  RECT client;
  GetClientRect(strip.Handle(), &client);
  BITMAPINFO info = {};
  info.bmiHeader = {sizeof(BITMAPINFOHEADER), client.right, -client.bottom, 1, 32, BI_RGB};
  ui::ScreenDc screen;
  void* bits = nullptr;
  ui::GdiObject<HBITMAP> bitmap(CreateDIBSection(screen.Get(), &info, DIB_RGB_COLORS, &bits, nullptr, 0));
  ui::MemoryDc mem(screen.Get());
  mem.Select(bitmap.Get());
  RedrawWindow(strip.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
  HDC dc = GetDC(strip.Handle());
  BitBlt(mem.Get(), 0, 0, client.right, client.bottom, dc, 0, 0, SRCCOPY);
  ReleaseDC(strip.Handle(), dc);
  GdiFlush();
  auto at = [&](int x, int y) { return static_cast<const uint32_t*>(bits)[y * client.right + x] & 0xFFFFFF; };
  EXPECT_EQ(at(15 + 20, 7 + 20), 0u);
  const int captionY = 7 + strip.Layout().pictureHeight + 2 + 1;
  EXPECT_EQ(at(15 + 2, captionY), 0xFFFFFFu);  // the caption's white background
}

TEST_F(TemplateStrip, WithoutRoomForAPictureThereAreNoItemsToHit) {
  Make(600, 20);
  AddBuiltIns();
  EXPECT_FALSE(strip.Layout().Valid());
  EXPECT_FALSE(strip.ItemAt(0).picture);
  Click(30);
  EXPECT_EQ(strip.GetSelectedIndex(), 1);
  strip.ScrollFromBar(SB_LINERIGHT);
  EXPECT_EQ(strip.GetScrollPosition(), 0);
}

TEST_F(TemplateStrip, SharesTheVideoListsWindowClass) {
  Make();
  CVideoListCtrl videos(project);
  ASSERT_TRUE(videos.CreateList(parent.Handle(), RECT{0, 140, 600, 200}, 1016));
  wchar_t a[64] = {}, b[64] = {};
  GetClassNameW(strip.Handle(), a, 64);
  GetClassNameW(videos.Handle(), b, 64);
  EXPECT_STREQ(a, L"VideoListCtrl");
  EXPECT_STREQ(b, L"VideoListCtrl");
  EXPECT_EQ(GetClassLongPtrW(strip.Handle(), GCW_ATOM), GetClassLongPtrW(videos.Handle(), GCW_ATOM));
  EXPECT_EQ(GetClassLongPtrW(strip.Handle(), GCL_STYLE), LONG_PTR(CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS));
}

}  // namespace
