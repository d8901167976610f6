/*
 * Ties the UI tests to the shared test environment: folders are built from its directories, and
 * log marks pass straight through. The skin helpers take a mark before loading, so the lines they
 * return are those written since the load began. A skin given as text is first written to disk
 * inside a UIResInfo root, then takes the same path as a ready file.
 */
#include "UiTestData.h"

#include "Nollex.h"
#include "TestEnv.h"

namespace uitest {

std::wstring DataDir() { return orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\data\\ui\\"; }

std::wstring FixtureDir() { return orvtest::SourceDir() + L"tests\\gui\\ui\\fixtures\\"; }

size_t LogMark() { return orvtest::LogMark(); }

std::vector<std::string> LogLinesSince(size_t mark) { return orvtest::LogLinesSince(mark); }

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
    // A trailing '*' makes the match a prefix one: "err: *" accepts "err: 5", since only the five
    // characters before the star are compared.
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
