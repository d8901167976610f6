// The horizontal strips of pictures with captions: the video list of the video step and
// the template list of the menu step. Both are windows of the one class "VideoListCtrl"
// and share what lives here: the item array (picture, id, caption, data), the layout
// that follows from the client height and the caption font, painting of the visible
// items through a memory bitmap, the horizontal scroll position with the scroll bar's
// command table, hit testing with the dead zones between items, the selection, and the
// two notifications to the parent form (WM_NOTIFY 1025 scroll state, 1026 selection).
//
// A derived strip supplies its picture shape (16:9 unless IsFourByThree says
// otherwise), what a change of layout means to it (OnLayoutChanged), how wide its items
// make the strip (TotalWidthFor), what it paints over the items (PaintOverlay), and its
// own mouse handling, chaining its message map to this one.
//
// A strip without a usable font, or one whose client area leaves no room for a picture,
// has a pitch of 0: it paints only its background and nothing is ever hit, dragged or
// dropped there.
#pragma once

#include <windows.h>

#include <cstdint>
#include <string>
#include <vector>

#include "GdiOwners.h"
#include "UIWindow.h"

struct ColorsInfo;

// The figures of one layout: T, P, Wp and the pitch (Wp + 30); all 0 without a layout.
struct ItemListLayout {
  int textHeight = 0;
  int pictureHeight = 0;
  int pictureWidth = 0;
  int pitch = 0;
  bool Valid() const { return pitch > 0 && pictureWidth > 0 && pictureHeight > 0; }
};

class CItemListCtrl : public UIWindow {
 public:
  static constexpr UINT kNotifyScroll = 1025;
  static constexpr UINT kNotifySelection = 1026;
  // The columns at each side of a pitch that belong to no item, and the picture's top.
  static constexpr int kSideMargin = 15;
  static constexpr int kTopMargin = 7;
  static constexpr int kCaptionGap = 2;
  // The text whose height is the caption height T.
  static constexpr const wchar_t* kMeasureText = L"QqgvWPy";

  // The record of notification 1025 (and of GetScrollState).
  struct ScrollState {
    NMHDR hdr;
    int32_t totalWidth;
    int32_t position;
    int32_t pageWidth;
  };

  struct Item {
    ui::GdiObject<HBITMAP> picture;  // may be empty: the item is drawn without one
    int32_t id = -1;
    std::wstring caption;
    int32_t data = 0;
  };

  // P = client height - T - 16; Wp = P x 16 / 9, or P x 4 / 3 for a 4:3 strip; pitch
  // Wp + 30. No room for a picture (P or Wp not above 0) gives an empty layout.
  static ItemListLayout ComputeLayout(int clientHeight, int textHeight, bool fourByThree);
  // The item under client x, or -1: between items (the dead zones), past the last item,
  // left of the strip, or without a pitch.
  static int HitTestAt(int position, int x, int pitch, int count);
  // The scroll bar's command table: the position a WM_HSCROLL code leads to (before
  // clamping); the unchanged position for codes the table does not name.
  static int ScrollTarget(int code, int thumbPosition, int position, int pitch, int pageWidth);

  CItemListCtrl();
  ~CItemListCtrl() override;

  // The window at rect in the parent's client area, with id as its control id; none
  // when it cannot be made.
  HWND CreateList(HWND parent, const RECT& rect, UINT id);
  // Takes the skin record's font and colours, lays the strip out and sends its scroll
  // state. False, leaving the strip without layout, when the font is absent or is no
  // font. Absent colours take the strips' defaults (black background, white frame,
  // white caption background, black caption text).
  bool ApplySkin(HFONT font, const ColorsInfo& colors);

  // The position becomes pos, clamped to total - page and then to 0; repaint, 1025.
  void SetScrollPos(int pos);
  // One WM_HSCROLL from the form's scroll bar (wParam as the message carries it).
  void ScrollFromBar(WPARAM wParam);
  void NotifyScroll();
  void GetScrollState(ScrollState& state) const;
  // A strip form's scroll bar shows a scroll state: range 0 to the total width, the page,
  // the position; always shown, disabled while the strip cannot scroll.
  static void ShowScrollState(HWND bar, const ScrollState& state);
  // 0 for an index outside the items.
  int32_t GetItemData(int index) const;

  int GetSelectedIndex() const { return selected_; }
  int GetItemCount() const { return int(items_.size()); }
  const Item& ItemAt(int index) const { return items_[size_t(index)]; }
  // The index of the item with this id, -1 when none has it.
  int FindItem(int32_t id) const;
  const ItemListLayout& Layout() const { return layout_; }
  int GetScrollPosition() const { return position_; }
  int GetTotalWidth() const { return totalWidth_; }
  int GetPageWidth() const { return pageWidth_; }
  UINT GetControlId() const { return controlId_; }
  HFONT GetFont() const { return font_.Get(); }

  // The one window class of the strips.
  static UIWindowClass& WindowClass();

  UI_BEGIN_MSG_MAP(CItemListCtrl)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
  UI_END_MSG_MAP()

 protected:
  // The picture shape: 16:9 here.
  virtual bool IsFourByThree() const { return false; }
  // The strip's width for a number of items; the pitch times the count here.
  virtual int TotalWidthFor(int count) const;
  // After every layout (also one that found no room).
  virtual void OnLayoutChanged() {}
  // After the window exists (WM_CREATE), with page width and control id known.
  virtual void OnCreated() {}
  // Painted over the items into the memory bitmap (the video list's drop marker).
  virtual void PaintOverlay(HDC dc, const RECT& client) {
    (void)dc;
    (void)client;
  }

  // T measured with the strip's font (the device's default font without one), then the
  // figures; OnLayoutChanged.
  void RunLayout();
  // A screen-compatible bitmap of Wp x P; none without a layout.
  HBITMAP CreatePictureBitmap() const;

  void AppendItem(HBITMAP picture, int32_t id, const std::wstring& caption, int32_t data);
  void InsertItem(int index, Item item);
  Item TakeItem(int index);
  void ClearItems();
  std::vector<Item>& Items() { return items_; }

  // Total width from TotalWidthFor.
  void UpdateTotalWidth();
  void SetPositionRaw(int position) { position_ = position; }
  // The largest position that still fills the page (never below 0).
  int MaxScrollPosition() const;
  void SetSelectedRaw(int index) { selected_ = index; }
  void NotifySelection();
  void Invalidate();

  // One item at (x, y). Decorated: the strip's own drawing (the picture at +15, +7 and
  // the selection frame). Undecorated: the picture at (x, y), caption under it, no frame
  // (the drag image).
  void DrawItem(HDC dc, int index, int x, int y, bool decorated) const;
  // Background and the items in view into dc, then the overlay.
  void PaintStrip(HDC dc, const RECT& client);

  COLORREF background_ = RGB(0, 0, 0);
  COLORREF frameColour_ = RGB(255, 255, 255);
  COLORREF captionBack_ = RGB(255, 255, 255);
  COLORREF captionText_ = RGB(0, 0, 0);

 private:
  LRESULT OnCreate(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);

  std::vector<Item> items_;
  ui::GdiObject<HFONT> font_;
  ItemListLayout layout_;
  int clientHeight_ = 0;
  int position_ = 0;
  int totalWidth_ = 0;
  int pageWidth_ = 0;
  int selected_ = -1;
  UINT controlId_ = 0;
};
