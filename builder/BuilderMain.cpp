// builder.exe: runs one build; the exit code is the build's result.
#include <windows.h>

#include "BuildRun.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR commandLine, int) { return BuilderMain(commandLine); }
