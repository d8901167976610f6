// What every part of a build reaches for: the shared block of the build and the build
// record read from it (one of each per process), and where Builder's own program file
// lies, beside which the workers are installed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class CSMLayer;
class CBuilderShare;

class CBuildContext {
public:
  // The module path is read into a buffer of this many characters; a longer path is
  // refused rather than cut.
  static constexpr DWORD kModulePathUnits = 500;

  using ModulePathReader = std::function<DWORD(wchar_t* buffer, DWORD units)>;

  CBuildContext(CSMLayer& sharedBlock, CBuilderShare& buildRecord);

  // The folder of Builder's program file with its trailing backslash. False, logged
  // with the caller's name, when the path cannot be read, does not fit the buffer or
  // names no folder: a worker is never looked for in the current folder.
  bool GetProgramFolder(std::wstring& folder, const wchar_t* caller) const;

  CSMLayer& block;
  CBuilderShare& record;
  // GetModuleFileNameW of the program by default; tests install Builder elsewhere.
  ModulePathReader readModulePath;
};
