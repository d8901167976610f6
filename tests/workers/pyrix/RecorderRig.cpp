/*
 * Prepares virtual recorders on disk and reads back their logs. DiscImage ties the two halves
 * together: WriteSettings puts its path into a recorder's Image line, and Journal reads the same
 * path with .log added, so both need the same images folder.
 */
#include "RecorderRig.h"

#include "TestEnv.h"

namespace rig {

std::wstring ExeDir() {
  wchar_t p[MAX_PATH];
  DWORD n = GetModuleFileNameW(nullptr, p, MAX_PATH);
  std::wstring s(p, n);
  // Keeps the trailing backslash, so a file name can be appended directly.
  return s.substr(0, s.find_last_of(L'\\') + 1);
}

std::wstring Fixture(const wchar_t* name) {
  return orvtest::EnvDir(L"ORV_BUILD_DIR") + L"tests\\fixtures\\" + name + L"\\VIDEO_TS";
}

std::string Ansi(const std::wstring& w) {
  char buf[2048];
  int n = WideCharToMultiByte(CP_ACP, 0, w.c_str(), -1, buf, sizeof buf, nullptr, nullptr);
  // A failed conversion, such as text that outgrows the buffer, returns 0 and becomes an empty
  // string.
  return n > 0 ? std::string(buf) : std::string();
}

std::wstring DiscImage(const std::wstring& images, char drive) {
  // No separator is added here, so images must already end with one.
  return images + L"disc_" + wchar_t(drive) + L".iso";
}

bool WriteSettings(const std::wstring& folder, const std::wstring& images,
                   const std::initializer_list<std::pair<char, std::string>>& recorders) {
  std::string ini;
  for (const auto& r : recorders)
    ini += std::string("[") + r.first + ":]\r\nImage=" + Ansi(DiscImage(images, r.first)) + "\r\n" + r.second;
  return orvtest::WriteWholeFile(folder + L"StarBurn.ini", ini);
}

std::string Journal(const std::wstring& images, char drive) {
  std::string s;
  orvtest::ReadWholeFile(DiscImage(images, drive) + L".log", s);
  return s;
}

}  // namespace rig
