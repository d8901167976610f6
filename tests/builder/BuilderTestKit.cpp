#include "BuilderTestKit.h"

#include <string.h>

#include "Nollex.h"
#include "TestEnv.h"

namespace bkit {

const wchar_t* const kWorkers[4] = {L"Ambrel", L"Lorim", L"Tessel", L"Pyrix"};

// Sets every text of the record to a default, so a test changes only what it is about before
// calling WriteRecord. The "%s" in a caption takes a name or drive: "Erasing %s" with drive E:
// becomes "Erasing E:".
TestBuild::TestBuild() {
  block.Create();
  record.SetName(L"builder.xml");
  record.SetOutputFolder(L"C:\\Out\\");
  record.SetTitlesetMenuCaption(L"Menu of '%s'");
  record.SetVideoManagerCaption(L"Main menu");
  record.SetTitleCaption(L"Title '%s'");
  record.SetBurnCaption(L"Burning to %s");
  record.SetEraseCaption(L"Erasing %s");
  record.SetVolumeLabel(L"DISC");
  record.SetWholeProgressName(L"wholeProg");
  record.SetDVDDescription(L"");
  record.SetBurnDrive(L"");
}

// An absent key and a key with an empty value both give an empty string; Has tells them apart.
std::string WorkerRecord::Get(const std::string& key) const {
  for (const auto& l : lines)
    if (l.first == key) return l.second;
  return std::string();
}

// Keeps the order of the file, so repeated keys show the order in which the worker wrote them.
std::vector<std::string> WorkerRecord::All(const std::string& key) const {
  std::vector<std::string> values;
  for (const auto& l : lines)
    if (l.first == key) values.push_back(l.second);
  return values;
}

bool WorkerRecord::Has(const std::string& key) const {
  for (const auto& l : lines)
    if (l.first == key) return true;
  return false;
}

WorkerFolder::WorkerFolder(const std::wstring& name, bool withBuilder, const std::vector<std::wstring>& leaveOut) {
  m_path = orvtest::MakeScratchDir(name);
  std::wstring standIn = orvtest::TestBinDir() + L"standin_worker.exe";
  for (const wchar_t* worker : kWorkers) {
    bool skip = false;
    // Compares the text of the names, without ".exe" and with case counting: L"Pyrix" leaves out
    // Pyrix.exe, L"pyrix" leaves out nothing.
    for (const auto& w : leaveOut) skip = skip || w == worker;
    if (!skip) CopyFileW(standIn.c_str(), (m_path + worker + L".exe").c_str(), FALSE);
  }
  if (withBuilder) {
    CopyFileW((orvtest::BinDir() + L"builder.exe").c_str(), BuilderExe().c_str(), FALSE);
    // Windows looks for a program's DLLs in the program's own folder, so the copied builder.exe
    // finds this one beside it.
    CopyFileW((orvtest::BinDir() + L"Nollex.dll").c_str(), (m_path + L"Nollex.dll").c_str(), FALSE);
  }
}

// With a key the file is for one run, such as Tessel.tessel_0.ctl; without one it is Tessel.ctl.
// It has to be written before the worker starts.
void WorkerFolder::Control(const std::wstring& worker, const std::string& commands, const std::wstring& itemKey) {
  std::wstring file = m_path + worker + (itemKey.empty() ? L"" : L"." + itemKey) + L".ctl";
  orvtest::WriteWholeFile(file, commands);
}

// Splits each line at its first '=', so a value may itself contain '='. Lines without one are
// skipped, and a last line without a line break still counts.
WorkerRecord WorkerFolder::Read(const std::wstring& worker, const std::wstring& itemKey) const {
  WorkerRecord r;
  std::string bytes;
  r.exists = orvtest::ReadWholeFile(m_path + worker + L"." + itemKey + L".rec", bytes);
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    size_t eq = line.find('=');
    if (eq != std::string::npos) r.lines.emplace_back(line.substr(0, eq), line.substr(eq + 1));
    start = end + 1;
  }
  return r;
}

// Reads the whole file again every 20 ms, because the worker may still be adding to it. The record
// is read at least once, even with a time-out of 0.
bool WorkerFolder::WaitFor(const std::wstring& worker, const std::wstring& itemKey, const std::string& key,
                           DWORD timeoutMs) const {
  ULONGLONG until = GetTickCount64() + timeoutMs;
  do {
    if (Read(worker, itemKey).Has(key)) return true;
    Sleep(20);
  } while (GetTickCount64() < until);
  return false;
}

std::vector<std::wstring> WorkerFolder::RecordFiles() const {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW fd;
  HANDLE h = FindFirstFileW((m_path + L"*.rec").c_str(), &fd);
  if (h == INVALID_HANDLE_VALUE) return names;
  // FindFirstFileW has already delivered the first name, so it is stored before the next one is
  // asked for.
  do names.push_back(fd.cFileName);
  while (FindNextFileW(h, &fd));
  FindClose(h);
  return names;
}

std::unique_ptr<CBuildContext> WorkerFolder::Context(TestBuild& build) const {
  auto context = std::make_unique<CBuildContext>(build.block, build.record);
  std::wstring exe = BuilderExe();
  // Stands in for the query of the running program's path, which would otherwise name the test
  // program. The path is captured by value because the function is called after Context has
  // returned.
  context->readModulePath = [exe](wchar_t* buffer, DWORD units) -> DWORD {
    // The terminator needs a place too: a path of 20 characters takes 21 units, so a buffer of 20
    // is already too small. In that case the buffer is filled without a terminator, and the caller
    // has to go by the returned size and the error code.
    if (exe.size() >= units) {
      wcsncpy(buffer, exe.c_str(), units);
      SetLastError(ERROR_INSUFFICIENT_BUFFER);
      return units;
    }
    wcscpy(buffer, exe.c_str());
    return (DWORD)exe.size();
  };
  return context;
}

namespace {

std::vector<std::string> LinesOfFile(const std::wstring& file, DWORD pid) {
  std::string bytes;
  std::vector<std::string> lines;
  if (!orvtest::ReadWholeFile(file, bytes)) return lines;
  // The id is padded to five places as in the log's prefix, so process 812 is searched for as "[
  // 812:". The colon keeps it from matching a longer id that begins with the same digits.
  char tag[32];
  _snprintf(tag, sizeof(tag) - 1, "[%5lu:", (unsigned long)pid);
  // _snprintf writes no terminator when the text fills the space it is given.
  tag[sizeof(tag) - 1] = 0;
  size_t start = 0;
  while (start < bytes.size()) {
    size_t end = bytes.find('\n', start);
    if (end == std::string::npos) end = bytes.size();
    std::string line = bytes.substr(start, end - start);
    if (!line.empty() && line.back() == '\r') line.pop_back();
    size_t at = line.find(tag);
    if (at != std::string::npos) {
      // The prefix ends at the first "] " after the id; the message starts two characters later.
      size_t close = line.find("] ", at);
      if (close != std::string::npos) lines.push_back(line.substr(close + 2));
    }
    start = end + 1;
  }
  return lines;
}

}  // namespace

// Takes the folder from this program's own log path, so it relies on both programs logging to the
// same folder.
std::vector<std::string> LogLines(const std::wstring& programStem, DWORD pid) {
  std::wstring own = LogGetLogPathW();
  std::wstring folder = own.substr(0, own.find_last_of(L'\\') + 1);
  return LinesOfFile(folder + programStem + L".log", pid);
}

std::vector<std::string> OwnLogLines() { return LinesOfFile(LogGetLogPathW(), GetCurrentProcessId()); }

// Matches part of a line, so the expected text may leave out details that vary at either end.
bool HasLine(const std::vector<std::string>& lines, const std::string& text) {
  for (const auto& l : lines)
    if (l.find(text) != std::string::npos) return true;
  return false;
}

Run RunAndWait(const std::wstring& exe, const std::wstring& args, DWORD timeoutMs) {
  Run run;
  std::wstring cmd = L"\"" + exe + L"\"";
  if (!args.empty()) cmd += L" " + args;
  // CreateProcessW may write into the command line, so it gets a buffer of its own with a
  // terminator rather than the string's constant text.
  std::vector<wchar_t> line(cmd.begin(), cmd.end());
  line.push_back(0);
  STARTUPINFOW si = {};
  si.cb = sizeof(si);
  PROCESS_INFORMATION pi = {};
  ULONGLONG t0 = GetTickCount64();
  if (!CreateProcessW(exe.c_str(), line.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi)) {
    // Differs from the 0xFFFFFFFF of a timed-out run, so a test can tell that the program did not
    // start at all; the pid stays 0.
    run.exitCode = 0xFFFFFFFE;
    return run;
  }
  run.pid = pi.dwProcessId;
  if (WaitForSingleObject(pi.hProcess, timeoutMs) == WAIT_OBJECT_0) {
    GetExitCodeProcess(pi.hProcess, &run.exitCode);
  } else {
    TerminateProcess(pi.hProcess, 0xFFFFFFFF);
    // TerminateProcess returns before the process is gone, so this waits for its end, for at most
    // five seconds. The exit code is not read here and keeps its initial 0xFFFFFFFF.
    WaitForSingleObject(pi.hProcess, 5000);
  }
  run.elapsedMs = (DWORD)(GetTickCount64() - t0);
  CloseHandle(pi.hThread);
  CloseHandle(pi.hProcess);
  return run;
}

}  // namespace bkit
