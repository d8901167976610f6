// Small helpers the Windows-side tests share: where the product and scratch folders
// are, running a program and collecting its full exit code, reading whole files.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace orvtest {

// Windows path of a folder named by one of the variables CTest sets, with a
// trailing backslash; empty when the variable is not set.
std::wstring EnvDir(const wchar_t* name);
std::wstring BinDir();      // the product's bin folder
std::wstring TestBinDir();  // the test programs' folder
std::wstring TempDir();     // a scratch folder of the running test program
std::wstring SourceDir();   // the source tree

// A fresh empty folder below TempDir() (removed first if it exists).
std::wstring MakeScratchDir(const std::wstring& name);
bool RemoveTree(const std::wstring& path);

// Starts a program with the given command line (the program path is quoted and put
// first) in a working folder (empty: this program's); the caller closes both handles.
bool StartProgram(const std::wstring& exe, const std::wstring& args, const std::wstring& folder,
                  PROCESS_INFORMATION& pi);

// Starts a program with the given command line (the program path is quoted
// and put first), waits up to timeoutMs and returns its full exit code; on
// time-out the process is terminated and 0xFFFFFFFF is returned.
DWORD RunProgram(const std::wstring& exe, const std::wstring& args, DWORD timeoutMs = 60000);

bool ReadWholeFile(const std::wstring& path, std::string& bytes);
bool WriteWholeFile(const std::wstring& path, const std::string& bytes);
bool FileExists(const std::wstring& path);

// This program's own Nollex log: a mark (its current length) and the line texts (without
// time, process and thread) written since a mark. A log rotated since the mark is read
// from its start.
size_t LogMark();
std::vector<std::string> LogLinesSince(size_t mark);

std::string ToUtf8(const std::wstring& text);
std::wstring FromUtf8(const std::string& text);

}  // namespace orvtest
