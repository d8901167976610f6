/*
 * Turns the command line into words, then resolves word 0 to the shared block and word 1 to an
 * item in it, so the three calls must run in that order.
 */
#include "WorkerEntry.h"

#include "SMLayer.h"
#include "SMObject.h"
#include "SplitCommandLine.h"
#include "WideText.h"
#include "WorkerExit.h"

uint32_t SplitWorkerWords(const char* commandLine, std::vector<std::string>& words) {
  return SplitCommandLine(words, commandLine ? commandLine : "") == 0 ? kWorkerNoWords : 0;
}

uint32_t AttachWorkerBlock(const std::vector<std::string>& words, CSMLayer& block) {
  std::wstring name = words.empty() ? std::wstring() : AnsiToWide(words[0]);
  // An empty name ends in kWorkerNoBlock without calling Attach.
  return !name.empty() && block.Attach(name.c_str()) ? 0 : kWorkerNoBlock;
}

uint32_t ReadWorkerItem(const std::vector<std::string>& words, CSMLayer& block, CSMObject& item) {
  std::wstring name = words.size() > 1 ? AnsiToWide(words[1]) : std::wstring();
  if (name.empty()) return kWorkerNoItem;
  item.SetName(name.c_str());
  return block.ReadObject(item) ? 0 : kWorkerNoItem;
}
