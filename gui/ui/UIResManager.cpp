/*
 * Loads the skin description and serves strings, fonts, bitmaps and forms from it by id.
 * LoadSkinInfo turns the file into UTF-16 text, parses it and has ReadResources fill the tables;
 * the getters only look things up. Fonts are read before forms, because a form's controls resolve
 * their font references while they are being read. The readers report failure by throwing
 * com::Error, which LoadSkinInfo turns into a result code.
 */
#include "UIResManager.h"

#include <shlwapi.h>

#include <cstdlib>
#include <vector>

#include "Nollex.h"
#include "UIStringFormats.h"
#include "XmlDom.h"

namespace {

// A Win32 error number as a result code. A failure that left no error number is still
// a failure: E_FAIL, never S_OK.
HRESULT FromWin32(DWORD error) { return error ? HRESULT_FROM_WIN32(error) : E_FAIL; }

// The id is mandatory for table entries: without one, the caller's own log line is written and the
// throw ends the whole load.
int32_t IdOf(const dom::Node& element, const wchar_t* logLine) {
  std::wstring text;
  if (!element.Attribute(L"nID", text)) {
    LogMsgW(logLine);
    throw com::Error(E_FAIL, std::wstring());
  }
  return ParseSkinDecimal(text);
}

// Skin strings write a line break as the two characters backslash and "n".
std::wstring WithLineBreaks(std::wstring text) {
  // The search resumes behind the inserted line break. For a, backslash, n, b the pair at index 1
  // becomes one character and the next search starts at index 2.
  for (size_t at = text.find(L"\\n"); at != std::wstring::npos; at = text.find(L"\\n", at + 1))
    text.replace(at, 2, L"\n");
  return text;
}

}  // namespace

UIResManager& UIResManager::Instance() {
  // Constructed on the first call, so it does not depend on the initialisation order of other
  // globals.
  static UIResManager manager;
  return manager;
}

HRESULT UIResManager::LoadSkinInfo(const wchar_t* path) {
  if (!path || PathIsRelativeW(path)) {
    LogMsgW(L"UIResManager::LoadSkinInfo - relative path ('%s') is not supported.", path ? path : L"");
    return E_FAIL;
  }
  std::wstring text;
  HRESULT hr = LoadSkinFile(path, text);
  if (FAILED(hr)) return hr;

  // The skin folder: the path without its last component, ending in a backslash.
  std::wstring folder = path;
  size_t slash = folder.find_last_of(L"\\/");
  // "C:\skin\UIResInfo.xml" gives "C:\skin" here and "C:\skin\" after the next line. The closing
  // separator matters because file names are simply appended to the folder.
  folder = slash == std::wstring::npos ? std::wstring() : folder.substr(0, slash);
  if (folder.empty() || (folder.back() != L'\\' && folder.back() != L'/')) folder += L'\\';

  dom::Document doc;
  hr = doc.Create();
  if (FAILED(hr)) {
    LogMsgW(L"UIResManager::LoadSkinInfo - failed to create DOMDoc, err: 0x%08X\n", unsigned(hr));
    return hr;
  }
  // Readers below this point throw; nothing of type com::Error leaves this function, so callers
  // need only check the HRESULT.
  try {
    if (!doc.LoadXml(text)) {
      LogMsgW(L"UIResManager::LoadSkinInfo - loadXML failed\n");
      throw com::Error(E_FAIL, doc.ParseErrorText());
    }
    std::vector<dom::Node> roots = doc.ElementsByTagName(L"UIResInfo");
    if (roots.empty()) {
      LogMsgW(L"UIResManager::LoadSkinInfo - no root found\n");
      throw com::Error(E_FAIL, std::wstring());
    }
    if (roots.size() > 1)
      LogMsgW(L"UIResManager::LoadSkinInfo - %d UIResInfo elements found, the first one is read\n",
              int(roots.size()));
    ReadResources(doc, roots.front(), folder);
  } catch (const com::Error& e) {
    LogMsgW(L"UIResManager::LoadSkinInfo - XML thrown an exception, err: 0x%08X, (%s)!\n", unsigned(e.Code()),
            e.Text().c_str());
    return e.Code();
  }
  // Done after all forms are read, and to be done once per form: a record such as the progress
  // bar's prepends the folder to its stored name, so a second pass would prepend it twice.
  for (auto& form : forms_) form.second->SetSkinPath(folder);
  return S_OK;
}

// Assigns text only on full success; on each error path the caller's string is left as it was.
HRESULT UIResManager::LoadSkinFile(const wchar_t* path, std::wstring& text) {
  ui::FileHandle file(
      CreateFileW(path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!file.Valid()) {
    // Fetched before logging, since the calls made there could overwrite the thread's last error.
    DWORD error = GetLastError();
    LogMsgW(L"UIResManager::LoadSkinFile - failed to open file '%s', err: %d\n", path, int(error));
    return FromWin32(error);
  }
  LARGE_INTEGER size64 = {};
  GetFileSizeEx(file.Get(), &size64);
  // A skin description is a few hundred kilobytes; anything near 2 GiB is not one.
  DWORD size = size64.QuadPart > 0x7FFFFFF0 ? 0x7FFFFFF0 : DWORD(size64.QuadPart);
  // One byte more than the file, for the terminating zero written after the read.
  std::unique_ptr<char, decltype(&std::free)> bytes(static_cast<char*>(std::malloc(size_t(size) + 1)), &std::free);
  if (!bytes) {
    LogMsgW(L"UIResManager::LoadSkinFile - failed to allocate %d bytes (1)\n", int(size + 1));
    return E_OUTOFMEMORY;
  }
  DWORD got = 0;
  // A short read counts as a failure too. It may leave no error number, which FromWin32 then
  // reports as E_FAIL.
  if (!ReadFile(file.Get(), bytes.get(), size, &got, nullptr) || got != size) {
    DWORD error = GetLastError();
    LogMsgW(L"UIResManager::LoadSkinFile - failed to read file, err: %d\n", int(error));
    return FromWin32(error);
  }
  file.Close();
  bytes.get()[size] = 0;
  // The first call only measures. The explicit length keeps the terminator out of the count, and
  // the size cap above keeps it within an int. An empty file yields 0 units and so ends as a
  // failure.
  int units = MultiByteToWideChar(CP_UTF8, 0, bytes.get(), int(size), nullptr, 0);
  if (units == 0) {
    DWORD error = GetLastError();
    LogMsgW(L"UIResManager::LoadSkinFile - MultiByteToWideChar failed (1), err: %d\n", int(error));
    return FromWin32(error);
  }
  std::wstring wide;
  try {
    wide.resize(size_t(units));
  } catch (const std::bad_alloc&) {
    LogMsgW(L"UIResManager::LoadSkinFile - failed to allocate %d bytes (2)\n", units * 2 + 2);
    return E_OUTOFMEMORY;
  }
  if (MultiByteToWideChar(CP_UTF8, 0, bytes.get(), int(size), &wide[0], units) == 0) {
    DWORD error = GetLastError();
    LogMsgW(L"UIResManager::LoadSkinFile - MultiByteToWideChar failed (2), err: %d\n", int(error));
    return FromWin32(error);
  }
  text.swap(wide);
  return S_OK;
}

// The three sections are searched for in the whole document and may be missing; forms count only
// as direct children of the root.
void UIResManager::ReadResources(const dom::Document& doc, const dom::Node& root, const std::wstring& folder) {
  struct Section {
    const wchar_t* name;
    const wchar_t* moreThanOne;
  } const kSections[] = {
      {L"UIResStrings", L"UIResManager::ReadResources - more than one strins section found\n"},
      {L"UIResFonts", L"UIResManager::ReadResources - more than one fonts section found\n"},
      {L"UIResDibs", L"UIResManager::ReadResources - more than one dibs section found\n"},
  };
  // The index ties each section name to its reader, so the order of kSections and the three tests
  // below must change together.
  for (int i = 0; i < 3; ++i) {
    std::vector<dom::Node> found = doc.ElementsByTagName(kSections[i].name);
    if (found.size() > 1) LogMsgW(kSections[i].moreThanOne);
    if (found.empty()) continue;
    if (i == 0) ReadStrings(found.front());
    if (i == 1) ReadFonts(found.front());
    if (i == 2) ReadDibs(found.front(), folder);
  }
  for (const dom::Node& child : root.Children())
    if (child.Name() == L"UIResForm") ReadForm(child);
}

void UIResManager::ReadStrings(const dom::Node& section) {
  if (!section.HasChildren()) {
    LogMsgW(L"UIResManager::ReadStrings - empty UIResStrings tag found\n");
    return;
  }
  for (const dom::Node& child : section.Children()) {
    if (child.Name() != L"str") continue;
    int32_t id = IdOf(child, L"UIResManager::ReadStrings - found string without ID.");
    // A repeated id overwrites the earlier text.
    strings_[id] = WithLineBreaks(child.Text());
  }
  // Runs once the section is complete, so that it judges the final text of each id.
  CheckFormatStrings();
}

void UIResManager::CheckFormatStrings() {
  for (const UIFormatString& f : UIFormatStrings()) {
    auto it = strings_.find(f.id);
    // An id the skin does not define is left out of the table, so GetString answers "----" for it,
    // not the built-in text.
    if (it == strings_.end() || FormatFitsArguments(it->second, f.arguments)) continue;
    LogMsgW(L"UIResManager::ReadStrings - string %d ('%s') does not fit the %d argument(s) it is formatted with, "
            L"the built-in text is used\n",
            f.id, it->second.c_str(), int(strlen(f.arguments)));
    it->second = f.fallback;
  }
}

void UIResManager::ReadFonts(const dom::Node& section) {
  if (!section.HasChildren()) {
    LogMsgW(L"UIResManager::ReadFonts - empty UIResFonts tag found\n");
    return;
  }
  for (const dom::Node& child : section.Children()) {
    if (child.Name() != L"fontinfo") continue;
    int32_t id = IdOf(child, L"UIResManager::ReadFonts - found fontinfo without ID.");
    dom::Node description = child.FirstChild();
    // The first child node itself must be the description element; text or a comment in front of
    // it ends the load with E_POINTER.
    if (!description || !description.IsElement()) throw com::Error(E_POINTER, std::wstring());
    HFONT font = ReadFont(description);
    // A description that yields no font is skipped without an error, and an earlier font under
    // this id stays.
    if (font) fonts_[id].Reset(font);
  }
}

HFONT UIResManager::ReadFont(const dom::Node& element) {
  std::wstring size;
  if (!element.Attribute(L"size", size)) return nullptr;
  LOGFONTW lf = {};
  // Passed on as written: GDI reads a positive height as cell height and a negative one as
  // character height.
  lf.lfHeight = ParseSkinDecimal(size);
  std::wstring value;
  // Only the exact text "1" switches a style on; "true" leaves it off.
  lf.lfWeight = element.Attribute(L"bold", value) && value == L"1" ? FW_BOLD : FW_NORMAL;
  lf.lfItalic = element.Attribute(L"italic", value) && value == L"1" ? 1 : 0;
  lf.lfUnderline = element.Attribute(L"underline", value) && value == L"1" ? 1 : 0;
  lf.lfCharSet = DEFAULT_CHARSET;
  lf.lfOutPrecision = OUT_TT_PRECIS;
  // Copies at most 31 characters; the zeroed structure supplies the terminator for a longer name.
  if (element.Attribute(L"facename", value)) wcsncpy(lf.lfFaceName, value.c_str(), LF_FACESIZE - 1);
  return CreateFontIndirectW(&lf);
}

void UIResManager::ReadDibs(const dom::Node& section, const std::wstring& folder) {
  if (!section.HasChildren()) {
    LogMsgW(L"UIResManager::ReadDibs - empty UIResDibs tag found\n");
    return;
  }
  for (const dom::Node& child : section.Children()) {
    if (child.Name() != L"dib") continue;
    int32_t id = IdOf(child, L"UIResManager::ReadDibs - found dib without ID.");
    std::wstring file = folder + child.Text();
    auto dib = std::make_unique<CDibBitmap>();
    // Unlike a font that cannot be made, a bitmap that cannot be loaded aborts the load.
    if (!dib->LoadFromFile(file.c_str())) {
      LogMsgW(L"UIResManager::ReadDibs - failed to load '%s' dib\n", file.c_str());
      throw com::Error(E_FAIL, std::wstring());
    }
    dibs_[id] = std::move(dib);
  }
}

void UIResManager::ReadForm(const dom::Node& element) {
  // The form enters the table only after it has been read completely; on a throw the unique_ptr
  // discards it.
  auto form = std::make_unique<UIResForm>();
  try {
    form->ReadFromXMLNode(element, *this);
  } catch (const com::Error& e) {
    if (form->failedControl != UIResForm::kNoFailedControl)
      LogMsgW(L"UIResManager::ReadForm - control %d of form %d cannot be read, err: 0x%08X\n",
              int(form->failedControl), int(form->id), unsigned(e.Code()));
    else
      LogMsgW(L"UIResManager::ReadForm - form %d cannot be read, err: 0x%08X\n", int(form->id), unsigned(e.Code()));
    // Passed on so that LoadSkinInfo stops and returns the same code.
    throw;
  }
  int32_t id = form->id;
  // A second form with this id destroys the first, and with it the target of pointers FindForm
  // gave out.
  forms_[id] = std::move(form);
}

const std::wstring& UIResManager::GetString(int id) const {
  // Static, because a reference to it is returned.
  static const std::wstring kMissing = L"----";
  auto it = strings_.find(id);
  return it == strings_.end() ? kMissing : it->second;
}

HFONT UIResManager::GetFont(int id) const {
  auto it = fonts_.find(id);
  return it == fonts_.end() ? nullptr : it->second.Get();
}

CDibBitmap* UIResManager::GetDib(int id) const {
  auto it = dibs_.find(id);
  return it == dibs_.end() ? nullptr : it->second.get();
}

const UIResForm* UIResManager::FindForm(int id) const {
  auto it = forms_.find(id);
  return it != forms_.end() && it->second->GetType() == kResForm ? it->second.get() : nullptr;
}
