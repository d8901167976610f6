/*
 * Lays out, scrolls and paints a row of equally wide items. ApplySkin copies the font and has
 * RunLayout derive the pitch, on which drawing, hit testing and scroll steps all rest. Changes to
 * the items leave the total width, position and selection alone, so a derived strip calls
 * UpdateTotalWidth and adjusts the others itself. Scroll bar input passes through ScrollTarget to
 * SetScrollPos, which clamps, repaints and tells the parent.
 */
#include "ItemListCtrl.h"

#include <algorithm>
#include <utility>

#include "SkinInfo.h"

namespace {

// Client rows that are neither picture nor caption: 7 above, 2 between, the rest below.
constexpr int kPictureReserve = 16;
constexpr int kPitchExtra = 2 * CItemListCtrl::kSideMargin;

COLORREF ColourOr(const OptionalColor& colour, COLORREF fallback) { return colour.none ? fallback : colour.color; }

void FrameOnePixel(HDC dc, int left, int top, int right, int bottom, HBRUSH brush) {
  RECT r = {left, top, right, bottom};
  FrameRect(dc, &r, brush);
}

}  // namespace

// A client height of 120 with text 14 high leaves a picture of 90 rows, hence 160 columns and a
// pitch of 190, or 120 and 150 for 4:3. When there is no room the text height is still returned,
// but the pitch stays 0.
ItemListLayout CItemListCtrl::ComputeLayout(int clientHeight, int textHeight, bool fourByThree) {
  ItemListLayout layout;
  layout.textHeight = textHeight;
  const int picture = clientHeight - textHeight - kPictureReserve;
  if (picture <= 0) return layout;
  const int width = fourByThree ? picture * 4 / 3 : picture * 16 / 9;
  if (width <= 0) return layout;
  layout.pictureHeight = picture;
  layout.pictureWidth = width;
  layout.pitch = width + kPitchExtra;
  return layout;
}

// Works in strip coordinates: with pitch 190, position 100 and x 120 the point is at 220, so index
// 1 and offset 30, a hit. Offsets 16 to 174 hit; 15 and 175 already count as dead zone.
int CItemListCtrl::HitTestAt(int position, int x, int pitch, int count) {
  if (pitch <= 0) return -1;
  const int at = position + x;
  if (at < 0) return -1;
  const int index = at / pitch;
  const int offset = at - pitch * index;
  if (index >= count) return -1;
  if (offset <= kSideMargin || offset >= pitch - kSideMargin) return -1;
  return index;
}

// Only the steps to the left are limited here; those to the right may overshoot and rely on the
// clamp in SetScrollPos.
int CItemListCtrl::ScrollTarget(int code, int thumbPosition, int position, int pitch, int pageWidth) {
  switch (code) {
    case SB_LINELEFT: return std::max(position - pitch, 0);
    case SB_LINERIGHT: return position + pitch;
    case SB_PAGELEFT: return std::max(position - pageWidth, 0);
    case SB_PAGERIGHT: return position + pageWidth;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: return int(int16_t(thumbPosition));
    default: return position;
  }
}

CItemListCtrl::CItemListCtrl() = default;

CItemListCtrl::~CItemListCtrl() {
  // The pictures and the font go with their owners; the window must go first.
  Destroy();
}

UIWindowClass& CItemListCtrl::WindowClass() {
  // CS_DBLCLKS is what makes Windows send double-click messages to the strips.
  return UIWindowClass::Shared(L"VideoListCtrl", CS_VREDRAW | CS_HREDRAW | CS_DBLCLKS, IDC_ARROW,
                               HBRUSH(COLOR_WINDOW + 1));
}

HWND CItemListCtrl::CreateList(HWND parent, const RECT& rect, UINT id) {
  return Create(WindowClass(), parent, rect, L"", WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CLIPCHILDREN, 0, id);
}

LRESULT CItemListCtrl::OnCreate(UINT, WPARAM, LPARAM lParam, bool&) {
  const CREATESTRUCTW* create = reinterpret_cast<const CREATESTRUCTW*>(lParam);
  // For a child window the hMenu field carries the control id.
  controlId_ = UINT(reinterpret_cast<UINT_PTR>(create->hMenu));
  RECT client = {};
  GetClientRect(hwnd_, &client);
  // Page width and client height are taken only here, so layout and scrolling keep the size the
  // window was created with.
  pageWidth_ = client.right - client.left;
  clientHeight_ = client.bottom - client.top;
  OnCreated();
  return 0;
}

bool CItemListCtrl::ApplySkin(HFONT font, const ColorsInfo& colors) {
  LOGFONTW logFont = {};
  // GetObjectW returns the number of bytes it stored, which shows whether the handle really is a
  // font.
  if (!font || GetObjectW(font, sizeof(logFont), &logFont) != int(sizeof(logFont))) return false;
  // The strip makes and owns its own copy, so the caller's font handle is not kept.
  HFONT own = CreateFontIndirectW(&logFont);
  if (!own) return false;
  font_.Reset(own);
  background_ = ColourOr(colors.background, RGB(0, 0, 0));
  frameColour_ = ColourOr(colors.border, RGB(255, 255, 255));
  captionBack_ = ColourOr(colors.textBack, RGB(255, 255, 255));
  captionText_ = ColourOr(colors.text, RGB(0, 0, 0));
  RunLayout();
  NotifyScroll();
  return true;
}

int CItemListCtrl::TotalWidthFor(int count) const { return layout_.pitch * count; }

// Without a window the text height stays 0. The total width is not updated here; that is left to
// OnLayoutChanged, which also runs when the layout came out empty.
void CItemListCtrl::RunLayout() {
  int textHeight = 0;
  if (hwnd_) {
    HDC dc = GetDC(hwnd_);
    HGDIOBJ old = font_ ? SelectObject(dc, font_.Get()) : nullptr;
    RECT r = {0, 0, 0, 0};
    textHeight = DrawTextW(dc, kMeasureText, -1, &r, DT_CALCRECT | DT_SINGLELINE | DT_NOPREFIX);
    if (old) SelectObject(dc, old);
    ReleaseDC(hwnd_, dc);
  }
  layout_ = ComputeLayout(clientHeight_, textHeight, IsFourByThree());
  OnLayoutChanged();
}

HBITMAP CItemListCtrl::CreatePictureBitmap() const {
  if (!layout_.Valid()) return nullptr;
  ui::ScreenDc screen;
  return CreateCompatibleBitmap(screen.Get(), layout_.pictureWidth, layout_.pictureHeight);
}

// The item takes ownership of the picture, which may be null.
void CItemListCtrl::AppendItem(HBITMAP picture, int32_t id, const std::wstring& caption, int32_t data) {
  Item item;
  item.picture.Reset(picture);
  item.id = id;
  item.caption = caption;
  item.data = data;
  items_.push_back(std::move(item));
}

void CItemListCtrl::InsertItem(int index, Item item) {
  // An index below 0 inserts at the front, one past the end appends.
  index = std::clamp(index, 0, int(items_.size()));
  items_.insert(items_.begin() + index, std::move(item));
}

// The index must be that of an existing item; unlike in InsertItem, nothing clamps it.
CItemListCtrl::Item CItemListCtrl::TakeItem(int index) {
  Item item = std::move(items_[size_t(index)]);
  items_.erase(items_.begin() + index);
  return item;
}

void CItemListCtrl::ClearItems() { items_.clear(); }

// With duplicate ids the lowest index wins.
int CItemListCtrl::FindItem(int32_t id) const {
  for (size_t i = 0; i < items_.size(); ++i)
    if (items_[i].id == id) return int(i);
  return -1;
}

void CItemListCtrl::UpdateTotalWidth() { totalWidth_ = TotalWidthFor(int(items_.size())); }

int CItemListCtrl::MaxScrollPosition() const { return std::max(totalWidth_ - pageWidth_, 0); }

void CItemListCtrl::SetScrollPos(int pos) {
  // The order matters for a strip narrower than its page: total 380 and page 600 give an upper
  // limit of -220, which the outer max then lifts to 0.
  position_ = std::max(std::min(pos, totalWidth_ - pageWidth_), 0);
  Invalidate();
  NotifyScroll();
}

void CItemListCtrl::ScrollFromBar(WPARAM wParam) {
  const int code = LOWORD(wParam);
  // The codes above SB_THUMBTRACK, such as SB_ENDSCROLL, cause neither a repaint nor a
  // notification.
  if (code > SB_THUMBTRACK) return;
  SetScrollPos(ScrollTarget(code, HIWORD(wParam), position_, layout_.pitch, pageWidth_));
}

void CItemListCtrl::GetScrollState(ScrollState& state) const {
  state.hdr.hwndFrom = hwnd_;
  state.hdr.idFrom = controlId_;
  state.hdr.code = kNotifyScroll;
  state.totalWidth = totalWidth_;
  state.position = position_;
  state.pageWidth = pageWidth_;
}

void CItemListCtrl::ShowScrollState(HWND bar, const ScrollState& state) {
  SCROLLINFO info = {sizeof(info)};
  info.fMask = SIF_RANGE | SIF_PAGE | SIF_POS | SIF_DISABLENOSCROLL;
  info.nMin = 0;
  info.nMax = state.totalWidth;
  // nPage is unsigned, so a negative width would turn into a huge page.
  info.nPage = UINT(state.pageWidth > 0 ? state.pageWidth : 0);
  info.nPos = state.position;
  SetScrollInfo(bar, SB_CTL, &info, TRUE);
  EnableWindow(bar, state.totalWidth > state.pageWidth);
  InvalidateRect(bar, nullptr, TRUE);
}

void CItemListCtrl::NotifyScroll() {
  if (!hwnd_) return;
  ScrollState state;
  GetScrollState(state);
  // The header is the record's first member, so the parent can read lParam as NMHDR and, on seeing
  // the code, as ScrollState. SendMessageW returns only after the parent has handled it, so a
  // local record is enough.
  SendMessageW(GetParent(hwnd_), WM_NOTIFY, WPARAM(controlId_), reinterpret_cast<LPARAM>(&state));
}

void CItemListCtrl::NotifySelection() {
  if (!hwnd_) return;
  NMHDR hdr = {hwnd_, controlId_, kNotifySelection};
  SendMessageW(GetParent(hwnd_), WM_NOTIFY, WPARAM(controlId_), reinterpret_cast<LPARAM>(&hdr));
}

int32_t CItemListCtrl::GetItemData(int index) const {
  if (index < 0 || index >= int(items_.size())) return 0;
  return items_[size_t(index)].data;
}

void CItemListCtrl::Invalidate() {
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

// The caller's DC gets its font, text colour and background mode back, so items can be drawn into
// it one after another.
void CItemListCtrl::DrawItem(HDC dc, int index, int x, int y, bool decorated) const {
  if (index < 0 || index >= int(items_.size()) || !layout_.Valid()) return;
  const Item& item = items_[size_t(index)];
  const int wp = layout_.pictureWidth, p = layout_.pictureHeight, t = layout_.textHeight;
  if (decorated) {
    x += kSideMargin;
    y += kTopMargin;
  }
  if (item.picture) {
    ui::MemoryDc source(dc);
    source.Select(item.picture.Get());
    // A picture cut by the left edge shows from its first visible column.
    const int skip = x < 0 ? -x : 0;
    // At scroll position 65 item 0 has x = -65 + 15 = -50, so 50 columns are skipped and a
    // 160-wide picture shows its last 110 at column 0. If only the right margin is in view,
    // nothing is copied.
    if (skip < wp) BitBlt(dc, x + skip, y, wp - skip, p, source.Get(), skip, 0, SRCCOPY);
  }
  RECT caption = {x, y + p + kCaptionGap, x + wp, y + p + kCaptionGap + t};
  ui::GdiObject<HBRUSH> back(CreateSolidBrush(captionBack_));
  FillRect(dc, &caption, back.Get());
  HGDIOBJ oldFont = font_ ? SelectObject(dc, font_.Get()) : nullptr;
  const int oldMode = SetBkMode(dc, TRANSPARENT);
  const COLORREF oldColour = SetTextColor(dc, captionText_);
  DrawTextW(dc, item.caption.c_str(), int(item.caption.size()), &caption,
            DT_CENTER | DT_SINGLELINE | DT_VCENTER | DT_WORD_ELLIPSIS | DT_NOPREFIX);
  SetTextColor(dc, oldColour);
  SetBkMode(dc, oldMode);
  if (oldFont) SelectObject(dc, oldFont);
  if (decorated && index == selected_) {
    ui::GdiObject<HBRUSH> frame(CreateSolidBrush(frameColour_));
    // Two nested one-pixel frames form a two-pixel outline, with three pixels of background
    // between it and the picture and caption.
    FrameOnePixel(dc, x - 5, y - 5, x + wp + 5, y + p + t + 7, frame.Get());
    FrameOnePixel(dc, x - 4, y - 4, x + wp + 4, y + p + t + 6, frame.Get());
  }
}

void CItemListCtrl::PaintStrip(HDC dc, const RECT& client) {
  ui::GdiObject<HBRUSH> back(CreateSolidBrush(background_));
  FillRect(dc, &client, back.Get());
  const int pitch = layout_.pitch;
  // Guards the divisions below; without a pitch only the background and the overlay are painted.
  if (pitch > 0) {
    // Only items touching the view are drawn: pitch 190, position 200 and width 600 give items 1
    // to 4.
    const int first = std::max(position_, 0) / pitch;
    const int last = (position_ + (client.right - client.left)) / pitch;
    for (int index = first; index <= last && index < int(items_.size()); ++index)
      DrawItem(dc, index, pitch * index - position_, 0, true);
  }
  PaintOverlay(dc, client);
}

LRESULT CItemListCtrl::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  // BeginPaint and EndPaint run even when nothing can be drawn, as they validate the window;
  // otherwise WM_PAINT would keep coming.
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client = {};
  GetClientRect(hwnd_, &client);
  const int w = client.right, h = client.bottom;
  if (w > 0 && h > 0) {
    ui::GdiObject<HBITMAP> buffer(CreateCompatibleBitmap(dc, w, h));
    ui::MemoryDc memory(dc);
    if (buffer && memory.Get()) {
      memory.Select(buffer.Get());
      PaintStrip(memory.Get(), client);
      BitBlt(dc, 0, 0, w, h, memory.Get(), 0, 0, SRCCOPY);
      // Takes the buffer out of the memory DC before its owner deletes it.
      memory.Restore();
    }
  }
  EndPaint(hwnd_, &ps);
  return 0;
}
