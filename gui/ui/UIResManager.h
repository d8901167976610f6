// The reader of the skin description ("skin\UIResInfo.xml" and its bitmaps) and the
// tables it serves for the rest of the run: user-interface strings, fonts, skin bitmaps
// and form records, each by numeric id. The program has one (Instance()); it is loaded
// once at start-up on the UI thread and only read afterwards.
#pragma once

#include <windows.h>

#include <map>
#include <memory>
#include <string>

#include "DibBitmap.h"
#include "GdiOwners.h"
#include "UIResForm.h"

namespace dom {
class Document;
class Node;
}  // namespace dom

class UIResManager {
 public:
  UIResManager() = default;
  ~UIResManager() = default;
  UIResManager(const UIResManager&) = delete;
  UIResManager& operator=(const UIResManager&) = delete;

  // The program's one manager.
  static UIResManager& Instance();

  // Reads the skin description at an absolute path (COM must be initialised). S_OK when
  // everything was read, else the code of the first failure (logged); what was read
  // before a failure stays in the tables.
  HRESULT LoadSkinInfo(const wchar_t* path);

  // The stored text, or "----" for an id without one; valid for the manager's life.
  const std::wstring& GetString(int id) const;
  // Owned by the manager; none when the id has none.
  HFONT GetFont(int id) const;
  CDibBitmap* GetDib(int id) const;
  const UIResForm* FindForm(int id) const;

  // A new font from a font description element (attributes size, facename, bold,
  // italic, underline); none without "size". The caller owns it.
  static HFONT ReadFont(const dom::Node& element);
  // The whole file, UTF-8, as UTF-16 text.
  static HRESULT LoadSkinFile(const wchar_t* path, std::wstring& text);

  size_t StringCount() const { return strings_.size(); }
  size_t FontCount() const { return fonts_.size(); }
  size_t DibCount() const { return dibs_.size(); }
  size_t FormCount() const { return forms_.size(); }

 private:
  void ReadResources(const dom::Document& doc, const dom::Node& root, const std::wstring& folder);
  void ReadStrings(const dom::Node& section);
  void ReadFonts(const dom::Node& section);
  void ReadDibs(const dom::Node& section, const std::wstring& folder);
  void ReadForm(const dom::Node& element);
  // Replaces format strings whose conversions do not fit their arguments.
  void CheckFormatStrings();

  std::map<int, std::unique_ptr<UIResForm>> forms_;
  std::map<int, std::wstring> strings_;
  std::map<int, std::unique_ptr<CDibBitmap>> dibs_;
  std::map<int, ui::GdiObject<HFONT>> fonts_;
};
