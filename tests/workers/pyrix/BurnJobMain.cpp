// pyrix_burnjob FOLDER OUTPUT DRIVE [--builder] [--erase] [--test] [--eject] [--label TEXT]
//               [--stop-after MS]:
// installs Pyrix (and Builder) into FOLDER (whose StarBurn.ini the caller wrote), runs
// Pyrix as the burn job does on the OUTPUT folder and DRIVE, or with --builder runs
// Builder on a burn-only build record, and prints the exit code and the progress.
#include "BurnJobRig.h"

#include <stdio.h>
#include <stdlib.h>
#include <wchar.h>

int wmain(int argc, wchar_t** argv) {
  if (argc < 4) {
    fwprintf(stderr, L"usage: pyrix_burnjob FOLDER OUTPUT DRIVE [options]\n");
    return 2;
  }
  std::wstring folder = argv[1];
  if (folder.back() != L'\\') folder += L'\\';
  BurnJobOptions o;
  o.outputFolder = argv[2];
  o.drive = argv[3];
  for (int i = 4; i < argc; ++i) {
    std::wstring a = argv[i];
    if (a == L"--builder") o.viaBuilder = true;
    else if (a == L"--erase") o.erase = true;
    else if (a == L"--test") o.testWrite = true;
    else if (a == L"--eject") o.eject = true;
    else if (a == L"--label" && i + 1 < argc) o.label = argv[++i];
    else if (a == L"--stop-after" && i + 1 < argc) o.stopAfterMs = _wtoi(argv[++i]);
  }
  CBurnJobRig rig(folder);
  if (!rig.Install()) {
    fwprintf(stderr, L"pyrix_burnjob: cannot install Pyrix into %ls\n", folder.c_str());
    return 1;
  }
  BurnJobResult r = rig.Run(o);
  wprintf(L"exit 0x%08lX\n", r.exitCode);
  for (int op : r.currentOps) wprintf(L"current %d\n", op);
  for (const auto& t : r.ops)
    wprintf(L"op%d total %lld position %lld updates %d\n", t.first, (long long)t.second.total,
            (long long)t.second.lastPosition, t.second.positions);
  if (o.stopAfterMs >= 0) wprintf(L"after-stop-ms %lu\n", r.msAfterStop);
  return 0;
}
