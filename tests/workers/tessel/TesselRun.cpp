// tessel_run: runs Tessel the way Builder does, for the end-to-end tests. It creates a
// shared block, stores the script (a UTF-8 file) as the item "tessel_0", starts Tessel
// with the block's and the item's names and waits for it.
//
//   tessel_run TESSEL_EXE SCRIPT_FILE [FEED_FILE]
//
// With a feed file, Tessel reads it through an inherited pipe as it reads an encoder's
// output in a build: "@PIPE@" in the script becomes the pipe's descriptor number, and
// the file is written into the pipe in pieces while Tessel runs.
// Prints "exit 0x%08X" with Tessel's full exit code and returns it.
#include <windows.h>
#include <fcntl.h>
#include <io.h>
#include <process.h>
#include <stdio.h>

#include <string>

#include "SMLayer.h"
#include "TesselShare.h"

int wmain(int argc, wchar_t** argv) {
  if (argc != 3 && argc != 4) {
    fprintf(stderr, "usage: tessel_run TESSEL_EXE SCRIPT_FILE [FEED_FILE]\n");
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

  int feed = -1, childEnd = -1;
  if (argc == 4) {
    int fds[2];
    if (_pipe(fds, 65536, _O_BINARY | _O_NOINHERIT) != 0) return 2;
    childEnd = _dup(fds[0]);  // the duplicate is inherited, as Builder's are
    _close(fds[0]);
    feed = fds[1];
    for (size_t at; (at = script.find(L"@PIPE@")) != std::wstring::npos;)
      script.replace(at, 6, std::to_wstring(childEnd));
  }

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
  // The runtime library's spawn hands the child the inherited descriptors.
  std::wstring quoted = L"\"" + std::wstring(argv[1]) + L"\"";
  intptr_t child = _wspawnl(_P_NOWAIT, argv[1], quoted.c_str(), block.Name(), L"tessel_0", nullptr);
  if (child == -1) {
    fprintf(stderr, "tessel_run: cannot start Tessel\n");
    return 2;
  }
  if (feed >= 0) {
    _close(childEnd);
    FILE* in = _wfopen(argv[3], L"rb");
    static char piece[65536];
    size_t got;
    while (in && (got = fread(piece, 1, sizeof piece, in)) > 0)
      if (_write(feed, piece, (unsigned)got) != (int)got) break;  // Tessel stopped reading
    if (in) fclose(in);
    _close(feed);
  }
  HANDLE process = (HANDLE)child;
  WaitForSingleObject(process, INFINITE);
  DWORD code = 0;
  GetExitCodeProcess(process, &code);
  CloseHandle(process);
  printf("exit 0x%08lX\n", code);
  fflush(stdout);
  return (int)code;
}
