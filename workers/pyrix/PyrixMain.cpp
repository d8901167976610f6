// Entry of Pyrix.exe, the burning worker that Builder's burn job starts with the
// shared block's name and the number of its first operation.
#include "Pyrix.h"

#include <windows.h>

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) {
  Pyrix pyrix;
  return int(pyrix.Run(commandLine));
}
