// The entry of Orvelantrix.exe.
#include <windows.h>

#include "AppMain.h"

int WINAPI wWinMain(HINSTANCE instance, HINSTANCE, PWSTR commandLine, int) {
  return RunOrvelantrix(instance, commandLine);
}
