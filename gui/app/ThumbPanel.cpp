/*
 * Paints one owned picture, or plain black, through a single PaintTo that serves both WM_PAINT and
 * WM_PRINTCLIENT. SetPicture repaints before it returns, whereas SetPictureRect only stores the
 * rectangle, which takes effect at the next paint.
 */
#include "ThumbPanel.h"

#include "DibBitmap.h"
#include "GdiOwners.h"

CThumbPanel::CThumbPanel() = default;

CThumbPanel::~CThumbPanel() { Destroy(); }

UIWindowClass& CThumbPanel::WindowClass() { return UIWindowClass::Shared(L"ThumbPanel"); }

HWND CThumbPanel::CreatePanel(HWND parent, const RECT& rect, UINT id) {
  return Create(WindowClass(), parent, rect, nullptr, kStyle, 0, id);
}

void CThumbPanel::SetPicture(std::unique_ptr<CDibBitmap> picture) {
  picture_ = std::move(picture);
  if (hwnd_) {
    InvalidateRect(hwnd_, nullptr, FALSE);
    // UpdateWindow has WM_PAINT handled now, so a new frame shows even while the UI thread stays
    // busy seeking.
    UpdateWindow(hwnd_);
  }
}

void CThumbPanel::PaintTo(HDC dc) {
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  FillRect(dc, &client, HBRUSH(GetStockObject(BLACK_BRUSH)));
  if (!picture_ || picture_->Empty() || IsRectEmpty(&pictureRect_)) return;
  const int oldMode = SetStretchBltMode(dc, HALFTONE);
  // Windows asks for the brush origin to be set again after HALFTONE is chosen, or the dither
  // pattern may be misaligned.
  SetBrushOrgEx(dc, 0, 0, nullptr);
  picture_->StretchDraw(dc, pictureRect_, SRCCOPY);
  SetStretchBltMode(dc, oldMode);
}

LRESULT CThumbPanel::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  RECT client = {0, 0, 0, 0};
  GetClientRect(hwnd_, &client);
  // Into a bitmap first: the black and the picture reach the screen in one go.
  ui::GdiObject<HBITMAP> buffer(CreateCompatibleBitmap(dc, client.right, client.bottom));
  ui::MemoryDc memory(dc);
  if (memory.Get() && buffer.Get()) {
    memory.Select(buffer.Get());
    PaintTo(memory.Get());
    BitBlt(dc, 0, 0, client.right, client.bottom, memory.Get(), 0, 0, SRCCOPY);
  } else {
    // Without a buffer the panel still paints, only in two visible steps.
    PaintTo(dc);
  }
  EndPaint(hwnd_, &ps);
  return 0;
}

LRESULT CThumbPanel::OnPrintClient(UINT, WPARAM wParam, LPARAM, bool&) {
  PaintTo(HDC(wParam));
  return 0;
}
