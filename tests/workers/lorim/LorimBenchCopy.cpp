// The peer of Lorim's benchmark: started like Lorim (shared block and a "lorim_%d_%d"
// item), it copies its input descriptor to its output descriptor and does nothing else.
#include <windows.h>

#include <fcntl.h>
#include <io.h>

#include <string>
#include <vector>

#include "LorimShare.h"
#include "SMLayer.h"
#include "SplitCommandLine.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  std::vector<std::string> words;
  if (SplitCommandLine(cmdLine, words) < 2) return 1;
  CSMLayer block;
  std::wstring name(words[0].begin(), words[0].end()), item(words[1].begin(), words[1].end());
  if (!block.Attach(name.c_str())) return 2;
  CLorimShare share;
  share.SetName(item.c_str());
  if (!block.ReadObject(share)) return 3;
  if (share.ccFd >= 0) _close(share.ccFd);
  _setmode(share.inputFd, _O_BINARY);
  _setmode(share.outputFd, _O_BINARY);
  static char buf[65536];
  for (;;) {
    int n = _read(share.inputFd, buf, sizeof(buf));
    if (n <= 0) break;
    for (int done = 0; done < n;) {
      int w = _write(share.outputFd, buf + done, (unsigned)(n - done));
      if (w <= 0) return 4;
      done += w;
    }
  }
  return 0;
}
