// Runs Lorim.exe processes as Builder does: a shared block with one "lorim_%d_%d" item per
// process, anonymous pipes whose ends the children inherit as runtime-library
// descriptors (made non-inheritable, duplicated right before the start of the process
// that uses them and closed in the parent after it), a writer thread per CC stream, and
// the program stream fed into the first process and collected from the last.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace lorimtest {

struct ChainResult {
  bool started = false;
  std::vector<DWORD> exitCodes;  // full 32-bit codes, one per process
  std::string output;            // what the last process wrote
};

// One Lorim per CC stream; process i gets stream number i. An empty CC stream gives the
// process the descriptor -1 (as Builder does when it could not build the stream).
ChainResult RunLorimChain(const std::wstring& lorimExe, const std::string& input,
                          const std::vector<std::string>& ccStreams, DWORD timeoutMs = 60000);

}  // namespace lorimtest
