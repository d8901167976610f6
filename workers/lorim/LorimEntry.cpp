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
#include "SplitCommandLine.h"
#include "StepResult.h"

namespace {

const int kNoWords = (int)0x80040200;
const int kNoBlock = (int)0x80040202;
const int kNoItem = (int)0x80040203;

std::wstring Widen(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), (int)text.size(), nullptr, 0);
  if (n <= 0) return std::wstring();
  std::wstring out((size_t)n, L'\0');
  MultiByteToWideChar(CP_THREAD_ACP, 0, text.c_str(), (int)text.size(), &out[0], n);
  return out;
}

int Run(const char* cmdLine) {
  char path[1001] = {};
  GetModuleFileNameA(nullptr, path, 1000);
  std::vector<std::string> words;
  if (SplitCommandLine(cmdLine ? cmdLine : "", words) == 0) return kNoWords;

  CSMLayer block;
  std::wstring blockName = Widen(words[0]);
  if (blockName.empty() || !block.Attach(blockName.c_str())) return kNoBlock;
  if (words.size() < 2) return kNoItem;
  std::wstring itemName = Widen(words[1]);
  CLorimShare item;
  item.SetName(itemName.c_str());
  if (itemName.empty() || !block.ReadObject(item)) return kNoItem;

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
