/*
 * Shows the current menu page as a cached picture and lets the user select, move and resize its
 * buttons. Project events and edits drop the cache through DropPicture, and the next paint renders
 * it anew. Mouse and keyboard changes meet in PlaceButton, which either stores the new rectangle
 * or puts the tracker back on the button. Pixel rectangles hold only for the view they were
 * computed with, so handlers call ComputeView first. OnCreate and OnDestroy must stay a matching
 * pair of subscriptions.
 */
#include "MenuScreenCtrl.h"

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "MenuDialogs.h"
#include "MenuEdits.h"
#include "MenuPage.h"
#include "MenuTemplate.h"
#include "ProjectProperties.h"

namespace {

// The share of the view on each side that a TV may cut off.
constexpr float kSafeMargin = 0.06f;
constexpr COLORREF kSafeAreaColour = RGB(255, 255, 0);
constexpr COLORREF kViewFrameColour = RGB(255, 0, 0);
constexpr COLORREF kFocusColour = RGB(200, 200, 200);

// Rounds to the nearest pixel: a length of 720 gives 43.2 and so 43, 576 gives 34.56 and so 35.
int Margin(int length) { return int(float(length) * kSafeMargin + 0.5f); }

bool IsArrowKey(UINT key) { return key == VK_UP || key == VK_DOWN || key == VK_LEFT || key == VK_RIGHT; }

void Repaint(HWND window, bool now) {
  if (!window) return;
  // The background is not erased, since painting covers the client area itself; erasing first
  // would flicker.
  InvalidateRect(window, nullptr, FALSE);
  if (now) UpdateWindow(window);
}

// An outline in a pen of its own, without fill.
void Outline(HDC dc, int penStyle, int width, COLORREF colour, const RECT& r) {
  ui::GdiObject<HPEN> pen(CreatePen(penStyle, width, colour));
  HGDIOBJ oldPen = SelectObject(dc, pen.Get());
  HGDIOBJ oldBrush = SelectObject(dc, GetStockObject(NULL_BRUSH));
  // Transparent mode lets the picture show through the gaps of a dashed pen.
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  Rectangle(dc, r.left, r.top, r.right, r.bottom);
  SetBkMode(dc, oldMode);
  // The old objects go back before pen leaves scope, because GDI cannot properly delete a pen that
  // is still selected.
  SelectObject(dc, oldBrush);
  SelectObject(dc, oldPen);
}

void FillBlack(HDC dc, const RECT& r) {
  if (r.right > r.left && r.bottom > r.top) FillRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
}

}  // namespace

CMenuScreenCtrl::CMenuScreenCtrl() : tracker_(*this) {
  tracker_.style = kTrackerStyle;
  tracker_.minWidth = kMinButtonSize;
  tracker_.minHeight = kMinButtonSize;
  tracker_.gripSize = kGripSize;
}

CMenuScreenCtrl::~CMenuScreenCtrl() {
  // The window goes first: its last messages still reach this object.
  Destroy();
}

UIWindowClass& CMenuScreenCtrl::WindowClass() {
  // Without CS_DBLCLKS the window would get no double-click messages, and OnLButtonDblClk would
  // not run.
  return UIWindowClass::Shared(L"MenuScreenPanel", CS_HREDRAW | CS_VREDRAW | CS_DBLCLKS, IDC_ARROW,
                               HBRUSH(COLOR_WINDOW + 1));
}

HWND CMenuScreenCtrl::CreatePanel(HWND parent, const RECT& rect, UINT id) {
  return Create(WindowClass(), parent, rect, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS, 0, id);
}

HWND CMenuScreenCtrl::TopLevelOf(HWND window) {
  while (window && (GetWindowLongW(window, GWL_STYLE) & WS_CHILD)) window = GetParent(window);
  // The climb stops at the first window without WS_CHILD, since GetParent would go on from there
  // to its owner. A null window comes back as null.
  return window;
}

// ---- pure figures -------------------------------------------------------------------

RECT CMenuScreenCtrl::ViewRectFor(int clientWidth, int clientHeight, int32_t tvType) {
  if (tvType != kTvType4x3) return RECT{0, 0, clientWidth, clientHeight};
  // The height sets the width: a client of 800 by 480 gives a width of 640 and a view from 80 to
  // 720. A client narrower than 4:3 gives a negative left, so the view reaches past both sides.
  const int width = int(float(clientHeight) * 4.0f / 3.0f + 0.5f);
  const int left = (clientWidth - width) / 2;
  return RECT{left, 0, clientWidth - left, clientHeight};
}

bool CMenuScreenCtrl::ApplyArrowKey(UINT key, bool shift, bool ctrl, RECT& rect) {
  if (!IsArrowKey(key) || (shift && ctrl)) return false;
  // Without Shift the far edge (bottom, right) moves, without Ctrl the near one.
  const int step = (key == VK_UP || key == VK_LEFT) ? -1 : 1;
  const bool vertical = key == VK_UP || key == VK_DOWN;
  LONG& nearEdge = vertical ? rect.top : rect.left;
  LONG& farEdge = vertical ? rect.bottom : rect.right;
  // With an edge pair of 10 and 50, the right arrow gives 11 and 51, a move. With Shift it gives
  // 11 and 50, with Ctrl 10 and 51, so the button changes size instead.
  if (!shift) farEdge += step;
  if (!ctrl) nearEdge += step;
  return true;
}

bool CMenuScreenCtrl::KeepsMinimumSize(const RECT& before, const RECT& after) {
  const int w = after.right - after.left, h = after.bottom - after.top;
  const int oldW = before.right - before.left, oldH = before.bottom - before.top;
  // A button that is already below the minimum may keep its size or grow; only shrinking it
  // further is refused.
  if (w < kMinButtonSize && w < oldW) return false;
  if (h < kMinButtonSize && h < oldH) return false;
  return true;
}

bool CMenuScreenCtrl::MenusShown(const CProjectProperties& project) {
  const CMenuTemplate* current = project.GetTemplate(project.GetCurrentTemplate());
  return current && current->GetKind() == CMenuTemplate::kDefaultMenu;
}

CMenuPage* CMenuScreenCtrl::PageOrRoot(CProjectProperties& project, int32_t id) {
  // An id without a page falls back to the first menu, which may be null as well, so callers test
  // the result.
  if (CMenuPage* page = project.GetMenu(id)) return page;
  return project.Menus().GetFirstMenu();
}

CMenuPage* CMenuScreenCtrl::ShownPage(CProjectProperties& project) {
  return PageOrRoot(project, project.GetCurrentMenu());
}

// ---- the view and the picture -------------------------------------------------------

RECT CMenuScreenCtrl::ComputeView() {
  RECT client = {0, 0, 0, 0};
  if (hwnd_) GetClientRect(hwnd_, &client);
  CProjectProperties& project = CProjectProperties::Instance();
  RECT view = ViewRectFor(client.right, client.bottom, project.GetTvType());
  // Each call also tells the project the frame size, so this is more than a query. Without a
  // window the view is empty.
  project.SetMenuFrameSize(view.right - view.left, view.bottom - view.top);
  return view;
}

void CMenuScreenCtrl::DropPicture(bool now) {
  picture_.reset();
  Repaint(hwnd_, now);
}

void CMenuScreenCtrl::RenderPicture(CMenuPage& page, const RECT& view) {
  auto picture = std::make_unique<CDibBitmap>();
  // The picture is built aside and stored only when complete. If the bitmap cannot be created,
  // picture_ stays empty, PaintTo fills the view with black and the next paint tries again.
  if (!picture->Create(view.right - view.left, view.bottom - view.top, 24)) return;
  CProjectProperties& project = CProjectProperties::Instance();
  page.Render(*picture, true, project.Menus().ShowsPageNumber(page));
  picture_ = std::move(picture);
  // The tracker follows the selection at each rendering, so its frame fits the button just drawn.
  if (!page.buttons.GetSelectedRect(view, tracker_.rect)) tracker_.rect = RECT{0, 0, 0, 0};
}

void CMenuScreenCtrl::PaintTo(HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  const RECT view = ComputeView();
  const bool hasView = view.right > view.left && view.bottom > view.top;
  CProjectProperties& project = CProjectProperties::Instance();
  CMenuPage* page = MenusShown(project) ? ShownPage(project) : nullptr;
  if (page && hasView) {
    // Rendering happens only when the cache is empty; other paints, such as those for a focus
    // change, reuse the picture.
    if (!picture_) RenderPicture(*page, view);
    if (picture_) picture_->StretchDraw(dc, view, SRCCOPY);
    else FillBlack(dc, view);
    if (page->buttons.FindButton(page->buttons.selected)) tracker_.Paint(dc);
  } else {
    FillBlack(dc, view);
  }
  if (hasView) {
    const int mx = Margin(view.right - view.left), my = Margin(view.bottom - view.top);
    Outline(dc, PS_DASH, 1, kSafeAreaColour, RECT{view.left + mx, view.top + my, view.right - mx, view.bottom - my});
  }
  if (project.GetTvType() == kTvType4x3) {
    // The bars leave one column on each side for the frame. With a view from 80 to 720, the left
    // bar fills columns 0 to 78 and the frame takes 79; on the right the frame takes 720 and the
    // bar starts at 721.
    FillBlack(dc, RECT{client.left, client.top, view.left - 1, client.bottom});
    FillBlack(dc, RECT{view.right + 1, client.top, client.right, client.bottom});
    // Only the sides show: the frame's top and bottom lie just outside the client area.
    Outline(dc, PS_DASHDOT, 1, kViewFrameColour, RECT{view.left - 1, view.top - 1, view.right + 1, view.bottom + 1});
  }
  if (focus_) {
    ui::GdiObject<HPEN> pen(CreatePen(PS_SOLID, 2, kFocusColour));
    HGDIOBJ oldPen = SelectObject(dc, pen.Get());
    // XOR keeps the outline visible on dark and bright ground: a channel of 0 becomes 200, one of
    // 255 becomes 55.
    const int oldRop = SetROP2(dc, R2_XORPEN);
    const POINT outline[] = {{1, 1}, {client.right - 1, 1}, {client.right - 1, client.bottom - 1},
                             {1, client.bottom - 1}, {1, 1}};
    Polyline(dc, outline, 5);
    SetROP2(dc, oldRop);
    SelectObject(dc, oldPen);
  }
}

LRESULT CMenuScreenCtrl::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  if (client.right > 0 && client.bottom > 0) {
    // Everything is drawn into a bitmap and copied once, so the separate layers do not flicker. If
    // the bitmap or its DC cannot be had, this paint draws nothing, but EndPaint still runs and
    // validates the window.
    ui::GdiObject<HBITMAP> buffer(CreateCompatibleBitmap(dc, client.right, client.bottom));
    ui::MemoryDc memory(dc);
    if (buffer && memory.Get()) {
      memory.Select(buffer.Get());
      PaintTo(memory.Get());
      BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
      // The bitmap is taken out of the DC before either of them is destroyed.
      memory.Restore();
    }
  }
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT CMenuScreenCtrl::OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&) {
  // The caller supplies the DC, so the picture is drawn straight into it without a buffer.
  PaintTo(reinterpret_cast<HDC>(wParam));
  return 0;
}

// ---- life and project events --------------------------------------------------------

LRESULT CMenuScreenCtrl::OnCreate(UINT, WPARAM, LPARAM, bool&) {
  CProjectProperties& project = CProjectProperties::Instance();
  // Each Add needs its Remove in OnDestroy, or the project would go on calling a panel that is
  // gone.
  project.TvTypeChanged().Add(this, &CMenuScreenCtrl::OnTvTypeChanged);
  project.AssetChanged().Add(this, &CMenuScreenCtrl::OnAssetChanged);
  project.AssetRemoved().Add(this, &CMenuScreenCtrl::OnAssetRemoved);
  project.CurrentMenuChanged().Add(this, &CMenuScreenCtrl::OnMenuShown);
  project.MenuContentChanged().Add(this, &CMenuScreenCtrl::OnMenuShown);
  project.ProjectReset().Add(this, &CMenuScreenCtrl::OnMenuShown);
  project.CurrentTemplateChanged().Add(this, &CMenuScreenCtrl::OnTemplateChanged);
  subscribed_ = true;
  return 0;
}

LRESULT CMenuScreenCtrl::OnDestroy(UINT, WPARAM, LPARAM, bool&) {
  if (!subscribed_) return 0;
  subscribed_ = false;
  // Current may return null, in which case there is no project left to unsubscribe from.
  CProjectProperties* project = CProjectProperties::Current();
  if (!project) return 0;
  project->TvTypeChanged().Remove(this, &CMenuScreenCtrl::OnTvTypeChanged);
  project->AssetChanged().Remove(this, &CMenuScreenCtrl::OnAssetChanged);
  project->AssetRemoved().Remove(this, &CMenuScreenCtrl::OnAssetRemoved);
  project->CurrentMenuChanged().Remove(this, &CMenuScreenCtrl::OnMenuShown);
  project->MenuContentChanged().Remove(this, &CMenuScreenCtrl::OnMenuShown);
  project->ProjectReset().Remove(this, &CMenuScreenCtrl::OnMenuShown);
  project->CurrentTemplateChanged().Remove(this, &CMenuScreenCtrl::OnTemplateChanged);
  return 0;
}

// A new picture shape or a changed clip shows at the next paint; the window is
// invalidated so that a visible screen does not keep the old picture.
void CMenuScreenCtrl::OnTvTypeChanged() { DropPicture(false); }

void CMenuScreenCtrl::OnAssetChanged(int32_t) { DropPicture(false); }

void CMenuScreenCtrl::OnAssetRemoved(int32_t) {
  if (CMenuPage* page = ShownPage(CProjectProperties::Instance()))
    if (!page->buttons.FindButton(page->buttons.selected)) page->buttons.SelectButton(-1);
  DropPicture(false);
}

// Repaints at once rather than at the next paint message, so a page switch or an edit in an open
// dialog shows immediately.
void CMenuScreenCtrl::OnMenuShown() { DropPicture(true); }

void CMenuScreenCtrl::OnTemplateChanged(int32_t) { DropPicture(true); }

// ---- focus and cursor ---------------------------------------------------------------

LRESULT CMenuScreenCtrl::OnSetFocus(UINT, WPARAM, LPARAM, bool&) {
  focus_ = true;
  Repaint(hwnd_, false);
  return 0;
}

LRESULT CMenuScreenCtrl::OnKillFocus(UINT, WPARAM, LPARAM, bool&) {
  focus_ = false;
  Repaint(hwnd_, false);
  return 0;
}

LRESULT CMenuScreenCtrl::OnMouseActivate(UINT, WPARAM, LPARAM, bool&) {
  // Taking the focus on a click is what brings the arrow keys to this window.
  SetFocus(hwnd_);
  return MA_ACTIVATE;
}

LRESULT CMenuScreenCtrl::OnSetCursor(UINT, WPARAM, LPARAM lParam, bool&) {
  CMenuPage* page;
  CMenuButton* button;
  // The low word of lParam is the hit-test code. Where the tracker sets no cursor of its own, the
  // arrow is shown; returning TRUE stops further cursor handling.
  if (SelectedButton(page, button) && tracker_.SetCursor(hwnd_, LOWORD(lParam))) return TRUE;
  ::SetCursor(LoadCursorW(nullptr, IDC_ARROW));
  return TRUE;
}

// ---- editing ------------------------------------------------------------------------

bool CMenuScreenCtrl::SelectedButton(CMenuPage*& page, CMenuButton*& button) {
  CProjectProperties& project = CProjectProperties::Instance();
  // On false, page may still be set: there is a page, but no selected button on it.
  page = MenusShown(project) ? ShownPage(project) : nullptr;
  button = page ? page->buttons.FindButton(page->buttons.selected) : nullptr;
  return button != nullptr;
}

bool CMenuScreenCtrl::PlaceButton(CMenuPage& page, CMenuButton& button, const RECT& view, const RECT& rect) {
  // SetPixelRect runs only when the place is allowed. If either refuses, the tracker returns to
  // the button's stored rectangle and the project is not marked as edited.
  if (!page.buttons.CanPlaceButton(view, rect, button.Id()) || !button.SetPixelRect(view, rect)) {
    button.GetPixelRect(view, tracker_.rect);
    return false;
  }
  // Read back from the button, so the tracker shows what was stored rather than what was asked
  // for.
  button.GetPixelRect(view, tracker_.rect);
  page.buttons.ComputeNavigation();
  MarkMenuEdited(CProjectProperties::Instance());
  DropPicture(true);
  return true;
}

void CMenuScreenCtrl::OnDragStep(const RECT& rect) {
  CMenuPage* page;
  CMenuButton* button;
  if (!SelectedButton(page, button)) return;
  const RECT view = ComputeView();
  // The cursor from the start of the drag means the button may be dropped here, the "no" cursor
  // that PlaceButton would refuse.
  lastDragCursor_ =
      page->buttons.CanPlaceButton(view, rect, button->Id()) ? dragCursor_ : LoadCursorW(nullptr, IDC_NO);
  ::SetCursor(lastDragCursor_);
}

LRESULT CMenuScreenCtrl::OnLButtonDown(UINT, WPARAM, LPARAM lParam, bool&) {
  // The casts to short keep the sign, since client coordinates can be negative.
  const POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  const RECT view = ComputeView();
  CProjectProperties& project = CProjectProperties::Instance();
  CMenuPage* page = MenusShown(project) ? ShownPage(project) : nullptr;
  if (!page || !PtInRect(&view, p)) return 0;
  const int32_t hit = page->buttons.HitTest(view, p);
  CMenuButton* button = page->buttons.FindButton(hit);
  if (hit != page->buttons.selected) {
    page->buttons.SelectButton(hit);
    // The new selection is painted before a drag can begin, so one press both selects and drags.
    DropPicture(true);
  }
  if (!button) return 0;
  button->GetPixelRect(view, tracker_.rect);
  if (tracker_.PartAt(p.x, p.y) == UIRectTracker::kPartNone) return 0;
  // OnDragStep returns to this cursor whenever the place is allowed.
  dragCursor_ = GetCursor();
  if (!tracker_.Track(hwnd_, p.x, p.y, false)) return 0;
  // The page may have changed under the drag's own message loop.
  CMenuPage* after;
  CMenuButton* dragged;
  if (!SelectedButton(after, dragged) || dragged != button) return 0;
  // The view is computed again, because the window may have changed size during the drag.
  PlaceButton(*after, *dragged, ComputeView(), tracker_.rect);
  return 0;
}

LRESULT CMenuScreenCtrl::OnKeyDown(UINT, WPARAM wParam, LPARAM, bool&) {
  const UINT key = UINT(wParam);
  CMenuPage* page;
  CMenuButton* button;
  if (!IsArrowKey(key) || !SelectedButton(page, button)) return 0;
  // The modifiers as they are now: one released while the focus was elsewhere never
  // reached this window as a key-up.
  const bool shift = GetKeyState(VK_SHIFT) < 0, ctrl = GetKeyState(VK_CONTROL) < 0;
  const RECT view = ComputeView();
  RECT before;
  button->GetPixelRect(view, before);
  RECT rect = before;
  // The step is tried on a copy, so a refused size or place leaves the button as it was.
  if (ApplyArrowKey(key, shift, ctrl, rect) && KeepsMinimumSize(before, rect)) PlaceButton(*page, *button, view, rect);
  return 0;
}

LRESULT CMenuScreenCtrl::OnLButtonDblClk(UINT, WPARAM, LPARAM lParam, bool&) {
  const POINT p = {short(LOWORD(lParam)), short(HIWORD(lParam))};
  CMenuPage* page;
  CMenuButton* button;
  // The first click of the pair has already selected the button through OnLButtonDown.
  if (!SelectedButton(page, button)) return 0;
  button->GetPixelRect(ComputeView(), tracker_.rect);
  if (tracker_.PartAt(p.x, p.y) == UIRectTracker::kPartNone) return 0;
  if (RunButtonOptionsDialog(TopLevelOf(hwnd_), *button) == IDOK) ApplyButtonOptions(*button);
  return 0;
}

void CMenuScreenCtrl::ApplyButtonOptions(CMenuButton& button) {
  button.GetPixelRect(ComputeView(), tracker_.rect);
  RECT client = {0, 0, 0, 0};
  if (hwnd_) GetClientRect(hwnd_, &client);
  // The font height is stored relative to the client height, so it scales with the window: a cell
  // of 24 in a height of 480 gives 0.05. A height of zero would divide by zero, so the ratio is
  // then left as it is.
  if (client.bottom > 0) button.SetFontHeightRatio(float(button.caption.MeasureCellHeight()) / float(client.bottom));
  DropPicture(true);
}
