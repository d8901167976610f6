/*
 * Prepares both drag pictures up front, so that a change of drop state only chooses which one
 * OnPaint copies. Show composes them and creates the window, MoveTo and SetDropAllowed act on it
 * during the drag, and Close or the window's own destruction releases them.
 */
#include "DragImageWnd.h"

#include "DibBitmap.h"

namespace {

UIWindowClass& DragImageClass() {
  static UIWindowClass cls(L"OrvDragImage", 0, IDC_ARROW, nullptr);
  return cls;
}

// A copy of the dragged picture with a sign blended over its middle.
HBITMAP Compose(HDC screen, HDC source, int width, int height, const CDibBitmap* sign) {
  // Made from the screen DC because a bitmap compatible with a fresh memory DC would be
  // monochrome.
  HBITMAP picture = CreateCompatibleBitmap(screen, width, height);
  if (!picture) return nullptr;
  ui::MemoryDc target(screen);
  target.Select(picture);
  BitBlt(target.Get(), 0, 0, width, height, source, 0, 0, SRCCOPY);
  // The sign is centred by halving the spare space: a 48-pixel sign on a 160-pixel picture starts
  // at column 56.
  if (sign && sign->Header())
    AlphaBlendToDC(target.Get(), (width - sign->Width()) / 2, (height - sign->Height()) / 2, sign->Header(),
                   sign->Pixels());
  return picture;
}

}  // namespace

CDragImageWnd::~CDragImageWnd() { Close(); }

bool CDragImageWnd::Show(HWND owner, const RECT& rect, HBITMAP dragged, const CDibBitmap* allowed,
                         const CDibBitmap* refused) {
  // Owned from the first statement, so the dragged bitmap is freed on each way out.
  ui::GdiObject<HBITMAP> source(dragged);
  Close();
  width_ = rect.right - rect.left;
  height_ = rect.bottom - rect.top;
  {
    ui::ScreenDc screen;
    ui::MemoryDc from(screen.Get());
    if (source) from.Select(source.Get());
    allowedPicture_.Reset(Compose(screen.Get(), from.Get(), width_, height_, allowed));
    refusedPicture_.Reset(Compose(screen.Get(), from.Get(), width_, height_, refused));
  }
  // Freed only after the block above has ended the DC it was selected into, since GDI does not
  // delete a selected bitmap.
  source.Reset();
  dropAllowed_ = false;
  if (!Create(DragImageClass(), owner, rect, L"", WS_POPUP, WS_EX_LAYERED | WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE))
    return false;
  // A layered window stays invisible until its attributes are set, so this comes before showing
  // it.
  SetLayeredWindowAttributes(hwnd_, 0, kAlpha, LWA_ALPHA);
  ShowWindow(hwnd_, SW_SHOWNOACTIVATE);
  return true;
}

void CDragImageWnd::MoveTo(const RECT& rect) {
  if (hwnd_)
    SetWindowPos(hwnd_, nullptr, rect.left, rect.top, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

void CDragImageWnd::SetDropAllowed(bool allowed) {
  if (allowed == dropAllowed_) return;
  dropAllowed_ = allowed;
  // No erase is needed, as the picture covers the whole window.
  if (hwnd_) InvalidateRect(hwnd_, nullptr, FALSE);
}

void CDragImageWnd::Close() {
  Destroy();
  allowedPicture_.Reset();
  refusedPicture_.Reset();
}

LRESULT CDragImageWnd::OnPaint(UINT, WPARAM, LPARAM, bool&) {
  PAINTSTRUCT ps;
  HDC dc = BeginPaint(hwnd_, &ps);
  HBITMAP shown = dropAllowed_ ? allowedPicture_.Get() : refusedPicture_.Get();
  if (shown) {
    ui::MemoryDc source(dc);
    source.Select(shown);
    BitBlt(dc, 0, 0, width_, height_, source.Get(), 0, 0, SRCCOPY);
  }
  EndPaint(hwnd_, &ps);
  return 0;
}

// Also covers a window destroyed with its owner, without Close; clearing handled lets the message
// go on.
LRESULT CDragImageWnd::OnDestroy(UINT, WPARAM, LPARAM, bool& handled) {
  allowedPicture_.Reset();
  refusedPicture_.Reset();
  handled = false;
  return 0;
}
