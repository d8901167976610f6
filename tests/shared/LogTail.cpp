/*
 * Keeps just a mark into the log and fetches the lines after it again on each call.
 */
#include "LogTail.h"

#include <algorithm>

#include "TestEnv.h"

LogTail::LogTail() : m_mark(orvtest::LogMark()) {}

std::vector<std::string> LogTail::Lines() const { return orvtest::LogLinesSince(m_mark); }

// Matches a whole line exactly; part of a line is not enough.
bool LogTail::Has(const std::string& text) const {
  auto lines = Lines();
  return std::find(lines.begin(), lines.end(), text) != lines.end();
}
