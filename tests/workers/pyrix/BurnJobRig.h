// Starts Pyrix the way Builder's burn job does: a shared block with the build
// record and the progress items of the burn job's operations, then Pyrix with the
// block's name and its first operation number. Or starts Builder itself on a
// burn-only build record, and Builder's burn job starts Pyrix. While Pyrix runs, the rig watches
// the current-operation word and the progress items, and sets the stop word when
// asked to.
#pragma once

#include <windows.h>

#include <stdint.h>

#include <map>
#include <string>
#include <vector>

struct BurnJobOptions {
  std::wstring outputFolder;  // ends in a backslash
  std::wstring drive = L"R:";
  std::wstring label;
  bool erase = false, fullErase = false, eject = false, patch = true, padding = false;
  bool multisession = false, testWrite = false;
  uint32_t speed = 16;  // 4x
  int firstOp = 3;
  int stopAfterMs = -1;       // sets the stop word that long after the start
  bool writeRecord = true;    // false: the block holds no build record
  bool ownWords = false;      // true: the words below replace block name and operation
  std::wstring words;
  bool viaBuilder = false;    // start builder.exe, whose burn job writes the items and starts Pyrix
};

struct OpTrace {
  int64_t total = -1;
  int64_t lastPosition = -1;
  int positions = 0;  // distinct positions seen
};

struct BurnJobResult {
  DWORD exitCode = 0xFFFFFFFF;
  DWORD msAfterStop = 0;          // from the stop word to Pyrix's end
  std::vector<int> currentOps;    // the current operation as it changed
  std::map<int, OpTrace> ops;     // progress seen per operation item
};

class CBurnJobRig {
public:
  // folder: where Pyrix and its StarBurn DLL are installed (and its settings go).
  explicit CBurnJobRig(const std::wstring& folder) : m_folder(folder) {}
  bool Install();
  BurnJobResult Run(const BurnJobOptions& options);
  const std::wstring& Folder() const { return m_folder; }

private:
  std::wstring m_folder;
};
