/*
 * Turns one drive's section of the settings file into the fields of a virtual recorder. Load finds
 * the file through SettingsPath, checks that the section declares a recorder, then reads each key
 * through small parsers that supply defaults for absent ones. The per-call failure and delay keys
 * are built from the same name table that CallName serves. Nothing is cached except those names,
 * so each Load reads the file again.
 */
#include "RecorderSettings.h"

#include <windows.h>

#include <stdio.h>
#include <stdlib.h>

#include <algorithm>

extern HINSTANCE g_starburnModule;

namespace {

// Indexed by STARBURN_CALL_* number, so the order must match that enum. The names also form the
// settings keys; renaming one disables its Fail and Delay entries.
const wchar_t* const kCallNames[STARBURN_CALL_COUNT] = {
    L"",
    L"CreateEx",
    L"GetDeviceInformation",
    L"GetSupportedMediaFormats",
    L"GetSupportedMediaFormatsExEx",
    L"GetMediaTrayStatus",
    L"GetTOCInformation",
    L"GetTrackInformation",
    L"ProbeSupportedWriteModes",
    L"SetSpeeds",
    L"GetSpeeds",
    L"TestUnitReady",
    L"Eject",
    L"SendOPC",
    L"CloseSession",
    L"GetBUP",
    L"SetBUP",
    L"Blank",
    L"TrackAtOnceFromTree",
    L"DVDVideo_Create",
};

std::wstring Read(const std::wstring& file, const wchar_t* section, const wchar_t* key, const wchar_t* def) {
  wchar_t buf[1024];
  GetPrivateProfileStringW(section, key, def, buf, 1024, file.c_str());
  return buf;
}

std::string Narrow(const std::wstring& w) { return std::string(w.begin(), w.end()); }

// Only an absent or empty value yields def; text without a leading number yields 0. Base 0 accepts
// "0x10" as 16, but also reads "010" as octal 8.
unsigned long Number(const std::wstring& file, const wchar_t* section, const wchar_t* key, unsigned long def) {
  std::wstring v = Read(file, section, key, L"");
  if (v.empty()) return def;
  return wcstoul(v.c_str(), nullptr, 0);
}

// Positions beyond the text count as 0: "101" with n = 6 gives 1,0,1,0,0,0.
void Flags(const std::wstring& text, uint8_t* out, size_t n) {
  for (size_t i = 0; i < n; ++i) out[i] = (i < text.size() && text[i] == L'1') ? 1 : 0;
}

// Commas around both list and item force whole-word matches, so "XTAO" does not count as "TAO".
// Blanks become commas, which lets "TAO, SAO" work too. Case matters.
bool Has(const std::wstring& list, const wchar_t* item) {
  std::wstring l = L"," + list + L",";
  for (wchar_t& c : l)
    if (c == L' ') c = L',';
  return l.find(std::wstring(L",") + item + L",") != std::wstring::npos;
}

}  // namespace

std::wstring CRecorderSettings::SettingsPath() {
  wchar_t path[MAX_PATH];
  DWORD n = GetModuleFileNameW(g_starburnModule, path, MAX_PATH);
  // A result of MAX_PATH means the path was cut off, so its folder cannot be used.
  if (n == 0 || n >= MAX_PATH) return L"StarBurn.ini";
  std::wstring p(path, n);
  size_t slash = p.find_last_of(L"\\/");
  return (slash == std::wstring::npos ? std::wstring() : p.substr(0, slash + 1)) + L"StarBurn.ini";
}

const char* CRecorderSettings::CallName(unsigned call) {
  // Static storage keeps the returned pointer valid after the call; each name is filled in on
  // first request.
  static char names[STARBURN_CALL_COUNT][40];
  if (call >= STARBURN_CALL_COUNT) return "";
  if (!names[call][0] && call) {
    std::string n = Narrow(kCallNames[call]);
    lstrcpynA(names[call], n.c_str(), sizeof names[call]);
  }
  return names[call];
}

STARBURN_EXCEPTION CRecorderSettings::StartFailure() {
  return Number(SettingsPath(), L"StarBurn", L"Fail.UpStartEx", 0);
}

bool CRecorderSettings::Load(char driveLetter) {
  if (driveLetter >= 'a' && driveLetter <= 'z') driveLetter = char(driveLetter - 'a' + 'A');
  if (driveLetter < 'A' || driveLetter > 'Z') return false;
  std::wstring file = SettingsPath();
  wchar_t section[3] = {wchar_t(driveLetter), L':', 0};
  // A recorder exists when its section names a disc type (14 for an empty tray).
  if (Read(file, section, L"DiscType", L"").empty()) return false;
  // Fields change only from here on, so a false return leaves the object as it was.
  letter = driveLetter;
  vendor = Narrow(Read(file, section, L"Vendor", L"ORVLAB"));
  product = Narrow(Read(file, section, L"Product", L"VIRTUAL DVD-RW"));
  revision = Narrow(Read(file, section, L"Revision", L"1.00"));
  Flags(Read(file, section, L"MediaFormats", L"1111111111"), formats, 10);
  Flags(Read(file, section, L"MediaFormatsEx", L"111111"), formatsEx, 6);
  discType = Number(file, section, L"DiscType", STARBURN_DISC_NONE);
  usedBlocks = Number(file, section, L"UsedBlocks", 0);
  freeBlocks = Number(file, section, L"FreeBlocks", 2295104);
  std::wstring modes = Read(file, section, L"WriteModes", L"TAO,SAO,DAO,RAW");
  tao = Has(modes, L"TAO");
  sao = Has(modes, L"SAO");
  daoPQ = Has(modes, L"DAO");
  daoRaw = Has(modes, L"RAW");
  speeds.clear();
  std::wstring list = Read(file, section, L"Speeds", L"2770,5540,11080");
  for (const wchar_t* p = list.c_str(); *p;) {
    wchar_t* end = nullptr;
    unsigned long v = wcstoul(p, &end, 10);
    // No number starts here, so one character, such as the comma, is skipped; otherwise the loop
    // would never advance. "2770,5540" yields two entries, and zeros are dropped.
    if (end == p) {
      ++p;
      continue;
    }
    if (v) speeds.push_back(v);
    p = end;
  }
  std::sort(speeds.begin(), speeds.end());
  std::wstring bup = Read(file, section, L"Bup", L"none");
  bupEnabled = bup == L"enabled";
  // "enabled" implies supported, so the two flags cannot contradict each other.
  bupSupported = bupEnabled || bup == L"supported";
  testWrite = Number(file, section, L"TestWrite", 1) != 0;
  eraseMs = Number(file, section, L"EraseMs", 1000);
  realTime = Number(file, section, L"RealTime", 0) != 0;
  paddingBlocks = Number(file, section, L"PaddingBlocks", 0);
  wchar_t defImage[16];
  _snwprintf(defImage, 16, L"disc_%c.iso", wchar_t(driveLetter));
  // _snwprintf writes no terminator when the text fills the buffer.
  defImage[15] = 0;
  image = Read(file, section, L"Image", defImage);
  // A drive colon or leading backslash marks a path to use as given; anything else is placed in
  // the settings file's folder.
  if (!(image.size() > 1 && (image[1] == L':' || image[0] == L'\\'))) {
    size_t slash = file.find_last_of(L"\\/");
    image = (slash == std::wstring::npos ? std::wstring() : file.substr(0, slash + 1)) + image;
  }
  // Starts at 1 because call 0 has no name. For Eject the keys are "Fail.Eject" and "Delay.Eject";
  // absent keys store 0, meaning no failure and no delay.
  for (unsigned c = 1; c < STARBURN_CALL_COUNT; ++c) {
    fail[c] = Number(file, section, (std::wstring(L"Fail.") + kCallNames[c]).c_str(), 0);
    delayMs[c] = Number(file, section, (std::wstring(L"Delay.") + kCallNames[c]).c_str(), 0);
  }
  failCreateForWrite = Number(file, section, L"Fail.CreateEx.Write", 0);
  return true;
}
