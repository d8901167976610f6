// The video step's strip of clips: one item per video asset of the project, in the
// project's asset order, with the clip's thumbnail and name. A click makes a clip the
// current one (through the parent's 1026 handling), a double-click opens its clip
// properties, and a drag moves it within the order: a translucent drag image follows
// the pointer, a marker shows the gap it would drop into, and the strip scrolls itself
// while the pointer rests near one of its ends. The strip follows the project's events
// (clips added, removed, changed, reordered, the TV shape, a new or loaded project).
//
// A drag that loses the mouse capture (another window takes it, WM_CANCELMODE) ends
// without a drop; automatic scrolling ends with the drag.
#pragma once

#include <cstdint>

#include "DragImageWnd.h"
#include "ItemListCtrl.h"

class CMediaAsset;
class CProjectProperties;

class CVideoListCtrl : public CItemListCtrl {
 public:
  static constexpr int kDragThreshold = 4;
  static constexpr int kScrollZone = 15;  // the columns at each end that scroll the strip
  static constexpr UINT_PTR kTimerScrollLeft = 28;
  static constexpr UINT_PTR kTimerScrollRight = 30;
  static constexpr UINT kScrollInterval = 250;
  static constexpr int kDropMarkerWidth = 4;
  // Around a thumbnail's DVD frame (red 234, green 243, blue 250; the high byte unused).
  static constexpr COLORREF kOutsideColour = 0xFFFAF3EA;
  static constexpr int kDibDropAllowed = 3000;
  static constexpr int kDibDropRefused = 3001;

  enum ScrollDirection { kScrollNone = 0, kScrollLeft = 1, kScrollRight = 2 };
  struct AutoScroll {
    int direction;
    int step;
  };

  // The gap a drop at client x goes into (0 before the first item, count after the
  // last), or -1: a gap next to the selected item (no move), or no pitch.
  static int DropIndexAt(int position, int x, int pitch, int count, int selected);
  // Whether the pointer at client x rests in an end zone: the direction and the step.
  static AutoScroll AutoScrollAt(int x, int clientWidth, int pitch);

  explicit CVideoListCtrl(CProjectProperties& project);
  ~CVideoListCtrl() override;

  // The skin record's font and colours; the drop marker takes "hlt" (red when absent).
  bool ApplySkin(HFONT font, const ColorsInfo& colors);

  int GetDropIndex() const { return dropIndex_; }
  bool IsDragging() const { return dragging_; }
  bool IsArmed() const { return armed_; }
  int GetScrollDirection() const { return scrollDirection_; }
  int GetScrollStep() const { return scrollStep_; }
  const CDragImageWnd& DragImage() const { return dragImage_; }
  HWND DragImageWindow() const { return dragImage_.Handle(); }

  UI_BEGIN_MSG_MAP(CVideoListCtrl)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnDoubleClick)
    UI_MESSAGE_HANDLER(WM_MOUSEMOVE, OnMouseMove)
    UI_MESSAGE_HANDLER(WM_LBUTTONUP, OnButtonUp)
    UI_MESSAGE_HANDLER(WM_TIMER, OnTimer)
    UI_MESSAGE_HANDLER(WM_CAPTURECHANGED, OnCaptureLost)
    UI_MESSAGE_HANDLER(WM_CANCELMODE, OnCancelMode)
    UI_CHAIN_MSG_MAP(CItemListCtrl)
  UI_END_MSG_MAP()

 protected:
  bool IsFourByThree() const override;
  int TotalWidthFor(int count) const override;
  void OnLayoutChanged() override;
  void OnCreated() override;
  void PaintOverlay(HDC dc, const RECT& client) override;

 private:
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnButtonDown(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnDoubleClick(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnMouseMove(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnButtonUp(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnTimer(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCaptureLost(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnCancelMode(UINT, WPARAM, LPARAM, bool& handled);

  // Project events.
  void OnAssetAdded(CMediaAsset* asset);
  void OnAssetRemoved(int32_t id);
  void OnAssetChanged(int32_t id);
  void OnTvTypeChanged();
  void OnAssetOrderChanged(int32_t moved, int32_t after);
  void OnProjectReset();
  void Subscribe();
  void Unsubscribe();

  HBITMAP MakeThumbnail(int32_t assetId) const;
  void StartDrag(POINT client);
  // The drag image's screen rectangle for the pointer at client point p.
  RECT DragRect(POINT client) const;
  void TrackDrop(POINT screen, bool drop);
  void SetDropIndex(int index);
  void StartAutoScroll(int direction, int step);
  void StopAutoScroll();
  // Ends a drag: image gone, no drop index, no automatic scrolling, capture released.
  void EndDrag();

  CProjectProperties& project_;
  bool subscribed_ = false;
  COLORREF dropColour_ = RGB(255, 0, 0);
  CDragImageWnd dragImage_;
  bool armed_ = false;
  POINT downPoint_ = {0, 0};
  bool dragging_ = false;
  int dropIndex_ = -1;
  int scrollDirection_ = kScrollNone;
  int scrollStep_ = 0;
};
