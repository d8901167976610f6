// The menu screen's picture (control 1023 of form 111): the current menu page drawn as
// the disc will show it, at the TV picture's shape, with the safe-area guide; the
// selected button carries a rectangle tracker with which the user moves and resizes it
// by mouse, and the arrow keys move or resize it by one pixel. Every kept move goes back
// into the project at once (the button's rectangle, the page's navigation, the modified
// flags).
//
// Coordinates: the view is the part of the client area that shows the page (all of it
// for 16:9, a centred 4:3 band otherwise); a button's pixel rectangle is taken with the
// view as its frame, so the tracker, the hit tests and the buttons share client
// coordinates.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

#include "UIRectTracker.h"
#include "UIWindow.h"

class CDibBitmap;
class CMenuButton;
class CMenuPage;
class CProjectProperties;

class CMenuScreenCtrl : public UIWindow {
 public:
  // The tracker: dotted outline, grips inside, 20 x 20 at least, grips of 5 pixels.
  static constexpr UINT kTrackerStyle = UIRectTracker::kDottedLine | UIRectTracker::kGripsInside;
  static constexpr int kMinButtonSize = 20;
  static constexpr int kGripSize = 5;

  CMenuScreenCtrl();
  ~CMenuScreenCtrl() override;

  static UIWindowClass& WindowClass();
  // The panel at rect in the parent's client area with id as its control id; none when
  // it cannot be made.
  HWND CreatePanel(HWND parent, const RECT& rect, UINT id);

  // The view for a client size: 4:3 takes the full height and a width of height x 4/3,
  // centred; any other TV type the whole client area.
  static RECT ViewRectFor(int clientWidth, int clientHeight, int32_t tvType);
  // One arrow key on a rectangle: a plain arrow moves it, Shift moves only its top or
  // left edge, Ctrl only its bottom or right edge. False (rect unchanged) for other keys
  // and for Shift with Ctrl.
  static bool ApplyArrowKey(UINT key, bool shift, bool ctrl, RECT& rect);
  // Whether a keyed rectangle may replace the old one as far as its size goes: it may
  // not shrink below the tracker's minimum (it may stay below it when it already was).
  static bool KeepsMinimumSize(const RECT& before, const RECT& after);

  // Whether the project's menus are shown and edited: the current template is "Default
  // menu" (kind 1). No template, or "No menu", shows a black view.
  static bool MenusShown(const CProjectProperties& project);
  // The page the screen shows and the commands act on: the current menu, or the root
  // page when the current menu names no page, or none when neither exists.
  static CMenuPage* ShownPage(CProjectProperties& project);
  // The page of an id, falling back to the root page as ShownPage does.
  static CMenuPage* PageOrRoot(CProjectProperties& project, int32_t id);

  // The owner of the menu step's modal dialogs: the first ancestor that is no child.
  static HWND TopLevelOf(HWND window);

  // The view of the window as it is now; its size becomes the project's menu frame size.
  RECT ComputeView();
  // The button's rectangle after the button options dialog ended with OK: the tracker
  // follows it, the caption's font-height ratio is measured against the client height,
  // and the picture is drawn again.
  void ApplyButtonOptions(CMenuButton& button);
  // Forgets the cached page picture; now: repaint at once (else only invalidate).
  void DropPicture(bool now);

  const RECT& TrackerRect() const { return tracker_.rect; }
  bool HasPicture() const { return picture_ != nullptr; }
  bool HasFocus() const { return focus_; }
  // The cursor the last step of a mouse drag showed (the drag's own cursor while the
  // rectangle can be placed, the "no" cursor while it cannot); none before any drag.
  HCURSOR LastDragCursor() const { return lastDragCursor_; }
  // Paints the control as WM_PAINT does, into any device context of the client's size.
  void PaintTo(HDC dc);

  UI_BEGIN_MSG_MAP(CMenuScreenCtrl)
    UI_MESSAGE_HANDLER(WM_CREATE, OnCreate)
    UI_MESSAGE_HANDLER(WM_DESTROY, OnDestroy)
    UI_MESSAGE_HANDLER(WM_ERASEBKGND, OnEraseBackground)
    UI_MESSAGE_HANDLER(WM_PAINT, OnPaint)
    UI_MESSAGE_HANDLER(WM_PRINTCLIENT, OnPrintClient)
    UI_MESSAGE_HANDLER(WM_SETFOCUS, OnSetFocus)
    UI_MESSAGE_HANDLER(WM_KILLFOCUS, OnKillFocus)
    UI_MESSAGE_HANDLER(WM_MOUSEACTIVATE, OnMouseActivate)
    UI_MESSAGE_HANDLER(WM_GETDLGCODE, OnGetDlgCode)
    UI_MESSAGE_HANDLER(WM_SETCURSOR, OnSetCursor)
    UI_MESSAGE_HANDLER(WM_KEYDOWN, OnKeyDown)
    UI_MESSAGE_HANDLER(WM_KEYUP, OnKeyUp)
    UI_MESSAGE_HANDLER(WM_LBUTTONDOWN, OnLButtonDown)
    UI_MESSAGE_HANDLER(WM_LBUTTONDBLCLK, OnLButtonDblClk)
  UI_END_MSG_MAP()

 private:
  // The tracker tells the screen of every rectangle of a drag, so the cursor shows
  // whether the button could be dropped there.
  class Tracker : public UIRectTracker {
   public:
    explicit Tracker(CMenuScreenCtrl& owner) : owner_(owner) {}
    ~Tracker() override = default;
    void RectMoved(const RECT& rect) override { owner_.OnDragStep(rect); }

   private:
    CMenuScreenCtrl& owner_;
  };

  LRESULT OnCreate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnDestroy(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnEraseBackground(UINT, WPARAM, LPARAM, bool&) { return 1; }
  LRESULT OnPaint(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&);
  LRESULT OnSetFocus(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnKillFocus(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnMouseActivate(UINT, WPARAM, LPARAM, bool&);
  LRESULT OnGetDlgCode(UINT, WPARAM, LPARAM, bool&) { return DLGC_WANTARROWS; }
  LRESULT OnSetCursor(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnKeyDown(UINT, WPARAM wParam, LPARAM, bool&);
  LRESULT OnKeyUp(UINT, WPARAM, LPARAM, bool&) { return 0; }
  LRESULT OnLButtonDown(UINT, WPARAM, LPARAM lParam, bool&);
  LRESULT OnLButtonDblClk(UINT, WPARAM, LPARAM lParam, bool&);

  // Project events.
  void OnTvTypeChanged();
  void OnAssetChanged(int32_t id);
  void OnAssetRemoved(int32_t id);
  void OnMenuShown();
  void OnTemplateChanged(int32_t id);

  void OnDragStep(const RECT& rect);
  // The page and its selected button when menus are shown; false otherwise.
  bool SelectedButton(CMenuPage*& page, CMenuButton*& button);
  // Stores a new rectangle for the selected button when the page accepts it there; the
  // tracker follows the stored rectangle either way.
  bool PlaceButton(CMenuPage& page, CMenuButton& button, const RECT& view, const RECT& rect);
  void RenderPicture(CMenuPage& page, const RECT& view);

  Tracker tracker_;
  std::unique_ptr<CDibBitmap> picture_;
  HCURSOR dragCursor_ = nullptr;
  HCURSOR lastDragCursor_ = nullptr;
  bool focus_ = false;
  bool subscribed_ = false;
};
