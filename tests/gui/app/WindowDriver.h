// The window driver of the application tests: it uses Orvelantrix's windows the way a
// person does, from outside the window's thread (another thread of the test, or another
// process in the same Wine server), and it answers the questions they ask.
//
// How a window test is put together
// - Declare it in tests/gui/app/CMakeLists.txt with
//     orv_add_window_test(<name> SOURCES ... LIBS ...)
//   It builds a GoogleTest program linked with this driver (orv_app_driver) and runs it
//   as a GUI test (a display and a Wine desktop of its own, tests/gui-session.sh, so its
//   clicks, focus and screenshots meet only its own windows and the programs it starts)
//   through shot_wrapper.sh. Windows are unmanaged in the test prefix (scripts/setup.sh):
//   under Xvfb without a window manager Wine otherwise waits 2 s whenever an active
//   window closes.
// - Whole-program tests start the product: Program app; app.Start(OrvelantrixExe(), L"");
//   HWND frame = WaitFor([&] { return FindMainFrame(app.Pid()); });
// - In-process tests make the real forms on the test's thread and drive them from a
//   second thread with WhilePumping(), which keeps the test's thread dispatching (the
//   forms, their message boxes and their modal loops all need it) until the driving
//   thread is done.
// - Controls are found by id below a window (FindControl: every descendant's control id;
//   the main frame gives each embedded form its form id, 101 to 105, as control id),
//   clicked and dragged with SendInput, typed into with SendInput, and read back with
//   WM_GETTEXT, IsWindowVisible and IsWindowEnabled.
// - Message boxes ("#32770" with the text in the static 0xFFFF) are awaited, read and
//   answered; Wine's open and save dialogs are filled (WM_SETTEXT on the file-name edit,
//   then IDOK).
// - Screenshot(name) has the wrapper capture the whole screen with `import` into
//   <ORV_TEST_TMP>\<name>.png, the test's artefact; look at it. The Windows side cannot
//   run import: it writes a request file <name>.shot that the wrapper watches, and waits
//   until the wrapper removed it. With pixels requested the wrapper also writes <name>.bmp,
//   which ScreenPixels reads back. Outside the wrapper (a test program run by hand)
//   screenshots fail at once.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class CDibBitmap;

namespace drive {

// ---- programs -------------------------------------------------------------------------

// bin\Orvelantrix.exe of the build.
std::wstring OrvelantrixExe();

// A program started by the test; ended (terminated) by the destructor when it still runs.
class Program {
 public:
  Program() = default;
  ~Program();
  Program(const Program&) = delete;
  Program& operator=(const Program&) = delete;

  // Starts exe with the arguments (the quoted path goes first); folder: its working folder
  // (none: the test's).
  bool Start(const std::wstring& exe, const std::wstring& args, const std::wstring& folder = std::wstring());
  DWORD Pid() const { return pid_; }
  bool Running() const;
  // True with the full exit code when the program ended within the time.
  bool WaitForExit(DWORD timeoutMs, DWORD& exitCode);
  void Kill();
  // The lines this run of the program wrote to its log (named after the program), without
  // time and ids.
  std::vector<std::string> LogLines() const;

 private:
  HANDLE process_ = nullptr;
  DWORD pid_ = 0;
  std::wstring logName_;
  size_t logMark_ = 0;
};

// The log of the program of that name (e.g. L"Orvelantrix"): it lies beside this test
// program's own.
std::wstring ProgramLogPath(const std::wstring& programName);
// The lines a process wrote to that log from a byte offset on (a log that is shorter
// now is read from its start).
std::vector<std::string> ProgramLogLines(const std::wstring& programName, DWORD pid, size_t from = 0);

// ---- finding windows ------------------------------------------------------------------

// Calls find every 50 ms until it gives a window or the time is up (then none).
HWND WaitFor(const std::function<HWND()>& find, DWORD timeoutMs = 10000);
// Calls test every 50 ms until it holds; whether it did in time.
bool WaitUntil(const std::function<bool()>& test, DWORD timeoutMs = 10000);

// The top-level windows of a process (0: this process), visible ones unless all asked.
std::vector<HWND> TopWindows(DWORD pid, bool visibleOnly = true);
// Orvelantrix's main frame: the visible top-level window with the navigator (101).
HWND FindMainFrame(DWORD pid);
// The first descendant of root whose control id is id; none when there is none.
HWND FindControl(HWND root, int id);
// The same, of one window class only.
HWND FindControl(HWND root, int id, const wchar_t* className);
// A visible top-level window of the process that holds a control of that id (a dialog).
HWND FindWindowWithControl(DWORD pid, int id);

// The process's top-level windows, one line each (class, title, rectangle; a dialog that
// is hidden, disabled or not answering says so), then what each of their threads holds
// (active, focus, capture window): what a failed wait shows.
std::string DescribeWindows(DWORD pid);
// The lines a process wrote to its program's log (e.g. L"Orvelantrix"), the last `most` of
// them: the log is shared by every test of the prefix, each line carries its writer's id.
std::string ProgramLog(DWORD pid, const wchar_t* program, size_t most = 40);

// ---- reading --------------------------------------------------------------------------

std::wstring Text(HWND window);
std::wstring ClassName(HWND window);
bool Shown(HWND window);    // visible, with every parent
bool Enabled(HWND window);
RECT ScreenRect(HWND window);
// Has the window's thread dispatched everything sent before, then gives the display a
// moment to show it. Input given by SendInput waits in the thread's queue behind sent
// messages, so a click may still be unhandled afterwards: wait for what it changes.
void Settle(HWND window, DWORD ms = 150);

// ---- input (SendInput) ----------------------------------------------------------------

void MoveMouse(POINT screen);
// Left click at the middle of a window once the window is there to be hit (enabled, not
// covered); false when it is not within 5 s (the click is then not made).
bool Click(HWND window);
bool DoubleClick(HWND window);
void ClickAt(POINT screen);
void DoubleClickAt(POINT screen);
// The left button pressed at a point, and let go at another: a drag in two halves, so
// that a test can look at the window in the middle of it.
void PressAt(POINT screen);
void ReleaseAt(POINT screen);
// Presses the left button at from, moves to to in steps, releases.
void Drag(POINT from, POINT to, int steps = 10);
// Types text over what an edit holds, as a person does: a click into it, everything
// selected, then the keys. False when the edit could not be clicked.
bool TypeOver(HWND edit, const std::wstring& text);
void PressKey(WORD virtualKey);
void TypeText(const std::wstring& text);

// ---- message boxes and file dialogs ---------------------------------------------------

struct MessageBoxView {
  HWND window = nullptr;
  std::wstring caption;
  std::wstring text;
};
// A message box of the process (0: this one) that appeared, with its caption and text.
bool WaitForMessageBox(DWORD pid, MessageBoxView& box, DWORD timeoutMs = 10000);
// Presses one of its buttons (IDOK, IDYES, IDNO, IDCANCEL...); false when it has none such.
bool Answer(const MessageBoxView& box, int buttonId);
// No message box of the process shows.
bool NoMessageBox(DWORD pid);

// Wine's common file dialog of the process whose title is title ("Open", "Save As").
HWND WaitForFileDialog(DWORD pid, const std::wstring& title, DWORD timeoutMs = 10000);
// Types the path into its file-name edit and presses OK; false when it has no such edit
// (nothing is pressed then).
bool FillFileDialog(HWND dialog, const std::wstring& path);
bool CancelFileDialog(HWND dialog);
// Waits for the dialog of that title, then fills it with typed and presses OK, or presses
// Cancel when typed is empty. False when there was no such dialog or no file-name edit:
// every dialog of the process is then cancelled.
bool AnswerFileDialog(DWORD pid, const std::wstring& title, const std::wstring& typed);
// Presses Cancel on every dialog ("#32770") of the process: a driver that did not find
// what it waited for ends the modal loop it was to end, so the test fails, not hangs.
void CancelDialogs(DWORD pid);
// Cancels the form when it is still open as the driver leaves its scope: a failed
// assertion on the driving thread then fails the test instead of leaving the modal loop
// on the test's thread waiting for ever.
struct CancelOnExit {
  HWND dialog;
  ~CancelOnExit() {
    if (IsWindow(dialog)) PostMessageW(dialog, WM_COMMAND, IDCANCEL, 0);
  }
};

// ---- in-process driving ---------------------------------------------------------------

// Runs work on a new thread while this thread dispatches its messages the way the
// program's loop does; returns when work is done (work must not wait for anything this
// thread will never do).
void WhilePumping(const std::function<void()>& work);
// Runs driver on a new thread while this thread makes a call that runs a modal loop of
// its own (a message box, a file dialog, a modal form); returns when both are done. The
// driver must end the modal loop (answer the box, fill the dialog), or the call never
// returns.
void DriveDuring(const std::function<void()>& driver, const std::function<void()>& modalCall);
// Dispatches this thread's messages for a time as the program's loop does: each through
// the current UIMessageLoop's filters, then its idle handlers once the queue is empty.
void Pump(DWORD ms = 0);

// ---- screenshots ----------------------------------------------------------------------

// The whole screen into <ORV_TEST_TMP>\<name>.png, after a moment to settle; with pixels
// also into <name>.bmp. False outside the wrapper or when no picture came.
bool Screenshot(const std::wstring& name, bool pixels = false);
// The pixels of a screenshot made with pixels; none when there is no such picture.
std::unique_ptr<CDibBitmap> ScreenPixels(const std::wstring& name);
// How many pixels of the rectangle (screen coordinates) differ between two pictures.
size_t DifferentPixels(const CDibBitmap& a, const CDibBitmap& b, const RECT& area);

}  // namespace drive
