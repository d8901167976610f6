// Pipes a program stream file through a chain of Lorim processes, one per button group,
// as Builder runs them; used by the end-to-end script with streams made by ffmpeg.
//   lorim_chain_host <input> <output> <builder|visible> <group> [<group>...]
// A group is "x0,y0,x1,y1;x0,y0,x1,y1;..." (PAL frame). "visible" draws the outlines in
// opaque white in the plain picture too, so that a decoder shows them. Prints each
// process's full exit code; exits 0 when every process returned 0.
#include <stdio.h>
#include <stdlib.h>

#include <string>
#include <vector>

#include "CcTestStream.h"
#include "LorimChain.h"
#include "TestEnv.h"

using namespace lorimtest;

namespace {

std::vector<TestButton> ParseGroup(const std::string& rects, int& nextId) {
  std::vector<TestButton> buttons;
  size_t at = 0;
  while (at < rects.size()) {
    size_t end = rects.find(';', at);
    if (end == std::string::npos) end = rects.size();
    int x0, y0, x1, y1;
    if (sscanf(rects.substr(at, end - at).c_str(), "%d,%d,%d,%d", &x0, &y0, &x1, &y1) == 4)
      buttons.push_back(RectButton(std::to_string(nextId++), x0, y0, x1, y1));
    at = end + 1;
  }
  return buttons;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  if (argc < 5) {
    fprintf(stderr, "usage: lorim_chain_host input output builder|visible group...\n");
    return 2;
  }
  std::string input;
  if (!orvtest::ReadWholeFile(argv[1], input)) {
    fprintf(stderr, "cannot read input\n");
    return 2;
  }
  bool visible = std::wstring(argv[3]) == L"visible";
  std::vector<std::string> cc;
  int nextId = 1;
  for (int g = 4; g < argc; ++g) {
    TestMenu m = BuilderStyleMenu(720, 576, ParseGroup(orvtest::ToUtf8(argv[g]), nextId));
    if (visible) {
      m.plain.palette[1] = CcColour{255, 255, 255, 255};
      m.end = 2 * 90000;  // a decoder shows a unit without a stop time for no time at all
    }
    cc.push_back(CcStream(m));
  }
  std::wstring exe = orvtest::BinDir();
  if (exe.empty()) {
    wchar_t self[MAX_PATH];
    GetModuleFileNameW(nullptr, self, MAX_PATH);
    exe = self;
    exe = exe.substr(0, exe.find_last_of(L'\\') + 1) + L"..\\..\\bin\\";
  }
  exe += L"Lorim.exe";
  ChainResult r = RunLorimChain(exe, input, cc);
  if (!orvtest::WriteWholeFile(argv[2], r.output)) {
    fprintf(stderr, "cannot write output\n");
    return 2;
  }
  bool ok = r.started;
  for (size_t i = 0; i < r.exitCodes.size(); ++i) {
    printf("lorim %u exit 0x%08lX\n", (unsigned)i, (unsigned long)r.exitCodes[i]);
    ok = ok && r.exitCodes[i] == 0;
  }
  printf("output %u bytes\n", (unsigned)r.output.size());
  return ok ? 0 : 1;
}
