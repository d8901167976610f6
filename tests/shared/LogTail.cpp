#include "LogTail.h"

#include <algorithm>

#include "Nollex.h"
#include "TestEnv.h"

namespace {

std::string ReadLog() {
  std::string bytes;
  orvtest::ReadWholeFile(LogGetLogPathW(), bytes);
  return bytes;
}

}  // namespace

LogTail::LogTail() : m_mark(ReadLog().size()) {}

std::vector<std::string> LogTail::Lines() const {
  std::string log = ReadLog();
  std::vector<std::string> lines;
  size_t pos = log.size() >= m_mark ? m_mark : 0;  // the log may have been rotated
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) end = log.size();
    std::string line = log.substr(pos, end - pos);
    size_t text = line.find("] ");
    lines.push_back(text == std::string::npos ? line : line.substr(text + 2));
    pos = end + 2;
  }
  return lines;
}

bool LogTail::Has(const std::string& text) const {
  auto lines = Lines();
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}
