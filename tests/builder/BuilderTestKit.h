// What Builder's tests share: a shared block with a build record made the way
// Orvelantrix makes them, a folder of stand-in workers (optionally beside a copy of
// builder.exe) with their control and record files, and the log lines of a process.
#pragma once

#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "BuildContext.h"
#include "BuilderShare.h"
#include "SMLayer.h"

namespace bkit {

// The worker file names the stand-in is copied under.
extern const wchar_t* const kWorkers[4];

class TestBuild {
public:
  // A fresh block (named by a new GUID) and a record with captions, an output folder
  // and the whole-progress name "wholeProg" set; nothing written yet.
  TestBuild();
  bool WriteRecord() { return block.WriteObject(record); }
  std::wstring Name() const { return block.Name(); }

  CSMLayer block;
  CBuilderShare record;
};

struct WorkerRecord {
  bool exists = false;
  std::vector<std::pair<std::string, std::string>> lines;
  // The first value of the key, "" when absent.
  std::string Get(const std::string& key) const;
  std::vector<std::string> All(const std::string& key) const;
  bool Has(const std::string& key) const;
};

class WorkerFolder {
public:
  // A fresh scratch folder with the stand-in copied in as Ambrel.exe, Lorim.exe,
  // Tessel.exe and Pyrix.exe (those not left out), and builder.exe with Nollex.dll
  // when asked.
  WorkerFolder(const std::wstring& name, bool withBuilder, const std::vector<std::wstring>& leaveOut = {});
  const std::wstring& Path() const { return m_path; }
  std::wstring BuilderExe() const { return m_path + L"builder.exe"; }

  // The control file of a worker ("Tessel"), for one item key or for all its runs.
  void Control(const std::wstring& worker, const std::string& commands, const std::wstring& itemKey = L"");
  WorkerRecord Read(const std::wstring& worker, const std::wstring& itemKey) const;
  // Waits until the record holds the key (a started worker writes "started" first).
  bool WaitFor(const std::wstring& worker, const std::wstring& itemKey, const std::string& key,
               DWORD timeoutMs = 10000) const;
  // Every record file of the folder ("Tessel.tessel_0.rec" ...).
  std::vector<std::wstring> RecordFiles() const;

  // A build context whose Builder lives in this folder.
  std::unique_ptr<CBuildContext> Context(TestBuild& build) const;

private:
  std::wstring m_path;
};

// Lines the named program ("builder") logged from the process with that id, without
// their time and id prefix.
std::vector<std::string> LogLines(const std::wstring& programStem, DWORD pid);
bool HasLine(const std::vector<std::string>& lines, const std::string& text);
// This test program's own log lines.
std::vector<std::string> OwnLogLines();

struct Run {
  DWORD exitCode = 0xFFFFFFFF;
  DWORD pid = 0;
  DWORD elapsedMs = 0;
};
// Starts the program with the command line (the quoted program path put first) and
// waits up to the time-out (then terminates it, exit code 0xFFFFFFFF).
Run RunAndWait(const std::wstring& exe, const std::wstring& args, DWORD timeoutMs = 60000);

}  // namespace bkit
