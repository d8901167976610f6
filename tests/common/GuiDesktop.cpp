// orv_gui_desktop <desktop> <program> [arguments...]
//
// Runs a program on a Wine desktop of its own and returns the program's exit code.
// Wine keeps focus, activation, the foreground window, the cursor position and the key
// state per desktop, so GUI tests that run side by side must not share one: measured
// with two programs that each keep their window in front and the cursor on it, sharing
// the default desktop lost the foreground in most checks even with a display each.
// The programs it starts inherit the desktop, so a program under test and the programs
// it starts (or that a test script starts beside it) share it.
//
// The desktop is not one of Wine's virtual desktops (one X window holding all of its
// windows): there the pointer jumps back to where it was when a captured window's
// mouse leaves it through SendInput, and a button pressed and released outside itself
// clicks. A display of its own for each desktop keeps the X pointer apart instead.
#include <windows.h>

#include <cstdio>
#include <string>

namespace {

// The command line a Windows program splits back into the same arguments.
void AppendQuoted(std::wstring& line, const std::wstring& arg) {
  if (!line.empty()) line += L' ';
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) {
    line += arg;
    return;
  }
  line += L'"';
  size_t slashes = 0;
  for (wchar_t c : arg) {
    if (c == L'\\') {
      ++slashes;
      continue;
    }
    line.append(c == L'"' ? slashes * 2 + 1 : slashes, L'\\');
    slashes = 0;
    line += c;
  }
  line.append(slashes * 2, L'\\');
  line += L'"';
}

// A Unix path as Wine maps it (Z: is /); names without a slash are left to the search path.
std::wstring ProgramPath(const wchar_t* program) {
  std::wstring path = program;
  if (path.empty() || path[0] != L'/') return path;
  for (wchar_t& c : path)
    if (c == L'/') c = L'\\';
  return L"Z:" + path;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 3) {
    fwprintf(stderr, L"usage: orv_gui_desktop <desktop> <program> [arguments...]\n");
    return 2;
  }
  const wchar_t* name = argv[1];
  // Wine puts only the main thread of a program started with a desktop name on that
  // desktop; its other threads get the desktop of the thread that started it. Starting
  // it from a thread on the desktop puts the whole program there (a test's helper thread
  // that looks for a dialog would otherwise look on another desktop).
  HDESK desktop = CreateDesktopW(name, nullptr, nullptr, 0, GENERIC_ALL, nullptr);
  if (!desktop || !SetThreadDesktop(desktop)) {
    fwprintf(stderr, L"orv_gui_desktop: desktop %ls cannot be made (error %lu)\n", name, GetLastError());
    return 3;
  }
  std::wstring program = ProgramPath(argv[2]);
  std::wstring line;
  AppendQuoted(line, program);
  for (int i = 3; i < argc; ++i) AppendQuoted(line, argv[i]);

  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  si.lpDesktop = const_cast<wchar_t*>(name);
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(nullptr, &line[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    fwprintf(stderr, L"orv_gui_desktop: %ls cannot be started (error %lu)\n", program.c_str(), GetLastError());
    CloseDesktop(desktop);
    return 4;
  }
  CloseHandle(pi.hThread);
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 1;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hProcess);
  CloseDesktop(desktop);
  return int(code);
}
