// Tessel: authors the DVD-Video structure of one title set or of the video manager from
// the script that Builder left in the shared block.
#include <windows.h>

#include <string>
#include <vector>

#include "Nollex.h"
#include "SMLayer.h"
#include "ScriptDispatch.h"
#include "TesselErrors.h"
#include "TesselShare.h"
#include "WorkerEntry.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::vector<std::string> words;
  if (uint32_t code = SplitWorkerWords(commandLine, words)) return (int)code;

  CSMLayer block;
  if (uint32_t code = AttachWorkerBlock(words, block)) return (int)code;

  CTesselShare item;
  if (uint32_t code = ReadWorkerItem(words, block, item)) {
    block.Close();
    return (int)code;
  }
  std::wstring script = item.GetScript() ? item.GetScript() : L"";

  int result = ParseScript(script);
  block.Close();
  if (result != 0) {
    LogMsgA("Tessel - failed to parse script");
    return (int)kTesselFailure;
  }
  return 0;
}
