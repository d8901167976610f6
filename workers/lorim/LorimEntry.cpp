// Entry of Lorim.exe. Its command line holds the shared block's name and the parameter
// item's name; the item gives the stream number and the three descriptors Lorim
// inherited from Builder, which become the arguments of LorimMain.
#include <windows.h>

#include <new>
#include <string>
#include <vector>

#include "LogLine.h"
#include "LorimMain.h"
#include "LorimShare.h"
#include "SMLayer.h"
#include "StepResult.h"
#include "WorkerEntry.h"

namespace {

int Run(const char* cmdLine) {
  char path[1001] = {};
  GetModuleFileNameA(nullptr, path, 1000);
  std::vector<std::string> words;
  if (uint32_t code = SplitWorkerWords(cmdLine, words)) return (int)code;

  CSMLayer block;
  if (uint32_t code = AttachWorkerBlock(words, block)) return (int)code;
  CLorimShare item;
  if (uint32_t code = ReadWorkerItem(words, block, item)) return (int)code;

  std::vector<std::string> args = {path, std::to_string(item.streamNumber), std::to_string(item.ccFd),
                                   std::to_string(item.inputFd), std::to_string(item.outputFd)};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  return LorimMain((int)argv.size(), argv.data());
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  try {
    return Run(cmdLine);
  } catch (const std::bad_alloc&) {
    LogPrintf(stderr, "Lorim - not enough memory\n");
    return (int)kLorimFatal;
  }
}
