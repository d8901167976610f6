// tessel_run: runs Tessel the way Builder does, for the end-to-end tests. It creates a
// shared block, stores the script (a UTF-8 file) as the item "tessel_0", starts Tessel
// with the block's and the item's names and waits for it.
//
//   tessel_run TESSEL_EXE SCRIPT_FILE
//
// Prints "exit 0x%08X" with Tessel's full exit code and returns it.
#include <windows.h>
#include <stdio.h>

#include <string>

#include "SMLayer.h"
#include "TesselShare.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3) {
    fprintf(stderr, "usage: tessel_run TESSEL_EXE SCRIPT_FILE\n");
    return 2;
  }
  FILE* f = _wfopen(argv[2], L"rb");
  if (!f) {
    fprintf(stderr, "tessel_run: cannot read the script\n");
    return 2;
  }
  std::string utf8;
  char buf[4096];
  size_t n;
  while ((n = fread(buf, 1, sizeof buf, f)) > 0) utf8.append(buf, n);
  fclose(f);
  int units = MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), nullptr, 0);
  std::wstring script(units, L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), (int)utf8.size(), &script[0], units);

  CSMLayer block;
  if (block.Create() != 0) {
    fprintf(stderr, "tessel_run: cannot create the shared block\n");
    return 2;
  }
  CTesselShare item;
  item.SetName(L"tessel_0");
  item.SetScript(script.c_str());
  if (!block.WriteObject(item)) {
    fprintf(stderr, "tessel_run: cannot write the item\n");
    return 2;
  }
  std::wstring command = L"\"" + std::wstring(argv[1]) + L"\" " + block.Name() + L" tessel_0";
  STARTUPINFOW si = {sizeof si};
  PROCESS_INFORMATION pi = {};
  if (!CreateProcessW(argv[1], &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &si, &pi)) {
    fprintf(stderr, "tessel_run: cannot start Tessel (%lu)\n", GetLastError());
    return 2;
  }
  WaitForSingleObject(pi.hProcess, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(pi.hProcess, &code);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  printf("exit 0x%08lX\n", code);
  fflush(stdout);
  return (int)code;
}
