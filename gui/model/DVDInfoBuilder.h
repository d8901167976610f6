// Turns the project into the DVD description that Builder reads: one clip per video of
// the clip order, one menu per page that holds buttons (its picture rendered into a
// temporary 24-bit BMP of the display size, its buttons in one group for 4:3 or in a
// widescreen and a letterbox group for 16:9, every button with explicit actions), the
// splash sound, and the whole as XML text. The builder owns the page pictures of its
// last build and deletes them on request.
//
// A button of the description carries its navigation number as its id: the page links
// that Builder adds (11 and 12) and every moveCursor action name buttons by number.
#pragma once

#include <windows.h>

#include <list>
#include <memory>
#include <string>

#include "DVDInfo.h"

class CMenuButton;
class CMenuButtonList;
class CMenuPage;
class CProjectProperties;

class CDVDInfoBuilder : public CDVDInfo {
 public:
  // The sound of every menu and of the splash, beside the program.
  static constexpr const wchar_t* kDefaultSound = L"defs.dat";

  explicit CDVDInfoBuilder(CProjectProperties& project);
  // The pictures stay on disk: DeleteTempFiles removes them.
  ~CDVDInfoBuilder() override = default;

  // Forgets the pictures (without deleting them) and empties the clips and menus.
  void Reset();
  // Deletes every picture of the list (one that cannot be deleted is skipped) and
  // empties the list.
  void DeleteTempFiles();
  // Fills the description from the project and keeps its XML text; the text stays as
  // it was when the writer fails. The caller checks that the text is not empty.
  void Build();
  // The text of the last build, shared; empty when nothing was built.
  std::shared_ptr<const std::wstring> GetXmlText() const { return xmlText_; }
  const std::list<std::wstring>& TempFiles() const { return tempFiles_; }

  void FillClipList();
  void FillMenuList();
  void FillMenu(CMenuPage& page, CDVDMenuInfo& menu);
  void FillButtonGroups(const CMenuButtonList& buttons, CDVDMenuInfo& menu);
  static void ConvertButton(const CMenuButton& button, CDVDNavigation& navigation);
  void SetSplashAudio();

 private:
  std::wstring DefaultSound() const;

  CProjectProperties& project_;
  std::list<std::wstring> tempFiles_;
  std::shared_ptr<const std::wstring> xmlText_ = std::make_shared<const std::wstring>();
};
