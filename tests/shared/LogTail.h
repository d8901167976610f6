// Reading back what this test program logged through Nollex: the texts of the lines
// written since a mark.
#pragma once

#include <string>
#include <vector>

class LogTail {
public:
  LogTail();  // marks the current end of the log
  // The line texts (without time, process and thread) written since the mark.
  std::vector<std::string> Lines() const;
  bool Has(const std::string& text) const;

private:
  size_t m_mark;
};
