/*
 * Binds the shared block and the build record by reference and derives the program folder from the
 * module path, so both objects must outlive the context.
 */
#include "BuildContext.h"

#include "Nollex.h"

CBuildContext::CBuildContext(CSMLayer& sharedBlock, CBuilderShare& buildRecord)
    : block(sharedBlock),
      record(buildRecord),
      readModulePath([](wchar_t* buffer, DWORD units) { return GetModuleFileNameW(nullptr, buffer, units); }) {}

bool CBuildContext::GetProgramFolder(std::wstring& folder, const wchar_t* caller) const {
  wchar_t path[kModulePathUnits + 1] = {};
  // Cleared so that the logged error can only come from this read.
  SetLastError(0);
  DWORD n = readModulePath(path, kModulePathUnits);
  DWORD err = GetLastError();
  if (n == 0) {
    LogMsgW(L"%s - failed to read the module path, err: %d\n", caller, (int)err);
    return false;
  }
  // A path that filled the buffer may have been cut (the system then reports
  // ERROR_INSUFFICIENT_BUFFER, older systems report nothing).
  if (n >= kModulePathUnits) {
    LogMsgW(L"%s - module path does not fit in %d characters\n", caller, (int)kModulePathUnits);
    return false;
  }
  path[n] = 0;
  const wchar_t* slash = wcsrchr(path, L'\\');
  if (!slash) {
    LogMsgW(L"%s - module path '%s' names no folder\n", caller, path);
    return false;
  }
  // The count includes the backslash: in "C:\App\Builder.exe" it stands at index 6, so 7
  // characters are kept.
  folder.assign(path, (size_t)(slash + 1 - path));
  return true;
}
