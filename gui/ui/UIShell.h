// Opening a file, a folder or a web address with the shell's "open" verb, through one
// place that tests replace, so that nothing opens a browser or a folder window there.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class UIShell {
 public:
  // ShellExecuteW's contract: a result above 32 is success.
  using Opener = std::function<INT_PTR(const std::wstring& target)>;

  // ShellExecuteW(no owner, "open", target, no parameters, no directory, SW_SHOWNORMAL),
  // or the opener put in its place.
  static INT_PTR Open(const std::wstring& target);
  // Puts an opener in the shell's place (none: the shell again); the previous one back.
  static Opener SetOpener(Opener opener);
};
