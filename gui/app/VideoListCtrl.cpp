/*
 * The strip keeps its items in step with the project's assets and turns mouse input into
 * selection, scrolling and reordering. A press selects and arms, movement past a threshold starts
 * the drag, and release asks the project to move the asset; the items themselves are rearranged
 * only when the order event arrives. Positions are in content pixels: an item's index times the
 * layout's pitch, less the scroll position, gives its client x. The selected index names the
 * dragged item throughout, so code that changes the items or selection must keep it right or end
 * the drag.
 */
#include "VideoListCtrl.h"

#include <windowsx.h>

#include <algorithm>
#include <list>
#include <utility>

#include "ClipPropertiesForm.h"
#include "ProjectProperties.h"
#include "SkinInfo.h"
#include "UIResManager.h"
#include "VideoAsset.h"

namespace {

constexpr int kTotalWidthExtra = 4;

POINT PointOf(LPARAM lParam) { return POINT{GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam)}; }

}  // namespace

// Rounds the pointer's content position to the nearest gap. With pitch 100, scroll position 50 and
// x 120, the content position is 170; the remainder 70 exceeds half a pitch, so gap 1 becomes gap
// 2. With item 1 or item 2 selected, that gap would leave the order unchanged and the result is
// -1. Positions beyond the last item are limited to count.
int CVideoListCtrl::DropIndexAt(int position, int x, int pitch, int count, int selected) {
  if (pitch <= 0) return -1;
  const int at = std::max(position + x, 0);
  int index = at / pitch;
  if (at - pitch * index > pitch / 2) ++index;
  index = std::min(index, count);
  if (index == selected || index == selected + 1) return -1;
  return index;
}

// The step grows as the pointer nears the right edge: with pitch 100, a distance of 9 gives 10
// pixels per tick and a distance of 1 gives 50. In a strip so narrow that the zones overlap, the
// left one wins because it is tested first. A pointer outside the client width does not scroll.
CVideoListCtrl::AutoScroll CVideoListCtrl::AutoScrollAt(int x, int clientWidth, int pitch) {
  // Column 0 has its own step because the division below it would be by zero.
  if (x >= 0 && x < kScrollZone) return {kScrollLeft, x == 0 ? 1 : pitch / x};
  const int fromRight = clientWidth - x;
  if (x >= 0 && fromRight >= 0 && fromRight < kScrollZone) return {kScrollRight, pitch / (fromRight + 1)};
  return {kScrollNone, 0};
}

CVideoListCtrl::CVideoListCtrl(CProjectProperties& project) : project_(project) {}

CVideoListCtrl::~CVideoListCtrl() {
  // While the derived map still answers: WM_DESTROY takes the listeners off.
  Destroy();
  Unsubscribe();
}

bool CVideoListCtrl::ApplySkin(HFONT font, const ColorsInfo& colors) {
  dropColour_ = colors.highlight.none ? RGB(255, 0, 0) : colors.highlight.color;
  return CItemListCtrl::ApplySkin(font, colors);
}

bool CVideoListCtrl::IsFourByThree() const { return project_.GetTvType() == kTvType4x3; }

int CVideoListCtrl::TotalWidthFor(int count) const { return Layout().pitch * count + kTotalWidthExtra; }

void CVideoListCtrl::OnLayoutChanged() {
  const ItemListLayout& l = Layout();
  // The menu model sizes clip buttons like these items.
  if (l.Valid()) project_.SetClipItemSize(l.pictureWidth, l.pictureHeight + l.textHeight + kCaptionGap);
}

void CVideoListCtrl::OnCreated() { Subscribe(); }

void CVideoListCtrl::Subscribe() {
  // Guards against registering the same listeners twice.
  if (subscribed_) return;
  project_.AssetAdded().Add(this, &CVideoListCtrl::OnAssetAdded);
  project_.AssetRemoved().Add(this, &CVideoListCtrl::OnAssetRemoved);
  project_.AssetChanged().Add(this, &CVideoListCtrl::OnAssetChanged);
  project_.TvTypeChanged().Add(this, &CVideoListCtrl::OnTvTypeChanged);
  project_.AssetOrderChanged().Add(this, &CVideoListCtrl::OnAssetOrderChanged);
  project_.ProjectReset().Add(this, &CVideoListCtrl::OnProjectReset);
  subscribed_ = true;
}

void CVideoListCtrl::Unsubscribe() {
  if (!subscribed_) return;
  project_.AssetAdded().Remove(this, &CVideoListCtrl::OnAssetAdded);
  project_.AssetRemoved().Remove(this, &CVideoListCtrl::OnAssetRemoved);
  project_.AssetChanged().Remove(this, &CVideoListCtrl::OnAssetChanged);
  project_.TvTypeChanged().Remove(this, &CVideoListCtrl::OnTvTypeChanged);
  project_.AssetOrderChanged().Remove(this, &CVideoListCtrl::OnAssetOrderChanged);
  project_.ProjectReset().Remove(this, &CVideoListCtrl::OnProjectReset);
  subscribed_ = false;
}

LRESULT CVideoListCtrl::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  // Runs while the window still exists, because stopping the timer and releasing the capture both
  // need its handle.
  EndDrag();
  Unsubscribe();
  handled = false;
  return 0;
}

// Yields null for an id that is no video, or before the layout is valid. The size comes from the
// current layout, so pictures must be made again whenever the layout changes.
HBITMAP CVideoListCtrl::MakeThumbnail(int32_t assetId) const {
  const CVideoAsset* clip = project_.GetVideoAsset(assetId);
  const ItemListLayout& l = Layout();
  if (!clip || !l.Valid()) return nullptr;
  return clip->CreateThumbnailBitmap(l.pictureWidth, l.pictureHeight, kOutsideColour, RGB(0, 0, 0));
}

// ---- painting ----

void CVideoListCtrl::PaintOverlay(HDC dc, const RECT& client) {
  if (dropIndex_ < 0 || Layout().pitch <= 0) return;
  // The marker starts at the gap's left edge: gap 2 at pitch 100, scrolled by 50, is drawn from x
  // 150.
  const int x = Layout().pitch * dropIndex_ - GetScrollPosition();
  RECT marker = {x, client.top, x + kDropMarkerWidth, client.bottom};
  ui::GdiObject<HBRUSH> brush(CreateSolidBrush(dropColour_));
  FillRect(dc, &marker, brush.Get());
}

// ---- mouse ----

LRESULT CVideoListCtrl::OnButtonDown(UINT, WPARAM, LPARAM lParam, bool&) {
  const POINT p = PointOf(lParam);
  const int hit = HitTestAt(GetScrollPosition(), p.x, Layout().pitch, GetItemCount());
  // Only a press on an item can lead to a drag. The capture is not taken yet, so a plain click
  // never holds it.
  if (hit >= 0) {
    downPoint_ = p;
    armed_ = true;
  }
  if (hit != GetSelectedIndex()) {
    // The selection is set before the parent is told, since its handler reads the index back from
    // this control. A press on empty space selects -1, which clears the current clip.
    SetSelectedRaw(hit);
    NotifySelection();
    Invalidate();
  }
  return 0;
}

LRESULT CVideoListCtrl::OnDoubleClick(UINT, WPARAM, LPARAM lParam, bool&) {
  const POINT p = PointOf(lParam);
  const int hit = HitTestAt(GetScrollPosition(), p.x, Layout().pitch, GetItemCount());
  if (hit < 0) return 0;
  CVideoAsset* clip = project_.GetVideoAsset(GetItemData(hit));
  if (clip) CClipPropertiesForm::Open(hwnd_, *clip);
  return 0;
}

LRESULT CVideoListCtrl::OnMouseMove(UINT, WPARAM, LPARAM lParam, bool&) {
  if (!armed_) return 0;
  const POINT p = PointOf(lParam);
  if (!dragging_) {
    // Movement of 4 pixels along either axis is enough; less counts as an unsteady click.
    if (std::abs(p.x - downPoint_.x) >= kDragThreshold || std::abs(p.y - downPoint_.y) >= kDragThreshold)
      StartDrag(p);
    return 0;
  }
  dragImage_.MoveTo(DragRect(p));
  POINT screen = p;
  ClientToScreen(hwnd_, &screen);
  TrackDrop(screen, false);
  return 0;
}

LRESULT CVideoListCtrl::OnButtonUp(UINT, WPARAM, LPARAM lParam, bool&) {
  armed_ = false;
  if (!dragging_) return 0;
  const POINT p = PointOf(lParam);
  dragImage_.MoveTo(DragRect(p));
  POINT screen = p;
  ClientToScreen(hwnd_, &screen);
  // The drop must come before EndDrag, which clears the drop index.
  TrackDrop(screen, true);
  EndDrag();
  return 0;
}

LRESULT CVideoListCtrl::OnCaptureLost(UINT, WPARAM, LPARAM lParam, bool&) {
  // For this message lParam is the window gaining the capture. The release made by EndDrag also
  // lands here, but dragging_ is already false by then, so it is ignored.
  if (dragging_ && HWND(lParam) != hwnd_) {
    armed_ = false;
    EndDrag();
  }
  return 0;
}

LRESULT CVideoListCtrl::OnCancelMode(UINT, WPARAM, LPARAM, bool& handled) {
  if (dragging_ || armed_) {
    armed_ = false;
    EndDrag();
  }
  handled = false;
  return 0;
}

// Draws the selected item into a bitmap and shows it as the drag image. If any step fails,
// dragging_ stays false while armed_ stays true, so the next mouse move tries again.
void CVideoListCtrl::StartDrag(POINT client) {
  const int selected = GetSelectedIndex();
  const ItemListLayout& l = Layout();
  if (selected < 0 || selected >= GetItemCount() || !l.Valid()) return;
  const int w = l.pictureWidth, h = l.pictureHeight + l.textHeight + kCaptionGap;
  HBITMAP picture = nullptr;
  {
    ui::ScreenDc screen;
    picture = CreateCompatibleBitmap(screen.Get(), w, h);
    if (!picture) return;
    ui::MemoryDc dc(screen.Get());
    dc.Select(picture);
    RECT all = {0, 0, w, h};
    ui::GdiObject<HBRUSH> back(CreateSolidBrush(background_));
    FillRect(dc.Get(), &all, back.Get());
    DrawItem(dc.Get(), selected, 0, 0, false);
  }
  const UIResManager& res = UIResManager::Instance();
  if (!dragImage_.Show(hwnd_, DragRect(client), picture, res.GetDib(kDibDropAllowed), res.GetDib(kDibDropRefused)))
    return;
  dragging_ = true;
  SetCapture(hwnd_);
}

// Takes the item's own place in the strip and shifts it by the pointer's travel since the press.
// With pitch 100, item 2, scroll position 50, a press at x 160 and the pointer at 190, the left
// edge is 180 plus the side margin, in client coordinates. Automatic scrolling adjusts downPoint_
// by the same amount as the position, so the two cancel out and the image stays under the pointer.
RECT CVideoListCtrl::DragRect(POINT client) const {
  const ItemListLayout& l = Layout();
  POINT origin = {l.pitch * GetSelectedIndex() - GetScrollPosition() + kSideMargin + client.x - downPoint_.x,
                  kTopMargin + client.y - downPoint_.y};
  ClientToScreen(hwnd_, &origin);
  return RECT{origin.x, origin.y, origin.x + l.pictureWidth, origin.y + l.pictureHeight + l.textHeight + kCaptionGap};
}

// Works out what lies under the pointer, updates the marker, the scrolling and the allowed or
// refused picture, and performs the move if drop is set. A release over another window, or over a
// gap that changes nothing, moves nothing.
void CVideoListCtrl::TrackDrop(POINT screen, bool drop) {
  HWND under = WindowFromPoint(screen);
  if (under != hwnd_ && dropIndex_ != -1) {
    SetDropIndex(-1);
    dragImage_.SetDropAllowed(false);
  }
  if (!under) return;
  if (under != hwnd_) {
    StopAutoScroll();
    dragImage_.SetDropAllowed(false);
    return;
  }
  POINT client = screen;
  ScreenToClient(hwnd_, &client);
  SetDropIndex(DropIndexAt(GetScrollPosition(), client.x, Layout().pitch, GetItemCount(), GetSelectedIndex()));
  RECT r = {};
  GetClientRect(hwnd_, &r);
  const AutoScroll scroll = AutoScrollAt(client.x, r.right, Layout().pitch);
  if (scroll.direction == kScrollNone)
    StopAutoScroll();
  else
    StartAutoScroll(scroll.direction, scroll.step);
  if (dropIndex_ < 0) {
    dragImage_.SetDropAllowed(false);
    return;
  }
  dragImage_.SetDropAllowed(true);
  if (drop) {
    // The project wants the id of the asset to follow, not an index; -1 means the front. With ids
    // 7, 9, 4 and gap 2, the moved clip goes after 9. The moved clip is the project's current
    // asset, so this relies on the parent having passed on the selection made at the press.
    const int32_t after = dropIndex_ == 0 ? -1 : GetItemData(dropIndex_ - 1);
    project_.MoveAsset(project_.GetCurrentAsset(), after);
  }
}

void CVideoListCtrl::SetDropIndex(int index) {
  if (index == dropIndex_) return;
  dropIndex_ = index;
  Invalidate();
}

void CVideoListCtrl::StartAutoScroll(int direction, int step) {
  // The step is stored even when the timer already runs, so moving nearer to the edge changes the
  // speed without restarting the interval.
  scrollStep_ = step;
  if (scrollDirection_ != kScrollNone) return;
  scrollDirection_ = direction;
  SetTimer(hwnd_, direction == kScrollLeft ? kTimerScrollLeft : kTimerScrollRight, kScrollInterval, nullptr);
}

void CVideoListCtrl::StopAutoScroll() {
  if (scrollDirection_ == kScrollNone) return;
  // The direction selects which timer to stop, so it is cleared only afterwards.
  if (hwnd_) KillTimer(hwnd_, scrollDirection_ == kScrollLeft ? kTimerScrollLeft : kTimerScrollRight);
  scrollDirection_ = kScrollNone;
}

LRESULT CVideoListCtrl::OnTimer(UINT, WPARAM, LPARAM, bool&) {
  // A WM_TIMER already in the queue can still arrive after KillTimer.
  if (scrollDirection_ == kScrollNone) return 0;
  const int position = GetScrollPosition();
  int delta = 0;
  if (scrollDirection_ == kScrollLeft)
    delta = -std::min(scrollStep_, position);
  else
    delta = std::max(std::min(scrollStep_, GetTotalWidth() - GetPageWidth() - position), 0);
  SetPositionRaw(std::clamp(position + delta, 0, MaxScrollPosition()));
  // The grab point stays on the dragged item.
  downPoint_.x -= delta;
  Invalidate();
  NotifyScroll();
  return 0;
}

// Can be called with no drag under way, and then changes nothing of note. The order matters:
// dragging_ is cleared before ReleaseCapture, which sends WM_CAPTURECHANGED straight back to this
// window.
void CVideoListCtrl::EndDrag() {
  StopAutoScroll();
  const bool wasDragging = dragging_;
  dragging_ = false;
  dragImage_.Close();
  if (dropIndex_ != -1) SetDropIndex(-1);
  if (wasDragging && hwnd_ && GetCapture() == hwnd_) ReleaseCapture();
}

// ---- project events ----

void CVideoListCtrl::OnAssetAdded(CMediaAsset* asset) {
  if (!asset || asset->GetType() != kAssetTypeVideo) return;
  AppendItem(MakeThumbnail(asset->GetId()), asset->GetId(), asset->GetName(), asset->GetId());
  UpdateTotalWidth();
  // The maximum position depends on the new total width, hence the update first. The strip scrolls
  // to its end when the content runs past the visible part, bringing the new clip into view.
  if (GetTotalWidth() > GetScrollPosition() + GetPageWidth()) SetPositionRaw(MaxScrollPosition());
  NotifyScroll();
  SetSelectedRaw(GetItemCount() - 1);
  NotifySelection();
  Invalidate();
}

void CVideoListCtrl::OnAssetRemoved(int32_t id) {
  const int index = FindItem(id);
  if (index < 0) return;
  // The drag follows the selected index, which is about to shift or name another clip.
  if (dragging_) EndDrag();
  TakeItem(index);
  const int selected = GetSelectedIndex();
  if (index == selected) {
    // The next clip moves into the same index. If the last one was removed, the selection steps
    // back, and an emptied list gives -1.
    SetSelectedRaw(std::min(selected, GetItemCount() - 1));
    NotifySelection();
  } else if (index < selected) {
    // The same clip stays selected at its new index.
    SetSelectedRaw(selected - 1);
  }
  UpdateTotalWidth();
  // A shorter strip could otherwise leave blank space at the right end.
  if (GetScrollPosition() + GetPageWidth() > GetTotalWidth()) SetPositionRaw(MaxScrollPosition());
  NotifyScroll();
  Invalidate();
}

void CVideoListCtrl::OnAssetChanged(int32_t id) {
  if (!project_.GetVideoAsset(id)) return;
  const int index = FindItem(id);
  if (index < 0) return;
  Items()[size_t(index)].picture.Reset(MakeThumbnail(id));
  Invalidate();
}

void CVideoListCtrl::OnTvTypeChanged() {
  // The relative position is taken before the pitch changes. Five items at pitch 100 are 504 wide;
  // scrolled to 126 that is a quarter, so at pitch 80, 404 wide, the strip lands at 101.
  const double fraction = GetTotalWidth() > 0 ? double(GetScrollPosition()) / GetTotalWidth() : 0.0;
  RunLayout();
  for (Item& item : Items()) item.picture.Reset(MakeThumbnail(item.id));
  UpdateTotalWidth();
  SetPositionRaw(std::clamp(int(GetTotalWidth() * fraction), 0, MaxScrollPosition()));
  NotifyScroll();
  Invalidate();
}

void CVideoListCtrl::OnAssetOrderChanged(int32_t moved, int32_t after) {
  const int from = FindItem(moved);
  if (from < 0) return;
  Item item = TakeItem(from);
  int to = 0;
  if (after != -1) {
    // Looked up after the moved item is out, so the index fits the shortened list. Moving 7 after
    // 4 in 7, 9, 4, 5 leaves 9, 4, 5; 4 is at 1, so 7 goes in at 2, giving 9, 4, 7, 5. An unknown
    // predecessor puts the item at the end.
    const int previous = FindItem(after);
    to = previous < 0 ? GetItemCount() : previous + 1;
  }
  InsertItem(to, std::move(item));
  SetSelectedRaw(to);
  project_.SetCurrentAsset(GetItemData(to));
  Invalidate();
}

// Rebuilds the strip from the project. The selection is read from the project's current asset, so
// the parent is not notified of it.
void CVideoListCtrl::OnProjectReset() {
  armed_ = false;
  EndDrag();
  ClearItems();
  SetSelectedRaw(-1);
  SetPositionRaw(0);
  UpdateTotalWidth();
  // The TV shape may differ in the new project, and the thumbnails below take their size from the
  // layout.
  RunLayout();
  std::list<int32_t> order;
  project_.GetAssetsOrder(order);
  const int32_t current = project_.GetCurrentAsset();
  for (int32_t id : order) {
    const CVideoAsset* clip = project_.GetVideoAsset(id);
    // Ids in the order that name no video get no item, so item indexes can differ from places in
    // the project's order.
    if (!clip) continue;
    AppendItem(MakeThumbnail(id), id, clip->GetName(), id);
    if (id == current) SetSelectedRaw(GetItemCount() - 1);
  }
  UpdateTotalWidth();
  if (hwnd_) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    UpdateWindow(hwnd_);
  }
  NotifyScroll();
}
