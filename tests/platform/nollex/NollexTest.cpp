/*
 * Checks the logger through the files it leaves on disk: path, encoding, line endings and
 * behaviour under concurrent writers. Single-line tests log something and compare the last
 * complete line of this program's own log, and the concurrency test starts two writer processes
 * and counts what they added to theirs.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <sstream>
#include <string>

#include "Nollex.h"
#include "TestEnv.h"

namespace {

// Keeps the closing backslash, so that a file name can be appended directly.
std::wstring LogFolder() {
  std::wstring path = LogGetLogPathW();
  return path.substr(0, path.rfind(L'\\') + 1);
}

std::string ReadOwnLog() {
  std::string bytes;
  orvtest::ReadWholeFile(LogGetLogPathW(), bytes);
  return bytes;
}

// Returns the last line closed by CR LF, without the prefix that ends in "] ". From "[p]
// one\r\n[p] two\r\n" it gives "two"; text after the final CR LF is ignored.
std::string LastLineText(const std::string& log) {
  size_t end = log.rfind("\r\n");
  if (end == std::string::npos) return std::string();
  size_t begin = log.rfind("\r\n", end - 1);
  begin = begin == std::string::npos ? 0 : begin + 2;
  std::string line = log.substr(begin, end - begin);
  size_t text = line.find("] ");
  return text == std::string::npos ? line : line.substr(text + 2);
}

}  // namespace

TEST(Nollex, LogPathIsPerProgramInUserFolder) {
  std::wstring path = LogGetLogPathW();
  ASSERT_FALSE(path.empty());
  EXPECT_NE(path.find(L"\\Orvelantrix\\Logs\\nollex_tests.log"), std::wstring::npos);
}

TEST(Nollex, WideFormatTakesWideStringsAndStoresUtf8) {
  LogMsgW(L"CSMLayer::OpenMemory - failed to create file mapping '%s', err: %d\n", L"n\u00e4me\u4e2d", 5);
  EXPECT_EQ(LastLineText(ReadOwnLog()), "CSMLayer::OpenMemory - failed to create file mapping 'n\xc3\xa4me\xe4\xb8\xad', err: 5");
}

TEST(Nollex, NarrowAndRawLines) {
  LogMsgA("%s - %d (%s)\n", "Tessel", 12, "x");
  EXPECT_EQ(LastLineText(ReadOwnLog()), "Tessel - 12 (x)");
  LogMsgRawA("frame=  10 fps=0.0\n");
  EXPECT_EQ(LastLineText(ReadOwnLog()), "frame=  10 fps=0.0");
  LogMsgA("no line feed");
  EXPECT_EQ(LastLineText(ReadOwnLog()), "no line feed");
  LogMsgA(nullptr);  // must not crash
}

TEST(Nollex, LoggingKeepsTheCallersLastError) {
  SetLastError(1142);
  LogMsgA("x\n");
  EXPECT_EQ(GetLastError(), 1142u);
}

// Two processes with four threads each write at once: every line arrives whole, once.
TEST(Nollex, ConcurrentProcessesAndThreadsLoseNoLine) {
  std::wstring writer = orvtest::TestBinDir() + L"nollex_writer.exe";
  std::wstring writerLog = LogFolder() + L"nollex_writer.log";
  std::string before;
  orvtest::ReadWholeFile(writerLog, before);  // earlier runs' lines stay; only new ones count
  // These must agree with the "4 300" on the writer's command line below.
  const int kThreads = 4, kLines = 300;
  std::wstring cmd = L"\"" + writer + L"\" ";
  PROCESS_INFORMATION pi[2];
  for (int p = 0; p < 2; ++p) {
    // CreateProcessW may modify the command line, so it gets a writable string of its own.
    std::wstring line = cmd + (p ? L"B" : L"A") + L" 4 300";
    STARTUPINFOW si = {sizeof(si)};
    ASSERT_TRUE(CreateProcessW(writer.c_str(), &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &si, &pi[p]));
  }
  for (auto& p : pi) {
    ASSERT_EQ(WaitForSingleObject(p.hProcess, 120000), WAIT_OBJECT_0);
    // Preset to failure, so that a code that could not be fetched does not pass as success.
    DWORD code = 1;
    GetExitCodeProcess(p.hProcess, &code);
    EXPECT_EQ(code, 0u);
    CloseHandle(p.hProcess);
    CloseHandle(p.hThread);
  }
  std::string log;
  ASSERT_TRUE(orvtest::ReadWholeFile(writerLog, log));
  ASSERT_GE(log.size(), before.size());
  std::istringstream in(log.substr(before.size()));
  std::string line;
  std::set<std::string> seen;
  int lines = 0;
  while (std::getline(in, line)) {
    ++lines;
    ASSERT_FALSE(line.empty());
    // getline removes the line feed and leaves the carriage return; without it a line was torn or
    // mixed with another.
    ASSERT_EQ(line.back(), '\r') << line;
    size_t at = line.find("] line ");
    ASSERT_NE(at, std::string::npos) << line;
    // Skips the 7 characters of "] line " and drops the carriage return, which makes 8 in the
    // length.
    std::string text = line.substr(at + 7, line.size() - at - 8);
    ASSERT_NE(text.find(" <0123456789abcdefghijklmnopqrstuvwxyz0123456789>"), std::string::npos) << line;
    // The key is tag, thread and index, such as "A-2-17"; a second insertion means that a line was
    // written twice.
    EXPECT_TRUE(seen.insert(text.substr(0, text.find(' '))).second) << line;
  }
  // 2 * 4 * 300 = 2400 lines. Together with the distinct keys this excludes both lost and repeated
  // lines.
  EXPECT_EQ(lines, 2 * kThreads * kLines);
  EXPECT_EQ(seen.size(), (size_t)(2 * kThreads * kLines));
}
