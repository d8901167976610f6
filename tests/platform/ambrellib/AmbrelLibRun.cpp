// Runs AmbrelLib on its own command line (file names are plain paths), printing the
// library's text and its last progress call: a way to drive the library by hand and from
// the benchmark without the shared block that Ambrel needs.
#include <stdio.h>

#include "AmbrelLib.h"

namespace {
int g_lastFrame = -1, g_lastFps = 0, g_calls = 0;

void Print(const char* text) {
  fputs(text, stdout);
  fflush(stdout);
}
void Progress(int frame, int fps, float) {
  g_lastFrame = frame;
  g_lastFps = fps;
  ++g_calls;
}
}  // namespace

int main(int argc, char** argv) {
  AmbrelLib_SetPrintCallback(Print);
  AmbrelLib_SetProgressCallback(Progress);
  int r = AmbrelLib_Run(argc, argv);
  printf("result %d, progress calls %d, last frame %d, fps %d\n", r, g_calls, g_lastFrame, g_lastFps);
  return r < 0 ? 1 : 0;
}
