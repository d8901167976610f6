#include "WindowDriver.h"

#include <algorithm>
#include <atomic>
#include <cstdlib>
#include <thread>

#include "DibBitmap.h"
#include "Nollex.h"
#include "TestEnv.h"
#include "UIMessageLoop.h"

namespace drive {

namespace {

constexpr int kMessageTextId = 0xFFFF;
constexpr int kNavigatorId = 101;
constexpr DWORD kShotTimeoutMs = 30000;
constexpr DWORD kPressTakenMs = 2000;
constexpr DWORD kClickableMs = 5000;
constexpr DWORD kAt = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;

// A press or release goes in with the point it is meant for. The cursor a program's
// window meets is also moved by X events that program reads itself: a window mapped
// under the X pointer reports where that pointer was, and a program that reads this
// late (busy starting up) puts Wine's cursor back there after the driver moved it. A
// button event without a point then lands where the previous test left the pointer
// (seen: a drag's press on the close button).
void SendMouse(DWORD flags, POINT at = {0, 0}) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flags;
  if (flags & MOUSEEVENTF_ABSOLUTE) {
    int w = GetSystemMetrics(SM_CXSCREEN), h = GetSystemMetrics(SM_CYSCREEN);
    // The middle of the pixel in the 0..65535 range that spans the screen.
    input.mi.dx = LONG((at.x * 65536LL + 32768) / w);
    input.mi.dy = LONG((at.y * 65536LL + 32768) / h);
  }
  SendInput(1, &input, sizeof(input));
}

void SendKey(WORD vk, WORD scan, DWORD flags) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = vk;
  input.ki.wScan = scan;
  input.ki.dwFlags = flags;
  SendInput(1, &input, sizeof(input));
}

POINT Middle(HWND window) {
  RECT r = ScreenRect(window);
  return {(r.left + r.right) / 2, (r.top + r.bottom) / 2};
}

struct TopSearch {
  DWORD pid;
  bool visibleOnly;
  std::vector<HWND> found;
};

BOOL CALLBACK CollectTop(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<TopSearch*>(param);
  DWORD owner = 0;
  GetWindowThreadProcessId(window, &owner);
  if (owner == s->pid && (!s->visibleOnly || IsWindowVisible(window))) s->found.push_back(window);
  return TRUE;
}

struct ControlSearch {
  int id;
  const wchar_t* className;  // none: any
  HWND found;
};

BOOL CALLBACK FindById(HWND window, LPARAM param) {
  auto* s = reinterpret_cast<ControlSearch*>(param);
  if (GetDlgCtrlID(window) != s->id) return TRUE;
  if (s->className && ClassName(window) != s->className) return TRUE;
  s->found = window;
  return FALSE;
}

bool IsMessageBox(HWND window) {
  return ClassName(window) == L"#32770" && GetDlgItem(window, kMessageTextId) != nullptr;
}

}  // namespace

// ---- programs -------------------------------------------------------------------------

std::wstring OrvelantrixExe() { return orvtest::BinDir() + L"Orvelantrix.exe"; }

Program::~Program() { Kill(); }

bool Program::Start(const std::wstring& exe, const std::wstring& args, const std::wstring& folder) {
  Kill();
  size_t slash = exe.find_last_of(L"\\/");
  logName_ = exe.substr(slash == std::wstring::npos ? 0 : slash + 1);
  if (logName_.size() > 4 && _wcsicmp(logName_.c_str() + logName_.size() - 4, L".exe") == 0) logName_.resize(logName_.size() - 4);
  std::string log;
  orvtest::ReadWholeFile(ProgramLogPath(logName_), log);
  logMark_ = log.size();
  PROCESS_INFORMATION pi;
  if (!orvtest::StartProgram(exe, args, folder, pi)) return false;
  CloseHandle(pi.hThread);
  process_ = pi.hProcess;
  pid_ = pi.dwProcessId;
  return true;
}

bool Program::Running() const { return process_ && WaitForSingleObject(process_, 0) == WAIT_TIMEOUT; }

bool Program::WaitForExit(DWORD timeoutMs, DWORD& exitCode) {
  if (!process_ || WaitForSingleObject(process_, timeoutMs) != WAIT_OBJECT_0) return false;
  return GetExitCodeProcess(process_, &exitCode) != 0;
}

void Program::Kill() {
  if (!process_) return;
  if (Running()) {
    TerminateProcess(process_, 0xDEAD);
    WaitForSingleObject(process_, 5000);
  }
  CloseHandle(process_);
  process_ = nullptr;
}

std::wstring ProgramLogPath(const std::wstring& programName) {
  std::wstring own = LogGetLogPathW();
  return own.substr(0, own.rfind(L'\\') + 1) + programName + L".log";
}

std::vector<std::string> Program::LogLines() const { return ProgramLogLines(logName_, pid_, logMark_); }

std::vector<std::string> ProgramLogLines(const std::wstring& programName, DWORD pid, size_t from) {
  std::string log;
  orvtest::ReadWholeFile(ProgramLogPath(programName), log);
  std::vector<std::string> lines;
  size_t pos = from <= log.size() ? from : 0;
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) break;
    std::string line = log.substr(pos, end - pos);
    pos = end + 2;
    // "<date> <time> [  pid:  tid] text"
    size_t open = line.find('[');
    size_t close = line.find("] ");
    if (open == std::string::npos || close == std::string::npos) continue;
    if (strtoul(line.c_str() + open + 1, nullptr, 10) != pid) continue;
    lines.push_back(line.substr(close + 2));
  }
  return lines;
}

// ---- finding windows ------------------------------------------------------------------

HWND WaitFor(const std::function<HWND()>& find, DWORD timeoutMs) {
  DWORD start = GetTickCount();
  for (;;) {
    if (HWND found = find()) return found;
    if (GetTickCount() - start >= timeoutMs) return nullptr;
    Sleep(50);
  }
}

bool WaitUntil(const std::function<bool()>& test, DWORD timeoutMs) {
  return WaitFor([&] { return test() ? HWND(1) : nullptr; }, timeoutMs) != nullptr;
}

std::vector<HWND> TopWindows(DWORD pid, bool visibleOnly) {
  TopSearch search = {pid ? pid : GetCurrentProcessId(), visibleOnly, {}};
  EnumWindows(CollectTop, LPARAM(&search));
  return search.found;
}

HWND FindMainFrame(DWORD pid) {
  for (HWND window : TopWindows(pid))
    if (FindControl(window, kNavigatorId) && !IsMessageBox(window)) return window;
  return nullptr;
}

HWND FindControl(HWND root, int id) {
  ControlSearch search = {id, nullptr, nullptr};
  EnumChildWindows(root, FindById, LPARAM(&search));
  return search.found;
}

HWND FindControl(HWND root, int id, const wchar_t* className) {
  ControlSearch search = {id, className, nullptr};
  EnumChildWindows(root, FindById, LPARAM(&search));
  return search.found;
}

HWND FindWindowWithControl(DWORD pid, int id) {
  for (HWND window : TopWindows(pid))
    if (FindControl(window, id)) return window;
  return nullptr;
}

std::string DescribeWindows(DWORD pid) {
  // Hidden windows too (a dialog still being made is one), whether each window's thread
  // answers, and what that thread holds: the state a failed wait needs explained.
  std::string text;
  std::vector<DWORD> threads;
  for (HWND window : TopWindows(pid, false)) {
    const bool shown = IsWindowVisible(window) != FALSE;
    const std::string cls = orvtest::ToUtf8(ClassName(window));
    if (!shown && cls != "#32770") continue;  // tooltips and the like
    DWORD_PTR ignored;
    const bool answers = SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 2000, &ignored) != 0;
    RECT r = ScreenRect(window);
    char line[512];
    _snprintf(line, 511, "%s '%s' (%ld,%ld)-(%ld,%ld)%s%s%s\n", cls.c_str(),
              answers ? orvtest::ToUtf8(Text(window)).c_str() : "?", r.left, r.top, r.right, r.bottom,
              shown ? "" : " hidden", IsWindowEnabled(window) ? "" : " disabled", answers ? "" : " not answering");
    line[511] = 0;
    text += line;
    const DWORD thread = GetWindowThreadProcessId(window, nullptr);
    if (std::find(threads.begin(), threads.end(), thread) == threads.end()) threads.push_back(thread);
  }
  for (DWORD thread : threads) {
    GUITHREADINFO info = {sizeof(info)};
    if (!GetGUIThreadInfo(thread, &info)) continue;
    char line[256];
    _snprintf(line, 255, "thread %lu: active %p focus %p capture %p flags 0x%lx; foreground %p\n", (unsigned long)thread,
              (void*)info.hwndActive, (void*)info.hwndFocus, (void*)info.hwndCapture, (unsigned long)info.flags,
              (void*)GetForegroundWindow());
    line[255] = 0;
    text += line;
  }
  return text.empty() ? "no windows\n" : text;
}

std::string ProgramLog(DWORD pid, const wchar_t* program, size_t most) {
  // Every program logs into one folder; this test program's own log names it.
  std::wstring path = LogGetLogPathW();
  size_t slash = path.find_last_of(L'\\');
  if (slash == std::wstring::npos) return "no log folder\n";
  path = path.substr(0, slash + 1) + program + L".log";
  std::string log;
  if (!orvtest::ReadWholeFile(path, log)) return "no log " + orvtest::ToUtf8(path) + "\n";
  char mark[32];
  _snprintf(mark, sizeof(mark) - 1, "[%5lu:", (unsigned long)pid);
  mark[sizeof(mark) - 1] = 0;
  std::vector<std::string> lines;
  for (size_t pos = 0; pos < log.size();) {
    size_t end = log.find('\n', pos);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(pos, end - pos);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find(mark) != std::string::npos) lines.push_back(line);
    pos = end + 1;
  }
  std::string text;
  for (size_t i = lines.size() > most ? lines.size() - most : 0; i < lines.size(); ++i) text += lines[i] + "\n";
  return text.empty() ? "nothing in its log\n" : text;
}

// ---- reading --------------------------------------------------------------------------

std::wstring Text(HWND window) {
  DWORD_PTR length = 0;
  if (!SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, 5000, &length)) return std::wstring();
  std::wstring text(length + 1, L'\0');
  DWORD_PTR got = 0;
  SendMessageTimeoutW(window, WM_GETTEXT, WPARAM(length + 1), LPARAM(&text[0]), SMTO_ABORTIFHUNG, 5000, &got);
  text.resize(got);
  return text;
}

std::wstring ClassName(HWND window) {
  wchar_t name[256] = {};
  GetClassNameW(window, name, 255);
  return name;
}

bool Shown(HWND window) { return window && IsWindowVisible(window); }

bool Enabled(HWND window) { return window && IsWindowEnabled(window); }

RECT ScreenRect(HWND window) {
  RECT r = {};
  GetWindowRect(window, &r);
  return r;
}

void Settle(HWND window, DWORD ms) {
  DWORD_PTR ignored;
  SendMessageTimeoutW(window, WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 5000, &ignored);
  Sleep(ms);
}

// ---- input ----------------------------------------------------------------------------

void MoveMouse(POINT screen) {
  SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, screen);
  Sleep(30);
}

void ClickAt(POINT screen) {
  MoveMouse(screen);
  SendMouse(MOUSEEVENTF_LEFTDOWN | kAt, screen);
  Sleep(30);
  SendMouse(MOUSEEVENTF_LEFTUP | kAt, screen);
  Sleep(30);
}

void PressAt(POINT screen) {
  MoveMouse(screen);
  SendMouse(MOUSEEVENTF_LEFTDOWN | kAt, screen);
  Sleep(50);
}

void ReleaseAt(POINT screen) {
  SendMouse(MOUSEEVENTF_LEFTUP | kAt, screen);
  Sleep(50);
}

namespace {

// The cursor goes to the middle of the window first (a tooltip it left behind goes away),
// then the middle is awaited to be the window's: a control enabled by a click still in
// its thread's queue, or a tooltip that showed over it, gives way within moments.
bool PointAtMiddle(HWND window, POINT& at) {
  if (!IsWindow(window)) return false;
  at = Middle(window);
  MoveMouse(at);
  return WaitUntil(
      [&] {
        at = Middle(window);
        HWND hit = WindowFromPoint(at);
        return IsWindow(window) && (hit == window || IsChild(window, hit));
      },
      kClickableMs);
}

}  // namespace

bool Click(HWND window) {
  POINT at;
  if (!PointAtMiddle(window, at)) return false;
  ClickAt(at);
  return true;
}

bool DoubleClick(HWND window) {
  POINT at;
  if (!PointAtMiddle(window, at)) return false;
  DoubleClickAt(at);
  return true;
}

void DoubleClickAt(POINT screen) {
  MoveMouse(screen);
  // Both clicks go in at once: each input carries the time it was given, and a driver
  // held up between them by a busy machine would make two single clicks of them.
  for (int i = 0; i < 2; ++i) {
    SendMouse(MOUSEEVENTF_LEFTDOWN | kAt, screen);
    SendMouse(MOUSEEVENTF_LEFTUP | kAt, screen);
  }
  Sleep(30);
}

namespace {

// The thread's focus, capture and modes; all empty when it has none to tell.
GUITHREADINFO ThreadInput(DWORD thread) {
  GUITHREADINFO info = {};
  info.cbSize = sizeof(info);
  if (!GetGUIThreadInfo(thread, &info)) info = GUITHREADINFO{sizeof(info)};
  return info;
}

// Whether the thread holds the capture or runs the system's move loop: what a press
// that starts a drag does.
bool TrackingMouse(DWORD thread) {
  const GUITHREADINFO info = ThreadInput(thread);
  return info.hwndCapture || (info.flags & GUI_INMOVESIZE);
}

}  // namespace

void Drag(POINT from, POINT to, int steps) {
  MoveMouse(from);
  const DWORD thread = GetWindowThreadProcessId(WindowFromPoint(from), nullptr);
  SendMouse(MOUSEEVENTF_LEFTDOWN | kAt, from);
  // The moves wait until the window took the press: a busy window's move loop starts from
  // where the cursor is then, so moves made before it are lost. A window that takes the
  // mouse only after a first move gets a moment.
  WaitUntil([&] { return TrackingMouse(thread); }, kPressTakenMs);
  Sleep(50);
  for (int i = 1; i <= steps; ++i) {
    POINT p = {from.x + (to.x - from.x) * i / steps, from.y + (to.y - from.y) * i / steps};
    SendMouse(MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE, p);
    Sleep(30);
  }
  SendMouse(MOUSEEVENTF_LEFTUP | kAt, to);
  Sleep(50);
}

bool TypeOver(HWND edit, const std::wstring& text) {
  if (!Click(edit)) return false;
  // The selection is made once the click was handled (the edit has the focus and let go
  // of the mouse): a selection sent before it overtakes the queued click, which then puts
  // the caret where it landed.
  const DWORD thread = GetWindowThreadProcessId(edit, nullptr);
  WaitUntil(
      [&] {
        const GUITHREADINFO info = ThreadInput(thread);
        return info.hwndFocus == edit && !info.hwndCapture;
      },
      kClickableMs);
  DWORD_PTR ignored;
  SendMessageTimeoutW(edit, EM_SETSEL, 0, -1, SMTO_ABORTIFHUNG, 5000, &ignored);
  TypeText(text);
  return true;
}

void PressKey(WORD virtualKey) {
  SendKey(virtualKey, 0, 0);
  SendKey(virtualKey, 0, KEYEVENTF_KEYUP);
  Sleep(30);
}

void TypeText(const std::wstring& text) {
  for (wchar_t c : text) {
    SendKey(0, c, KEYEVENTF_UNICODE);
    SendKey(0, c, KEYEVENTF_UNICODE | KEYEVENTF_KEYUP);
  }
  Sleep(30);
}

// ---- message boxes and file dialogs ---------------------------------------------------

bool WaitForMessageBox(DWORD pid, MessageBoxView& box, DWORD timeoutMs) {
  HWND found = WaitFor(
      [&]() -> HWND {
        for (HWND window : TopWindows(pid))
          if (IsMessageBox(window)) return window;
        return nullptr;
      },
      timeoutMs);
  if (!found) return false;
  box.window = found;
  box.caption = Text(found);
  box.text = Text(GetDlgItem(found, kMessageTextId));
  return true;
}

bool Answer(const MessageBoxView& box, int buttonId) {
  HWND button = GetDlgItem(box.window, buttonId);
  if (!button) return false;
  return PostMessageW(box.window, WM_COMMAND, MAKEWPARAM(buttonId, BN_CLICKED), LPARAM(button)) != 0;
}

bool NoMessageBox(DWORD pid) {
  for (HWND window : TopWindows(pid))
    if (IsMessageBox(window)) return false;
  return true;
}

HWND WaitForFileDialog(DWORD pid, const std::wstring& title, DWORD timeoutMs) {
  return WaitFor(
      [&]() -> HWND {
        for (HWND window : TopWindows(pid))
          if (ClassName(window) == L"#32770" && Text(window) == title) return window;
        return nullptr;
      },
      timeoutMs);
}

bool FillFileDialog(HWND dialog, const std::wstring& path) {
  // The explorer-style dialog's file name is the edit inside the extended combo box
  // cmb13 (the three windows share its id); the old style's the edit edt1.
  HWND edit = FindControl(dialog, 0x47C, L"Edit");
  if (!edit) edit = FindControl(dialog, 0x480, L"Edit");
  if (!edit) return false;
  DWORD_PTR ignored;
  SendMessageTimeoutW(edit, WM_SETTEXT, 0, LPARAM(path.c_str()), SMTO_ABORTIFHUNG, 5000, &ignored);
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDOK))) != 0;
}

bool CancelFileDialog(HWND dialog) {
  return PostMessageW(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), LPARAM(GetDlgItem(dialog, IDCANCEL))) != 0;
}

bool AnswerFileDialog(DWORD pid, const std::wstring& title, const std::wstring& typed) {
  HWND dialog = WaitForFileDialog(pid, title);
  bool answered = dialog && (typed.empty() ? CancelFileDialog(dialog) : FillFileDialog(dialog, typed));
  if (!answered) CancelDialogs(pid);
  return answered;
}

void CancelDialogs(DWORD pid) {
  for (HWND window : TopWindows(pid))
    if (ClassName(window) == L"#32770") PostMessageW(window, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED), 0);
}

// ---- in-process driving ---------------------------------------------------------------

namespace {

// One round of the current message loop's work: every queued message through its filters
// and dispatched, then its idle handlers when there was any. A WM_QUIT (left by a frame a
// test destroyed) is dropped: the test's thread has no loop to end.
void DispatchQueued() {
  UIMessageLoop& loop = UIMessageLoop::Current();
  MSG msg;
  bool any = false;
  while (PeekMessageW(&msg, nullptr, 0, 0, PM_REMOVE)) {
    if (msg.message == WM_QUIT) continue;
    any = true;
    if (!loop.PreTranslateMessage(&msg)) {
      TranslateMessage(&msg);
      DispatchMessageW(&msg);
    }
  }
  if (any) loop.OnIdle();
}

}  // namespace

void Pump(DWORD ms) {
  DWORD start = GetTickCount();
  for (;;) {
    DispatchQueued();
    DWORD spent = GetTickCount() - start;
    if (spent >= ms) return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
  }
}

void WhilePumping(const std::function<void()>& work) {
  std::atomic<bool> done{false};
  std::thread worker([&] {
    work();
    done = true;
  });
  while (!done) {
    DispatchQueued();
    MsgWaitForMultipleObjects(0, nullptr, FALSE, 20, QS_ALLINPUT);
  }
  worker.join();
  DispatchQueued();
}

void DriveDuring(const std::function<void()>& driver, const std::function<void()>& modalCall) {
  std::thread worker(driver);
  modalCall();
  worker.join();
}

// ---- screenshots ----------------------------------------------------------------------

bool Screenshot(const std::wstring& name, bool pixels) {
  wchar_t listening[8] = {};
  if (!GetEnvironmentVariableW(L"ORV_SHOTS", listening, 8)) return false;
  Sleep(200);
  std::wstring dir = orvtest::TempDir();
  std::wstring request = dir + name + L".shot";
  std::wstring part = request + L".part";
  DeleteFileW((dir + name + L".png").c_str());
  DeleteFileW((dir + name + L".bmp").c_str());
  if (!orvtest::WriteWholeFile(part, pixels ? "png bmp\n" : "png\n")) return false;
  if (!MoveFileExW(part.c_str(), request.c_str(), MOVEFILE_REPLACE_EXISTING)) return false;
  bool taken = WaitUntil([&] { return !orvtest::FileExists(request); }, kShotTimeoutMs);
  return taken && orvtest::FileExists(dir + name + L".png");
}

std::unique_ptr<CDibBitmap> ScreenPixels(const std::wstring& name) {
  auto picture = std::make_unique<CDibBitmap>();
  if (!picture->LoadFromFile((orvtest::TempDir() + name + L".bmp").c_str())) return nullptr;
  return picture;
}

size_t DifferentPixels(const CDibBitmap& a, const CDibBitmap& b, const RECT& area) {
  size_t differ = 0;
  for (int y = area.top; y < area.bottom; ++y)
    for (int x = area.left; x < area.right; ++x)
      if (a.GetPixel(x, y) != b.GetPixel(x, y)) ++differ;
  return differ;
}

}  // namespace drive
