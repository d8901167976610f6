// Orvelantrix's start-up and end: the program's entry hands its instance and command
// line to RunOrvelantrix and returns its result as the exit code.
#pragma once

#include <windows.h>

#include <string>

// Exit code of a start-up that could not show the main frame.
constexpr int kFatalStartExit = 1;

int RunOrvelantrix(HINSTANCE instance, const wchar_t* commandLine);

// What the command line asks for: "-u" deletes the log files and ends, "-a" ends the
// scan (so a later "-u" is an ordinary word); words are compared without case.
enum class StartRequest { kRun, kDeleteLogs };
StartRequest ScanCommandLine(const wchar_t* commandLine);

// The skin description beside the program: its folder followed by "skin\UIResInfo.xml".
// False when the program's path cannot be had, holds no backslash, or fills the
// 500-character buffer (it may have been cut).
using ModulePathFunction = DWORD(WINAPI*)(HMODULE, LPWSTR, DWORD);
bool GetSkinFilePath(std::wstring& path, ModulePathFunction modulePath = GetModuleFileNameW);

// The logging library's fatal-exception callback: UI string 63, caption 30.
void ShowFatalException();
