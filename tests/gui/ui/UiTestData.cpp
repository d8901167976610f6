#include "UiTestData.h"

#include "Nollex.h"
#include "TestEnv.h"

namespace uitest {

std::wstring DataDir() { return orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\data\\ui\\"; }

std::wstring FixtureDir() { return orvtest::SourceDir() + L"tests\\gui\\ui\\fixtures\\"; }

size_t LogMark() {
  std::string log;
  orvtest::ReadWholeFile(LogGetLogPathW(), log);
  return log.size();
}

std::vector<std::string> LogLinesSince(size_t mark) {
  std::string log;
  orvtest::ReadWholeFile(LogGetLogPathW(), log);
  std::vector<std::string> out;
  size_t pos = mark;
  while (pos < log.size()) {
    size_t end = log.find("\r\n", pos);
    if (end == std::string::npos) break;
    std::string line = log.substr(pos, end - pos);
    size_t text = line.find("] ");
    out.push_back(text == std::string::npos ? line : line.substr(text + 2));
    pos = end + 2;
  }
  return out;
}

}  // namespace uitest
