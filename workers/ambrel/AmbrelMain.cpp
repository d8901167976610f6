// Ambrel.exe: one encoding run for Builder. Command line: the shared block's name, the
// job item's name, the progress item's name. The exit code is the run's result.
#include <windows.h>

#include <string>
#include <vector>

#include "Ambrel.h"
#include "AmbrelJobShare.h"
#include "BuilderShare.h"
#include "Nollex.h"
#include "ProgressShare.h"
#include "SMLayer.h"
#include "UnProtocol.h"
#include "WideText.h"
#include "WorkerEntry.h"
#include "WorkerExit.h"

namespace {

const int kLibraryFailed = static_cast<int>(0x80040253);
const DWORD kMaxProgramPath = 500;

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::vector<std::string> words;
  if (uint32_t code = SplitWorkerWords(commandLine, words)) return static_cast<int>(code);

  // The block, the items and the argument strings live until the process ends: the
  // protocols and callbacks use them from the library's threads.
  static CSMLayer block;
  if (uint32_t code = AttachWorkerBlock(words, block)) return static_cast<int>(code);

  static CBuilderShare build(L"builder.xml");
  if (!block.ReadObject(build)) return static_cast<int>(kWorkerNoItem);

  static CAmbrelJobShare job;
  if (uint32_t code = ReadWorkerItem(words, block, job)) return static_cast<int>(code);

  std::string progressName = words.size() >= 3 ? words[2] : std::string();
  static CProgressShare item(AnsiToWide(progressName).c_str());
  static CProgressShare unbound;   // bound to nothing: its writes and pause test do nothing
  CProgressShare* progress = &item;
  if (progressName.empty() || !block.ReadObject(item)) {
    LogMsgA("Ambrel: failed to get progress object - %s", progressName.c_str());
    progress = &unbound;
  }
  CUnProtocol::Instance().SetShares(progress, &build);
  Ambrel::SetProgress(progress);

  static std::vector<std::string> args;
  char programPath[kMaxProgramPath + 1] = {};
  GetModuleFileNameA(nullptr, programPath, kMaxProgramPath);
  args.push_back(programPath);
  if (!Ambrel::BuildArgList(args, job)) return static_cast<int>(Ambrel::kBadOption);

  std::string joined;
  for (size_t i = 1; i < args.size(); ++i) joined += args[i] + "|";
  LogMsgA("Execute AmbrelLib with: %s", joined.c_str());

  static std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(&a[0]);
  argv.push_back(nullptr);
  int result = Ambrel::RunAmbrelLib(static_cast<int>(args.size()), argv.data());
  return result < 0 ? kLibraryFailed : result;
}
