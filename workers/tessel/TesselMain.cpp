// Tessel: authors the DVD-Video structure of one title set or of the video manager from
// the script that Builder left in the shared block.
#include <windows.h>

#include <string>
#include <vector>

#include "Nollex.h"
#include "SMLayer.h"
#include "ScriptDispatch.h"
#include "SplitCommandLine.h"
#include "TesselErrors.h"
#include "TesselShare.h"

namespace {

// The command-line words come in the thread's ANSI code page.
std::wstring FromAnsi(const std::string& text) {
  if (text.empty()) return std::wstring();
  int n = MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), (int)text.size(), nullptr, 0);
  std::wstring out(n > 0 ? n : 0, L'\0');
  if (n > 0) MultiByteToWideChar(CP_THREAD_ACP, 0, text.data(), (int)text.size(), &out[0], n);
  return out;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR commandLine, int) {
  std::vector<std::string> words;
  if (SplitCommandLine(words, commandLine ? commandLine : "") == 0) return (int)kTesselNoWords;

  CSMLayer block;
  if (!block.Attach(FromAnsi(words[0]).c_str())) return (int)kTesselNoBlock;

  CTesselShare item;
  if (words.size() > 1) item.SetName(FromAnsi(words[1]).c_str());
  if (!block.ReadObject(item)) {
    block.Close();
    return (int)kTesselNoItem;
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
