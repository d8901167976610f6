// Entry of Lorim.exe: the shared block's name and the parameter item's name on the
// command line; the item gives the stream number and the three inherited descriptors.
#include <windows.h>

#include <stdio.h>

#include <new>
#include <string>
#include <vector>

#include "LogLine.h"
#include "LorimMain.h"
#include "StepResult.h"

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR cmdLine, int) {
  (void)cmdLine;
  return 0;
}
