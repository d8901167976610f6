// The video list in-process: the drop-position and automatic-scroll tables, item sizes
// at 4:3 and 16:9, the project's events, and drags driven by mouse messages on a real
// window (threshold, drop, drop next to itself, lost capture, automatic scrolling that
// ends with the button).
#include <gtest/gtest.h>

#include <list>
#include <memory>
#include <vector>

#include "ProjectProperties.h"
#include "SkinInfo.h"
#include "VideoAsset.h"
#include "VideoListCtrl.h"

namespace {

// The gap is found from position + x, in strip coordinates. With a pitch of 204, 307 is one pitch
// and 103 over; 103 is past the half of 102, so gap 2 is nearest. Gaps `selected` and `selected +
// 1` touch the dragged item and give -1. Results are held between 0 and `count`.
TEST(VideoListTables, DropPositionIsTheNearestGapButNeverNextToTheDraggedItem) {
  struct Case {
    int position, x, count, selected, drop;
  } cases[] = {
      {0, 0, 3, 1, 0},            // before the first item
      {0, 102, 3, 1, 0},          // exactly half a pitch still counts to the left gap
      {0, 103, 3, 1, -1},         // the gap before the selected item: no move
      {0, 204 + 103, 3, 1, -1},   // the gap after it: no move
      {0, 2 * 204 + 103, 3, 1, 3},
      {0, 9 * 204, 3, 1, 3},      // far right: after the last item
      {204, 0, 3, 2, 1},          // scrolled by a pitch
      {0, 0, 3, 0, -1},           // the first item dropped before itself
      {0, -30, 3, 1, 0},          // left of the strip: the first gap
  };
  for (const Case& c : cases)
    EXPECT_EQ(CVideoListCtrl::DropIndexAt(c.position, c.x, 204, c.count, c.selected), c.drop) << c.x;
  // A list too low for pictures has a pitch of 0, so this input does occur; it must give no drop
  // position.
  EXPECT_EQ(CVideoListCtrl::DropIndexAt(0, 50, 0, 3, 1), -1);  // no pitch
  EXPECT_EQ(CVideoListCtrl::DropIndexAt(0, 50, -4, 3, 1), -1);
}

// The step is the pitch divided by the distance to the end, so scrolling is faster nearer the
// edge. On the left 204 / 14 gives 14; on the right the distance is 601 - x, so 586 gives 204 / 15
// = 13. At x = 0 there is no distance to divide by and the step is 1. Points outside 0 to 600 do
// not scroll.
TEST(VideoListTables, AutomaticScrollStepsNearTheEnds) {
  struct Case {
    int x, direction, step;
  } cases[] = {
      {0, CVideoListCtrl::kScrollLeft, 1},    {1, CVideoListCtrl::kScrollLeft, 204},
      {2, CVideoListCtrl::kScrollLeft, 102},  {14, CVideoListCtrl::kScrollLeft, 14},
      {15, CVideoListCtrl::kScrollNone, 0},   {300, CVideoListCtrl::kScrollNone, 0},
      {585, CVideoListCtrl::kScrollNone, 0},  {586, CVideoListCtrl::kScrollRight, 13},
      {599, CVideoListCtrl::kScrollRight, 102}, {600, CVideoListCtrl::kScrollRight, 204},
      {601, CVideoListCtrl::kScrollNone, 0},  {-1, CVideoListCtrl::kScrollNone, 0},
  };
  for (const Case& c : cases) {
    CVideoListCtrl::AutoScroll s = CVideoListCtrl::AutoScrollAt(c.x, 600, 204);
    EXPECT_EQ(s.direction, c.direction) << c.x;
    EXPECT_EQ(s.step, c.step) << c.x;
  }
}

std::unique_ptr<CDibBitmap> Picture(int w, int h, COLORREF colour) {
  auto dib = std::make_unique<CDibBitmap>();
  dib->Create(w, h, 24);
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) dib->SetPixel(x, y, colour);
  return dib;
}

// The form's part the list relies on: the selection becomes the current clip.
class Parent : public UIWindow {
 public:
  Parent(CProjectProperties& project) : project_(project) {
    static UIWindowClass cls;
    Create(cls, nullptr, RECT{100, 100, 740, 300}, L"video list parent", WS_POPUP | WS_VISIBLE);
  }
  // The window is destroyed here, while the object is still a Parent, so messages sent during
  // destruction can still reach its own handler.
  ~Parent() override { Destroy(); }
  CVideoListCtrl* list = nullptr;
  int selections = 0;
  UI_BEGIN_MSG_MAP(Parent)
    UI_MESSAGE_HANDLER(WM_NOTIFY, OnNotify)
  UI_END_MSG_MAP()
  LRESULT OnNotify(UINT, WPARAM, LPARAM lParam, bool&) {
    // `list` is null until SetUp sets it; notifications before that are ignored.
    if (reinterpret_cast<const NMHDR*>(lParam)->code == CItemListCtrl::kNotifySelection && list) {
      ++selections;
      const int i = list->GetSelectedIndex();
      // An index of -1 means nothing is selected and is passed on as clip -1; otherwise the item's
      // data is the clip id.
      project_.SetCurrentAsset(i < 0 ? -1 : list->GetItemData(i));
    }
    return 0;
  }

 private:
  CProjectProperties& project_;
};

// The member order matters: parent and list hold references to the project, so it is made first
// and destroyed after them. The list is destroyed before the parent that owns its window.
class VideoList : public ::testing::Test {
 protected:
  CProjectProperties project;
  Parent parent{project};
  CVideoListCtrl list{project};
  ui::GdiObject<HFONT> font{CreateFontW(-12, 0, 0, 0, FW_NORMAL, 0, 0, 0, DEFAULT_CHARSET, 0, 0, 0, 0, L"Tahoma")};
  ColorsInfo colours;

  void SetUp() override {
    // Set before any clip is added, because adding one selects it and the parent must pass that
    // selection to the project.
    parent.list = &list;
    ASSERT_TRUE(list.CreateList(parent.Handle(), RECT{0, 0, 600, 130}, 1016));
    ASSERT_TRUE(list.ApplySkin(font.Get(), colours));
  }

  // A clip as the media library makes one, added the way the project adds it.
  int32_t AddClip(int32_t id, const wchar_t* name, AspectPair aspect = AspectPair(16, 9)) {
    auto clip = std::make_unique<CVideoAsset>(id, 720, 576, L"mpeg2video", L"mp2", L"mpeg",
                                              Picture(64, 36, RGB(0, 160, 0)), MediaPosition(0, 0));
    clip->SetPath((std::wstring(L"C:\\clips\\") + name + L".mpg").c_str());
    clip->SetDisplayAspect(aspect.width, aspect.height);
    // The plain pointer is taken before the move, which leaves `clip` empty.
    CVideoAsset* raw = clip.get();
    project.Media().SetAt(id, std::move(clip));
    std::list<int32_t> order;
    project.GetAssetsOrder(order);
    order.push_back(id);
    project.SetAssetsOrder(order);
    // Fired last, when the project's media and order already hold the clip, so a listener that
    // looks either up finds it.
    project.AssetAdded().Fire(raw);
    return id;
  }
  std::list<int32_t> Order() {
    std::list<int32_t> order;
    project.GetAssetsOrder(order);
    return order;
  }
  // The ids as the list shows them; Order() gives the project's side, and the drop test compares
  // both.
  std::vector<int32_t> Items() {
    std::vector<int32_t> ids;
    for (int i = 0; i < list.GetItemCount(); ++i) ids.push_back(list.ItemAt(i).id);
    return ids;
  }
  // Read from the bitmap itself, not from the layout, so a thumbnail left at its old size is
  // noticed. Without a bitmap the zeroed structure gives 0.
  int PictureWidth(int index) {
    BITMAP bm = {};
    GetObjectW(list.ItemAt(index).picture.Get(), sizeof(bm), &bm);
    return bm.bmWidth;
  }
  // The middle of item i's picture, in client coordinates.
  POINT ItemPoint(int i) { return POINT{list.Layout().pitch * i - list.GetScrollPosition() + 15 + 40, 50}; }
  // SendMessageW returns after the list has handled the message, so a test can check the result on
  // its next line. The real cursor does not move.
  void Mouse(UINT msg, POINT p) {
    SendMessageW(list.Handle(), msg, msg == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(p.x, p.y));
  }
};

// With a text height of 14, p is 130 - 14 - 16 = 100. At 16:9 the picture is 177 wide, the pitch
// 207 and the strip 2 * 207 + 4 = 418; at 4:3 these become 133, 163 and 330. The divisions
// truncate, so the expected values must multiply before they divide.
TEST_F(VideoList, ItemSizesFollowTheTvShapeAndReachTheProject) {
  AddClip(1, L"one");
  AddClip(2, L"two");
  const int t = list.Layout().textHeight;
  const int p = 130 - t - 16;
  EXPECT_EQ(list.Layout().pictureWidth, p * 16 / 9);
  EXPECT_EQ(list.Layout().pitch, p * 16 / 9 + 30);
  EXPECT_EQ(list.GetTotalWidth(), 2 * (p * 16 / 9 + 30) + 4);
  EXPECT_EQ(project.GetClipItemSize().cx, p * 16 / 9);
  EXPECT_EQ(project.GetClipItemSize().cy, p + t + 2);
  EXPECT_EQ(PictureWidth(1), p * 16 / 9);

  project.SetTvType(kTvType4x3);
  EXPECT_EQ(list.Layout().pictureWidth, p * 4 / 3);
  EXPECT_EQ(list.Layout().pitch, p * 4 / 3 + 30);
  EXPECT_EQ(project.GetClipItemSize().cx, p * 4 / 3);
  EXPECT_EQ(PictureWidth(0), p * 4 / 3);  // every thumbnail made again
  EXPECT_EQ(PictureWidth(1), p * 4 / 3);
  EXPECT_EQ(list.GetTotalWidth(), 2 * (p * 4 / 3 + 30) + 4);
}

TEST_F(VideoList, KeepsTheRelativeScrollPositionAcrossTvShapes) {
  // Eight clips make the strip much wider than the 600 pixel window, so that half its width is a
  // position the list can really scroll to in both shapes.
  for (int i = 1; i <= 8; ++i) AddClip(i, L"clip");
  list.SetScrollPos(list.GetTotalWidth() / 2);
  const double before = double(list.GetScrollPosition()) / list.GetTotalWidth();
  project.SetTvType(kTvType4x3);
  EXPECT_EQ(list.GetScrollPosition(), int(list.GetTotalWidth() * before));
}

TEST_F(VideoList, AddedClipIsSelectedAndScrolledIntoView) {
  // The ids start at 11 so that an index cannot pass for an id: index 3 is clip 14.
  for (int i = 1; i <= 4; ++i) AddClip(10 + i, L"clip");
  EXPECT_EQ(list.GetSelectedIndex(), 3);
  EXPECT_EQ(project.GetCurrentAsset(), 14);
  EXPECT_EQ(list.GetScrollPosition(), list.GetTotalWidth() - 600);
  EXPECT_EQ(Items(), (std::vector<int32_t>{11, 12, 13, 14}));
}

TEST_F(VideoList, RemovingTheSelectedClipSelectsItsNeighbour) {
  for (int i = 1; i <= 3; ++i) AddClip(i, L"clip");
  project.SetCurrentAsset(1);
  // The click goes the whole way: the list selects item 1, notifies the parent, and the parent
  // makes clip 2 current.
  Mouse(WM_LBUTTONDOWN, ItemPoint(1));
  Mouse(WM_LBUTTONUP, ItemPoint(1));
  ASSERT_EQ(project.GetCurrentAsset(), 2);
  project.RemoveAsset(2);
  EXPECT_EQ(Items(), (std::vector<int32_t>{1, 3}));
  EXPECT_EQ(project.GetCurrentAsset(), 3);  // the next one
  project.RemoveAsset(3);
  EXPECT_EQ(project.GetCurrentAsset(), 1);  // the last one that is left
  project.RemoveAsset(1);
  EXPECT_EQ(list.GetSelectedIndex(), -1);
  EXPECT_EQ(project.GetCurrentAsset(), -1);
  // An empty strip still has the fixed 4 pixels that are added to the items' widths.
  EXPECT_EQ(list.GetTotalWidth(), 4);
  EXPECT_EQ(list.GetScrollPosition(), 0);
}

TEST_F(VideoList, RemovingAClipBeforeTheSelectionKeepsTheSameClipSelected) {
  for (int i = 1; i <= 3; ++i) AddClip(i, L"clip");
  // The clip added last is the selected one, at index 2. Removing an item before it must lower the
  // index to 1 while the id stays 3.
  ASSERT_EQ(list.GetSelectedIndex(), 2);
  project.RemoveAsset(1);
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(list.ItemAt(1).id, 3);
  EXPECT_EQ(project.GetCurrentAsset(), 3);
}

// 15 is the last pixel of the dead zone. Unlike the template strip, which keeps its selection on
// such a click, this list drops it. The press must not arm a drag either, as there is no item to
// carry.
TEST_F(VideoList, ClickInADeadZoneClearsTheSelection) {
  AddClip(1, L"one");
  ASSERT_EQ(project.GetCurrentAsset(), 1);
  Mouse(WM_LBUTTONDOWN, POINT{15, 50});
  Mouse(WM_LBUTTONUP, POINT{15, 50});
  EXPECT_EQ(list.GetSelectedIndex(), -1);
  EXPECT_EQ(project.GetCurrentAsset(), -1);
  EXPECT_FALSE(list.IsArmed());
}

TEST_F(VideoList, ProjectResetRebuildsFromTheOrderAndSelectsTheCurrentClip) {
  AddClip(1, L"one");
  AddClip(2, L"two");
  AddClip(3, L"three");
  project.SetAssetsOrder({3, 1, 2});
  project.SetCurrentAsset(1);
  // Counted after the adds, which notify as well. The rebuild itself must stay silent, since the
  // parent answers a notification by writing the current clip back to the project.
  const int selectionsBefore = parent.selections;
  project.ProjectReset().Fire();
  EXPECT_EQ(Items(), (std::vector<int32_t>{3, 1, 2}));
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(parent.selections, selectionsBefore);  // no 1026
}

// Follows one drag from press to drop: 3 pixels are still a click, 4 start it. From then on the
// list holds the capture and shows a layered window as the drag image, and both must be gone after
// the drop.
TEST_F(VideoList, DragStartsAtFourPixelsAndDropsIntoTheGap) {
  AddClip(1, L"one");
  AddClip(2, L"two");
  AddClip(3, L"three");
  POINT down = ItemPoint(0);
  Mouse(WM_LBUTTONDOWN, down);
  ASSERT_EQ(project.GetCurrentAsset(), 1);
  Mouse(WM_MOUSEMOVE, POINT{down.x + 3, down.y});
  EXPECT_FALSE(list.IsDragging());
  Mouse(WM_MOUSEMOVE, POINT{down.x + 4, down.y});
  ASSERT_TRUE(list.IsDragging());
  ASSERT_TRUE(list.DragImageWindow());
  EXPECT_TRUE(IsWindowVisible(list.DragImageWindow()));
  EXPECT_EQ(GetCapture(), list.Handle());
  EXPECT_EQ(GetWindowLongW(list.DragImageWindow(), GWL_EXSTYLE) & WS_EX_LAYERED, WS_EX_LAYERED);

  // Next to itself: no drop position, the drop is refused.
  Mouse(WM_MOUSEMOVE, POINT{list.Layout().pitch - 10, 50});
  EXPECT_EQ(list.GetDropIndex(), -1);
  EXPECT_FALSE(list.DragImage().IsDropAllowed());

  const POINT gap = {list.Layout().pitch * 2 + 10, 50};  // between two and three
  Mouse(WM_MOUSEMOVE, gap);
  EXPECT_EQ(list.GetDropIndex(), 2);
  EXPECT_TRUE(list.DragImage().IsDropAllowed());
  Mouse(WM_LBUTTONUP, gap);
  EXPECT_FALSE(list.IsDragging());
  EXPECT_FALSE(list.DragImageWindow());
  EXPECT_EQ(list.GetDropIndex(), -1);
  EXPECT_NE(GetCapture(), list.Handle());
  // Gap 2 is counted with the dragged clip still in place. Once clip 1 is taken out, the ones
  // behind it move up, so it lands at index 1.
  EXPECT_EQ(Order(), (std::list<int32_t>{2, 1, 3}));
  EXPECT_EQ(Items(), (std::vector<int32_t>{2, 1, 3}));
  EXPECT_EQ(list.GetSelectedIndex(), 1);
  EXPECT_EQ(project.GetCurrentAsset(), 1);
  EXPECT_TRUE(project.IsModified());
}

TEST_F(VideoList, DropBeforeTheFirstMovesToTheFront) {
  AddClip(1, L"one");
  AddClip(2, L"two");
  AddClip(3, L"three");
  POINT down = ItemPoint(2);
  Mouse(WM_LBUTTONDOWN, down);
  Mouse(WM_MOUSEMOVE, POINT{down.x - 10, down.y});
  // 20 is near enough to the start for gap 0, yet outside the 15 pixel zone where automatic
  // scrolling would begin.
  Mouse(WM_MOUSEMOVE, POINT{20, 50});
  Mouse(WM_LBUTTONUP, POINT{20, 50});
  EXPECT_EQ(Order(), (std::list<int32_t>{3, 1, 2}));
}

TEST_F(VideoList, LostCaptureEndsTheDragWithoutADrop) {
  AddClip(1, L"one");
  AddClip(2, L"two");
  AddClip(3, L"three");
  // Cleared after the clips are added, so a set flag below could come only from the cancelled
  // drags.
  project.SetModified(false);
  const UINT ends[] = {WM_CAPTURECHANGED, WM_CANCELMODE};
  // Both endings run on the same list, so the second round also shows that the first left nothing
  // behind that stops a new drag.
  for (UINT end : ends) {
    POINT down = ItemPoint(0);
    Mouse(WM_LBUTTONDOWN, down);
    Mouse(WM_MOUSEMOVE, POINT{down.x + 10, down.y});
    // Half a pitch and 5 pixels into the third item, just past its middle, so the nearest gap is
    // the one after it.
    const POINT gap = {list.Layout().pitch * 2 + list.Layout().pitch / 2 + 5, 50};  // after the last
    Mouse(WM_MOUSEMOVE, gap);
    ASSERT_EQ(list.GetDropIndex(), 3) << end;
    if (end == WM_CAPTURECHANGED) {
      // Another window of ours takes the mouse.
      SetCapture(parent.Handle());
      // Windows sends WM_CAPTURECHANGED to the list when the parent takes the capture. It is
      // released again so that the next round starts without a capture.
      ReleaseCapture();
    } else {
      SendMessageW(list.Handle(), WM_CANCELMODE, 0, 0);
    }
    EXPECT_FALSE(list.IsDragging()) << end;
    EXPECT_FALSE(list.DragImageWindow()) << end;
    EXPECT_EQ(list.GetDropIndex(), -1) << end;
    Mouse(WM_LBUTTONUP, gap);  // the button comes up later: nothing is dropped
    EXPECT_EQ(Order(), (std::list<int32_t>{1, 2, 3})) << end;
    EXPECT_FALSE(project.IsModified()) << end;
  }
}

TEST_F(VideoList, AutomaticScrollRunsInTheEndZonesAndStopsAtButtonUp) {
  for (int i = 1; i <= 8; ++i) AddClip(i, L"clip");
  // Adding the clips scrolled the strip to its end; the test needs room to scroll right.
  list.SetScrollPos(0);
  POINT down = ItemPoint(1);
  Mouse(WM_LBUTTONDOWN, down);
  Mouse(WM_MOUSEMOVE, POINT{down.x + 10, down.y});
  ASSERT_TRUE(list.IsDragging());
  // 598 is 601 - 598 = 3 from the end, so the step is a third of the pitch.
  Mouse(WM_MOUSEMOVE, POINT{598, 50});
  EXPECT_EQ(list.GetScrollDirection(), CVideoListCtrl::kScrollRight);
  EXPECT_EQ(list.GetScrollStep(), list.Layout().pitch / 3);
  // The timer message is sent by hand: the test runs no message loop, so a real one would not be
  // delivered, and this gives exactly one step.
  SendMessageW(list.Handle(), WM_TIMER, CVideoListCtrl::kTimerScrollRight, 0);
  EXPECT_EQ(list.GetScrollPosition(), list.Layout().pitch / 3);
  // Into the middle: scrolling stops; to the left end: it runs left at its own step.
  Mouse(WM_MOUSEMOVE, POINT{300, 50});
  EXPECT_EQ(list.GetScrollDirection(), CVideoListCtrl::kScrollNone);
  Mouse(WM_MOUSEMOVE, POINT{2, 50});
  EXPECT_EQ(list.GetScrollDirection(), CVideoListCtrl::kScrollLeft);
  EXPECT_EQ(list.GetScrollStep(), list.Layout().pitch / 2);
  SendMessageW(list.Handle(), WM_TIMER, CVideoListCtrl::kTimerScrollLeft, 0);
  // The strip stood at a third of the pitch and the step is half of it, so the full step would end
  // below 0.
  EXPECT_EQ(list.GetScrollPosition(), 0);  // no further than the start
  SendMessageW(list.Handle(), WM_TIMER, CVideoListCtrl::kTimerScrollLeft, 0);
  EXPECT_EQ(list.GetScrollPosition(), 0);

  // A drop in the end zone ends the scrolling with the drag.
  Mouse(WM_LBUTTONUP, POINT{2, 50});
  EXPECT_EQ(list.GetScrollDirection(), CVideoListCtrl::kScrollNone);
  // Timer messages that arrive after the drop must find no direction set and leave the strip where
  // it is.
  SendMessageW(list.Handle(), WM_TIMER, CVideoListCtrl::kTimerScrollLeft, 0);
  SendMessageW(list.Handle(), WM_TIMER, CVideoListCtrl::kTimerScrollRight, 0);
  EXPECT_EQ(list.GetScrollPosition(), 0);
  MSG m;
  // Gives a timer that is still set time to fall due. Windows reports WM_TIMER when the queue is
  // looked at, so the peek below would then find one.
  Sleep(300);
  EXPECT_FALSE(PeekMessageW(&m, list.Handle(), WM_TIMER, WM_TIMER, PM_NOREMOVE));  // the timer is gone
}

TEST_F(VideoList, WithoutRoomForPicturesNothingIsHitOrDragged) {
  CVideoListCtrl tiny(project);
  // Only 10 pixels high: less than the 16 that the layout takes off besides the text, so no height
  // is left for a picture and the pitch is 0.
  ASSERT_TRUE(tiny.CreateList(parent.Handle(), RECT{0, 140, 600, 150}, 1099));
  ASSERT_TRUE(tiny.ApplySkin(font.Get(), colours));
  // Both lists listen to the same project, so the clip appears in `tiny` too.
  AddClip(1, L"one");
  EXPECT_EQ(tiny.Layout().pitch, 0);
  EXPECT_EQ(tiny.GetItemCount(), 1);
  EXPECT_FALSE(tiny.ItemAt(0).picture);  // drawn without one
  SendMessageW(tiny.Handle(), WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(40, 5));
  SendMessageW(tiny.Handle(), WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(80, 5));
  EXPECT_EQ(tiny.GetSelectedIndex(), -1);
  EXPECT_FALSE(tiny.IsDragging());
  // Paints the item that has no picture. No check follows; getting through the painting is the
  // test.
  RedrawWindow(tiny.Handle(), nullptr, nullptr, RDW_INVALIDATE | RDW_UPDATENOW);
}

}  // namespace
