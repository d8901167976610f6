// Shows every form of the product skin, one after another, for screenshots: each form
// made by the stand-in form classes and filled with sample contents as its window would
// fill it, then the main frame with each of its three steps. For every picture it writes
// <dir>\shot.txt ("name left top right bottom", the screen rectangle to capture) and waits
// until the capturing script deletes it.
//
// Usage: skin_gallery.exe <skin xml> <dir>
#include <windows.h>
#include <commctrl.h>

#include <cmath>
#include <cstdio>
#include <string>

#include "ComUtil.h"
#include "SkinForms.h"
#include "UIColorPicker.h"
#include "UIEdit.h"
#include "UIInitControls.h"
#include "UIResManager.h"
#include "UIResManualCtrl.h"

namespace {

using skintest::StandInForm;

// Dispatches the thread's messages for about ms milliseconds, so windows go on painting and timers
// go on firing while the caller waits. The queue is emptied before the clock is read, so even a
// wait of 0 handles what is already queued.
void Pump(DWORD ms) {
  DWORD until = GetTickCount() + ms;
  for (;;) {
    MSG msg;
    while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
    // The unsigned difference read as a signed number stays right when the tick count wraps: with
    // until at 0x10 and the clock at 0xFFFFFFF0 it gives 32 ms still to go.
    if (int(until - GetTickCount()) <= 0) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, until - GetTickCount(), QS_ALLINPUT);
  }
}

std::wstring g_dir;

// Called for each top-level window of the thread; found points to the bool in TooltipShown.
// Returning FALSE stops the enumeration at the first visible tooltip. The class name is compared
// without case, as Windows itself treats class names.
BOOL CALLBACK FindShownTooltip(HWND window, LPARAM found) {
  wchar_t cls[64] = {};
  GetClassNameW(window, cls, 64);
  if (IsWindowVisible(window) && lstrcmpiW(cls, TOOLTIPS_CLASSW) == 0) {
    *reinterpret_cast<bool*>(found) = true;
    return FALSE;
  }
  return TRUE;
}

// Looks only at windows of the calling thread, so it has to run on the thread that makes the
// forms.
bool TooltipShown() {
  bool found = false;
  EnumThreadWindows(GetCurrentThreadId(), FindShownTooltip, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Asks for a picture of the screen rectangle and waits until it is taken. A pointer left
// resting on a control would show its tooltip over the picture: it goes to the screen's
// far corner, where no form lies, and the picture waits until no tooltip shows.
bool Shoot(const wchar_t* name, RECT r) {
  // Moving the pointer alone hides nothing at once: the 400 ms of pumping let the controls notice
  // that it has left and repaint, and the loop below gives a lingering tooltip up to 60 x 50 ms,
  // about 3 seconds, to go.
  SetCursorPos(GetSystemMetrics(SM_CXSCREEN) - 1, GetSystemMetrics(SM_CYSCREEN) - 1);
  Pump(400);
  for (int i = 0; i < 60 && TooltipShown(); ++i) Pump(50);
  if (TooltipShown()) {
    fputws(L"a tooltip covers ", stderr);
    fputws(name, stderr);
    fputws(L"\n", stderr);
    return false;
  }
  // The request is written under a temporary name and then renamed, so a script polling for
  // shot.txt does not read a half-written line. The rename replaces a request left from an earlier
  // run.
  std::wstring tmp = g_dir + L"shot.tmp", req = g_dir + L"shot.txt";
  wchar_t line[128];
  _snwprintf(line, 128, L"%s %ld %ld %ld %ld\n", name, r.left, r.top, r.right, r.bottom);
  // _snwprintf leaves out the terminating zero when the text fills the buffer, so it is set by
  // hand.
  line[127] = 0;
  FILE* f = _wfopen(tmp.c_str(), L"w");
  if (!f) return false;
  fputws(line, f);
  fclose(f);
  MoveFileExW(tmp.c_str(), req.c_str(), MOVEFILE_REPLACE_EXISTING);
  // The deleted file is the script's answer. It has 200 x 50 ms, about 10 seconds, and pumping
  // meanwhile keeps the windows painted while the screen is captured.
  for (int i = 0; i < 200; ++i) {
    if (GetFileAttributesW(req.c_str()) == INVALID_FILE_ATTRIBUTES) return true;
    Pump(50);
  }
  fputws(L"no picture was taken of ", stderr);
  fputws(name, stderr);
  fputws(L"\n", stderr);
  return false;
}

// The page colour behind embedded forms, as the program's pages show it.
class Host : public UIWindow {
 public:
  // The window is larger than the form by the margin on each side: a form of 300 x 200 gets a host
  // of 332 x 232. A popup without a border has a client area of the same size, so the form can be
  // placed at (kMargin, kMargin). The window class and its brush are static and shared by all
  // hosts.
  explicit Host(SIZE inner) {
    static UIWindowClass cls(L"SkinGalleryHost", UIWindowClass::kDefaultStyle, IDC_ARROW,
                             CreateSolidBrush(RGB(0x1D, 0x21, 0x28)));
    Create(cls, nullptr, RECT{40, 40, 40 + inner.cx + 2 * kMargin, 40 + inner.cy + 2 * kMargin}, L"host",
           WS_POPUP | WS_CLIPCHILDREN);
  }
  ~Host() override { Destroy(); }
  UI_BEGIN_MSG_MAP(Host)
  UI_END_MSG_MAP()
  static constexpr int kMargin = 16;
};

HWND Ctl(StandInForm& f, int id) { return f.Form().GetControlWnd(uint32_t(id)); }
// Dereferences without a check, so the parent form must have been created and have made this
// sub-form; SubForm gives none otherwise.
StandInForm& Sub(StandInForm& f, int id) { return *f.SubForm(uint32_t(id)); }

void Text(StandInForm& f, int id, const wchar_t* text) { SetWindowTextW(Ctl(f, id), text); }
void Check(StandInForm& f, int id) { SendMessageW(Ctl(f, id), BM_SETCHECK, 1, 0); }
void Disable(StandInForm& f, int id) { EnableWindow(Ctl(f, id), FALSE); }
void Color(StandInForm& f, int id, COLORREF c) { SendMessageW(Ctl(f, id), UIColorPicker::kSetColor, 0, LPARAM(c)); }
// Appends to what the box already holds. The selection counts from 0, so {"4.0x", "8.0x"} with 1
// shows 8.0x.
void Items(StandInForm& f, int id, std::initializer_list<const wchar_t*> items, int selected) {
  for (const wchar_t* item : items) SendMessageW(Ctl(f, id), CB_ADDSTRING, 0, LPARAM(item));
  SendMessageW(Ctl(f, id), CB_SETCURSEL, selected, 0);
}
// The range is the bar's own width in pixels, so one step is one pixel: 420 permille on a bar 500
// wide gives position 210. The bar must already have its final size. A null text leaves the bar's
// text alone.
void Progress(StandInForm& f, int id, int permille, const wchar_t* text = nullptr) {
  HWND bar = Ctl(f, id);
  RECT r;
  GetClientRect(bar, &r);
  SendMessageW(bar, PBM_SETRANGE32, 0, r.right);
  SendMessageW(bar, PBM_SETPOS, r.right * permille / 1000, 0);
  if (text) SetWindowTextW(bar, text);
}
// The largest position a standard scroll bar allows is max - page + 1: with 5000 and a page of 1
// that is 5000, while a page larger than the range leaves only position 0.
void Scroll(StandInForm& f, int id, int max, int page, int pos) {
  SCROLLINFO si = {sizeof(si), SIF_RANGE | SIF_PAGE | SIF_POS, 0, max, UINT(page), pos};
  SetScrollInfo(Ctl(f, id), SB_CTL, &si, TRUE);
}

// ---- What the forms' own controls would show ----------------------------------------

COLORREF Entry(const OptionalColor& c, COLORREF none) { return c.none ? none : c.color; }

// Draws one row at a time with each colour part interpolated on its own. The first row is exactly
// top and the last exactly bottom: red from 0x5B (91) to 0x1F (31) over three rows gives 91, 61,
// 31.
void FillGradient(HDC dc, RECT r, COLORREF top, COLORREF bottom) {
  int h = r.bottom - r.top;
  for (int y = 0; y < h; ++y) {
    // A single row would divide by zero, so it takes the top colour.
    double t = h > 1 ? double(y) / (h - 1) : 0;
    COLORREF c = RGB(GetRValue(top) + (GetRValue(bottom) - GetRValue(top)) * t,
                     GetGValue(top) + (GetGValue(bottom) - GetGValue(top)) * t,
                     GetBValue(top) + (GetBValue(bottom) - GetBValue(top)) * t);
    HBRUSH b = CreateSolidBrush(c);
    RECT line = {r.left, r.top + y, r.right, r.top + y + 1};
    FillRect(dc, &line, b);
    DeleteObject(b);
  }
}

void Frame(HDC dc, RECT r, COLORREF c) {
  HBRUSH b = CreateSolidBrush(c);
  FrameRect(dc, &r, b);
  DeleteObject(b);
}

// The strips (1016, 1022) laid out as their Part lays them out: pictures of
// (client height - text height - 16) at 16:9, captions under them, the second framed.
void PaintStrip(HDC dc, const RECT& client, const UIResManualCtrl& rec,
                std::initializer_list<const wchar_t*> names) {
  // Colours the record leaves out fall back to black for background and text, and to white for the
  // frame and the field behind the text.
  COLORREF bk = Entry(rec.colors.background, 0), border = Entry(rec.colors.border, 0xFFFFFF);
  COLORREF text = Entry(rec.colors.text, 0), textBack = Entry(rec.colors.textBack, 0xFFFFFF);
  HBRUSH b = CreateSolidBrush(bk);
  FillRect(dc, &client, b);
  DeleteObject(b);
  // The record's font is selected before measuring, because the picture size below depends on its
  // line height. DT_CALCRECT draws nothing and only sets calc. The font stays the record's and is
  // not deleted here.
  HGDIOBJ old = SelectObject(dc, rec.font);
  RECT calc = {0, 0, 0, 0};
  DrawTextW(dc, L"QqgvWPy", -1, &calc, DT_CALCRECT);
  // The 16 pixels are 7 above the picture, 2 between picture and caption and 7 below. With a
  // client height of 140 and a text height of 16 the picture is 108 high and 192 wide, the pitch
  // is 222 and the second picture starts at x = 237.
  int T = calc.bottom, P = client.bottom - T - 16, W = P * 16 / 9, pitch = W + 30;
  const COLORREF pictures[][2] = {{RGB(0x5B, 0x8D, 0xC9), RGB(0x1F, 0x3A, 0x5E)},
                                  {RGB(0xE0, 0xA0, 0x58), RGB(0x6B, 0x3A, 0x22)},
                                  {RGB(0x6C, 0xB8, 0x8C), RGB(0x1E, 0x4D, 0x36)},
                                  {RGB(0xB0, 0x7C, 0xC6), RGB(0x3C, 0x24, 0x52)}};
  int i = 0;
  for (const wchar_t* name : names) {
    int x = pitch * i + 15, y = 7;
    FillGradient(dc, RECT{x, y, x + W, y + P}, pictures[i % 4][0], pictures[i % 4][1]);
    RECT cap = {x, y + P + 2, x + W, y + P + 2 + T};
    SetBkColor(dc, textBack);
    SetTextColor(dc, text);
    SetBkMode(dc, OPAQUE);
    DrawTextW(dc, name, -1, &cap, DT_CENTER | DT_WORD_ELLIPSIS);
    if (i == 1) {
      // Two frames of one pixel, one inside the other, make a border 2 pixels thick around picture
      // and caption. It starts 5 pixels out, which the 7 pixel edge of the strip has room for.
      Frame(dc, RECT{x - 5, y - 5, x + W + 5, y + P + T + 7}, border);
      Frame(dc, RECT{x - 4, y - 4, x + W + 4, y + P + T + 6}, border);
    }
    ++i;
  }
  SelectObject(dc, old);
}

// The page preview: a menu page with two buttons, the selected one framed, and the
// yellow guide of the TV's safe area.
void PaintPage(HDC dc, const RECT& r) {
  FillGradient(dc, r, RGB(0x24, 0x3B, 0x63), RGB(0x0D, 0x14, 0x24));
  // Right and bottom are taken as width and height, so the rectangle must start at (0, 0), as a
  // client rectangle does.
  int w = r.right, h = r.bottom;
  const wchar_t* names[] = {L"Holiday 2025", L"Birthday"};
  for (int i = 0; i < 2; ++i) {
    // Two boxes 230 wide and 270 apart span 500 pixels, from w / 2 - 250 to w / 2 + 250, which
    // centres the pair with a gap of 40.
    RECT b = {w / 2 - 250 + i * 270, h / 2 - 90, w / 2 - 250 + i * 270 + 230, h / 2 + 60};
    FillGradient(dc, b, i ? RGB(0xE0, 0xA0, 0x58) : RGB(0x5B, 0x8D, 0xC9), i ? RGB(0x6B, 0x3A, 0x22) : RGB(0x1F, 0x3A, 0x5E));
    RECT cap = {b.left, b.bottom + 6, b.right, b.bottom + 30};
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(255, 255, 255));
    DrawTextW(dc, names[i], -1, &cap, DT_CENTER | DT_SINGLELINE);
    if (i == 0) {
      HPEN pen = CreatePen(PS_DOT, 1, RGB(255, 255, 255));
      HGDIOBJ op = SelectObject(dc, pen);
      // Rectangle also fills its inside with the current brush; the hollow one keeps the picture
      // and caption just drawn.
      HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
      Rectangle(dc, b.left - 3, b.top - 3, b.right + 3, cap.bottom + 3);
      // The old pen goes back before the delete, since a pen still selected into a device context
      // must not be deleted. The brush is a stock object and needs no delete.
      SelectObject(dc, op);
      SelectObject(dc, ob);
      DeleteObject(pen);
    }
  }
  // The guide lies 6% in from each edge, rounded to the nearest pixel: 720 x 576 gives margins of
  // 43 and 35.
  int mx = int(w * 0.06 + 0.5), my = int(h * 0.06 + 0.5);
  HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 255, 0));
  HGDIOBJ op = SelectObject(dc, pen);
  HGDIOBJ ob = SelectObject(dc, GetStockObject(NULL_BRUSH));
  Rectangle(dc, mx, my, w - mx, h - my);
  SelectObject(dc, op);
  SelectObject(dc, ob);
  DeleteObject(pen);
}

// Chooses the picture by control id. It runs after the default face, so cases that cover the whole
// client rectangle replace that face, and an id without a case keeps it.
void PaintPlaceholder(HDC dc, const RECT& client, const UIResManualCtrl& rec) {
  switch (rec.id) {
    case 1016: PaintStrip(dc, client, rec, {L"Holiday 2025", L"Birthday", L"Garden party", L"Concert"}); break;
    case 1022: PaintStrip(dc, client, rec, {L"No menu", L"Default menu"}); break;
    case 1023: PaintPage(dc, client); break;
    case 1071: FillGradient(dc, client, RGB(0x5B, 0x8D, 0xC9), RGB(0x1F, 0x3A, 0x5E)); break;
    case 1054: {
      HBRUSH b = CreateSolidBrush(RGB(0x10, 0x10, 0x10));
      FillRect(dc, &client, b);
      DeleteObject(b);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0xFF, 0xE0, 0x60));
      RECT r = client;
      DrawTextW(dc, L"Holiday 2025", -1, &r, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
      break;
    }
    case 1183: {
      HBRUSH b = CreateSolidBrush(RGB(0x26, 0x2B, 0x33));
      FillRect(dc, &client, b);
      DeleteObject(b);
      // The underlined font is a changed copy of the record's, which other users of the record go
      // on seeing as it was. The copy belongs to this case and is deleted once the old font is
      // back.
      LOGFONTW lf = {};
      GetObjectW(rec.font, sizeof(lf), &lf);
      lf.lfUnderline = 1;
      HFONT font = CreateFontIndirectW(&lf);
      HGDIOBJ old = SelectObject(dc, font);
      SetBkMode(dc, TRANSPARENT);
      SetTextColor(dc, RGB(0x66, 0xA0, 0xFF));
      RECT r = client;
      DrawTextW(dc, L"https://zanterel.example/", -1, &r, DT_LEFT | DT_VCENTER | DT_SINGLELINE);
      SelectObject(dc, old);
      DeleteObject(font);
      break;
    }
    default: break;
  }
}

// ---- Sample contents, as each form's window would fill them ------------------------

void Fill(int id, StandInForm& f) {
  switch (id) {
    case 101:
      Text(f, 1053, L"Zanterel Orvelantrix - Untitled.orvproj");
      Disable(f, 1003);
      break;
    case 104:
      Check(f, 1116);
      Check(f, 1125);
      Text(f, 1118, L"C:\\users\\me\\Documents\\My DVD\\");
      Items(f, 1127, {L"E: Virtual DVD writer"}, 0);
      Items(f, 1149, {L"4.0x", L"8.0x"}, 1);
      Text(f, 1151, L"DVD_12_19_2026");
      Text(f, 1154, L"DVD+RW");
      Text(f, 1223, L"HOLIDAY");
      Text(f, 1225, L"4.38 GB");
      Text(f, 1227, L"blank");
      Text(f, 1128, L"Encoding 'C:\\Videos\\Holiday 2025.mpg' 42% (fps: 87)");
      // 420 permille agrees with the 42% in the status text above.
      Progress(f, 1122, 420);
      Progress(f, 1124, 180);
      Disable(f, 1091);
      break;
    case 105:
      // PBM_SETRANGE packs both limits into 16-bit halves, which 10000 fits. One step stands for a
      // thousandth of the unit in the text, so 2350 goes with 2.35GB.
      SendMessageW(Ctl(f, 1007), PBM_SETRANGE, 0, MAKELPARAM(0, 10000));
      SendMessageW(Ctl(f, 1007), PBM_SETPOS, 2350, 0);
      Text(f, 1007, L"2.35GB");
      break;
    case 106:
      // The page of 944 is larger than the range of 820, so there is nothing to scroll and the
      // position stays 0.
      Scroll(f, 1028, 820, 944, 0);
      break;
    case 107:
      SendMessageW(Ctl(f, 1060), TBM_SETRANGE, TRUE, MAKELPARAM(0, 480));
      SendMessageW(Ctl(f, 1060), TBM_SETPOS, TRUE, 150);
      SendMessageW(Ctl(f, 1061), TBM_SETPOS, TRUE, 60);
      Text(f, 1089, L"00:01:12");
      Disable(f, 1063);
      ShowWindow(Ctl(f, 1157), SW_HIDE);  // nothing loaded: the form hides the panel
      break;
    case 108:
      Items(f, 1113, {L"NTSC", L"PAL"}, 1);
      Items(f, 1111, {L"16:9", L"4:3"}, 0);
      break;
    case 109:
      Text(f, 1162, L"720");
      Text(f, 1164, L"576");
      Text(f, 1166, L"mpeg2video");
      Text(f, 1170, L"ac3");
      Text(f, 1168, L"00:03:25");
      break;
    case 110:
      Scroll(f, 1029, 408, 944, 0);
      break;
    case 111:
      Disable(f, 1025);
      Disable(f, 1024);
      Disable(f, 1176);
      break;
    case 112:
      Disable(f, 1065);
      Fill(113, Sub(f, 113));
      break;
    case 113:
      Check(f, 1051);
      Text(f, 1252, L"Holiday 2025");
      Color(f, 1056, RGB(0xFF, 0xE0, 0x60));
      Color(f, 1058, RGB(0x10, 0x10, 0x10));
      break;
    case 114:
      Check(f, 1050);
      Text(f, 1084, L"1234");
      Text(f, 1086, L"00:00:49");
      Fill(119, Sub(f, 119));
      break;
    case 116: {
      Text(f, 1107, L"C:\\Videos\\Holiday 2025.mpg");
      Check(f, 1097);
      Check(f, 1099);
      Check(f, 1101);
      HWND edit = Ctl(f, 1105);
      // The characters go as a list closed by 0. The mask is set before the text, so 00:03:25
      // arrives with the mask already in place.
      const uint32_t digits[] = {'0', '1', '2', '3', '4', '5', '6', '7', '8', '9', 0};
      SendMessageW(edit, UIEdit::kSetMask, WPARAM(digits), LPARAM(L"##:##:##"));
      SetWindowTextW(edit, L"00:03:25");
      SendMessageW(edit, EM_SETREADONLY, TRUE, 0);
      break;
    }
    case 118:
      Check(f, 1217);
      Check(f, 1219);
      Check(f, 1192);
      Color(f, 1046, RGB(0x4C, 0x8D, 0xF6));
      Color(f, 1048, RGB(0x3C, 0xC8, 0x78));
      Color(f, 1194, RGB(0x10, 0x20, 0x40));
      Text(f, 1195, L"C:\\Pictures\\Beach.jpg");
      break;
    case 119:
      Scroll(f, 1072, 5000, 1, 1234);
      break;
    case 120: {
      HWND list = Ctl(f, 1136);
      // The new bits are added to the style the skin gave the list. LVS_SHOWSELALWAYS keeps the
      // selected row marked although the list has no focus in the picture.
      SetWindowLongW(list, GWL_STYLE, GetWindowLongW(list, GWL_STYLE) | LVS_NOCOLUMNHEADER | LVS_SHOWSELALWAYS);
      SendMessageW(list, LVM_SETEXTENDEDLISTVIEWSTYLE, LVS_EX_FULLROWSELECT, LVS_EX_FULLROWSELECT);
      RECT r;
      GetClientRect(list, &r);
      // A report list shows no rows without a column, so one column as wide as the client area is
      // inserted before the items.
      LVCOLUMNW col = {LVCF_WIDTH, 0, r.right};
      SendMessageW(list, LVM_INSERTCOLUMNW, 0, LPARAM(&col));
      const wchar_t* rows[] = {L"00:00:00.000 - Arrival", L"00:10:00.000 - On the beach", L"00:20:00.000 - Evening"};
      for (int i = 0; i < 3; ++i) {
        LVITEMW item = {LVIF_TEXT, i};
        item.pszText = const_cast<wchar_t*>(rows[i]);
        SendMessageW(list, LVM_INSERTITEMW, 0, LPARAM(&item));
      }
      // Only the selected bit is in the mask, so no other state changes. Row 1 is the second row,
      // the one whose time and title the two edits below repeat.
      LVITEMW sel = {};
      sel.stateMask = sel.state = LVIS_SELECTED;
      SendMessageW(list, LVM_SETITEMSTATE, 1, LPARAM(&sel));
      Text(f, 1138, L"00:10:00");
      Text(f, 1140, L"On the beach");
      Fill(119, Sub(f, 119));
      break;
    }
    case 121: {
      wchar_t text[128];
      // At most 99 characters and the zero are read; the 10 appended make 110 with the zero,
      // within the 128 of the buffer.
      GetWindowTextW(Ctl(f, 1182), text, 100);
      wcscat(text, L" 1.1.3.371");
      SetWindowTextW(Ctl(f, 1182), text);
      break;
    }
    case 122:
      Check(f, 1208);
      Color(f, 1201, RGB(0x4C, 0x8D, 0xF6));
      Color(f, 1203, RGB(0x3C, 0xC8, 0x78));
      Color(f, 1210, RGB(0x10, 0x20, 0x40));
      break;
    default:
      break;
  }
}

RECT WindowRect(HWND w) {
  RECT r;
  GetWindowRect(w, &r);
  return r;
}

// One form alone: a dialog at its place, an embedded form on the page colour.
bool ShootForm(const skintest::FormKind& k) {
  std::unique_ptr<StandInForm> f = skintest::MakeStandIn(k.id);
  bool child = (k.style & WS_CHILD) != 0;
  std::unique_ptr<Host> host;
  if (child) {
    // The host is the parent the form is created in, so it must exist first, and its size has to
    // come from the skin's record because the form has no window yet.
    const RECT& r = UIResManager::Instance().FindForm(k.id)->rect;
    host = std::make_unique<Host>(SIZE{r.right - r.left, r.bottom - r.top});
  }
  if (!f->Form().CreateForm(child ? host->Handle() : nullptr, k.id == 100)) {
    fwprintf(stderr, L"form %d cannot be created\n", k.id);
    return false;
  }
  Fill(k.id, *f);
  HWND shown = f->Form().Handle();
  if (child) {
    SetWindowPos(shown, nullptr, Host::kMargin, Host::kMargin, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    ShowWindow(shown, SW_SHOW);
    // From here on the host is the window to show and capture, so the picture includes the page
    // colour around the form.
    shown = host->Handle();
  } else if (k.id == 100) {
    SetWindowPos(shown, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  }
  ShowWindow(shown, SW_SHOW);
  UpdateWindow(shown);
  wchar_t name[32];
  _snwprintf(name, 32, L"form_%d", k.id);
  name[31] = 0;
  bool ok = Shoot(name, WindowRect(shown));
  // The form is destroyed while its parent still stands. At return the host goes first, being
  // declared later, and would take the child window with it.
  f->Form().Destroy();
  return ok;
}

// The main frame with each step: its strips filled as at a program's start.
bool ShootMainFrame() {
  std::unique_ptr<StandInForm> frame = skintest::MakeStandIn(100);
  if (!frame->Form().CreateForm(nullptr, true)) return false;
  StandInForm& nav = Sub(*frame, 101);
  Fill(101, nav);
  Fill(105, Sub(*frame, 105));
  StandInForm& video = Sub(*frame, 102);
  for (int id : {106, 107, 108, 109}) Fill(id, Sub(video, id));
  StandInForm& menu = Sub(*frame, 103);
  Fill(110, Sub(menu, 110));
  StandInForm& burn = Sub(*frame, 104);
  // Form 104 is filled by hand here because its case in Fill shows a build under way, with
  // progress and an encoding message, while this picture shows the step before Start.
  Check(burn, 1116);
  Check(burn, 1125);
  Text(burn, 1118, L"C:\\users\\me\\Documents\\My DVD\\");
  Items(burn, 1127, {L"E: Virtual DVD writer"}, 0);
  Items(burn, 1149, {L"8.0x"}, 0);
  Text(burn, 1151, L"DVD_12_19_2026");
  Text(burn, 1128, L"Ready. Choose what to make, then press Start.");
  Disable(burn, 1129);
  Disable(burn, 1130);
  HWND w = frame->Form().Handle();
  SetWindowPos(w, nullptr, 40, 40, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
  ShowWindow(w, SW_SHOW);
  // Pairs each picture with the page to show and the navigation button that leads to it.
  struct Step {
    const wchar_t* name;
    int page, button;
  } const kSteps[] = {{L"main_video", 102, 1003}, {L"main_menu", 103, 1004}, {L"main_burn", 104, 1005}};
  bool ok = true;
  for (const Step& s : kSteps) {
    // Exactly one of the three pages is visible at a time, and only its button is disabled: for
    // main_menu 1004 is off while 1003 and 1005 are on. This also turns 1003 back on after
    // Fill(101) disabled it.
    for (int page : {102, 103, 104}) ShowWindow(Sub(*frame, page).Form().Handle(), page == s.page ? SW_SHOW : SW_HIDE);
    for (int button : {1003, 1004, 1005}) EnableWindow(Ctl(nav, button), button != s.button);
    // Shoot stands first in the condition, so the remaining steps are still photographed after one
    // fails.
    ok = Shoot(s.name, WindowRect(w)) && ok;
  }
  frame->Form().Destroy();
  return ok;
}

}  // namespace

// Exit codes: 0 when all pictures were taken, 1 when a form or picture failed, 2 for wrong
// arguments, 3 when the skin cannot be loaded. The first embedded form or dialog that fails ends
// the run.
int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fwprintf(stderr, L"usage: skin_gallery.exe <skin xml> <dir>\n");
    return 2;
  }
  g_dir = argv[2];
  // File names are appended directly to the directory, so it has to end in a backslash.
  if (g_dir.back() != L'\\') g_dir += L'\\';
  UIInitControls();
  {
    // COM is initialized only for loading the skin; the block ends it before the forms are made.
    com::Initializer com;
    HRESULT hr = UIResManager::Instance().LoadSkinInfo(argv[1]);
    if (FAILED(hr)) {
      fwprintf(stderr, L"cannot load the skin: 0x%08lX\n", hr);
      return 3;
    }
  }
  // Set before the first form is made, so no placeholder is painted without it.
  skintest::SetPlaceholderPainter(PaintPlaceholder);
  for (const skintest::FormKind& k : skintest::ProgramForms())
    if (k.id != 100 && !ShootForm(k)) return 1;
  if (!ShootMainFrame()) return 1;
  return 0;
}
