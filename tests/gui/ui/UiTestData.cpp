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

#include "SkinTestSupport.h"

namespace uitest {

SkinLoad LoadSkinFilePath(UIResManager& res, const std::wstring& path) {
  size_t mark = LogMark();
  HRESULT hr = res.LoadSkinInfo(path.c_str());
  return SkinLoad{hr, LogLinesSince(mark)};
}

SkinLoad LoadSkinBody(UIResManager& res, const std::wstring& folder, const std::string& body) {
  std::wstring path = folder + L"UIResInfo.xml";
  orvtest::WriteWholeFile(path, "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<UIResInfo>" + body + "</UIResInfo>");
  return LoadSkinFilePath(res, path);
}

void ExpectLog(const std::vector<std::string>& actual, const std::vector<std::string>& expected) {
  bool same = actual.size() == expected.size();
  for (size_t i = 0; same && i < actual.size(); ++i) {
    const std::string& e = expected[i];
    same = (!e.empty() && e.back() == '*') ? actual[i].compare(0, e.size() - 1, e, 0, e.size() - 1) == 0
                                           : actual[i] == e;
  }
  if (same) return;
  std::string a, b;
  for (auto& s : actual) a += "  " + s + "\n";
  for (auto& s : expected) b += "  " + s + "\n";
  ADD_FAILURE() << "log lines:\n" << a << "expected:\n" << b;
}

}  // namespace uitest
