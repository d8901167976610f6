// The "<titleset>" part of the authoring script of a build with menus: the title set's
// root menu (which returns to the video-manager page it came from), its chapter menu
// with one button per menu button, and its one title with a chapter at every distinct
// start time of those buttons.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

#include "ScriptItem.h"

class CDVDInfo;
class CDVDMenuInfo;

class CDefVtsItem : public CScriptItem {
public:
  struct Chapter {
    int32_t bid;
    int32_t number;
    std::wstring time;
  };

  CDefVtsItem() = default;
  // Closes both descriptors (Tessel has inherited them by then).
  ~CDefVtsItem() override;

  // The item owns both descriptors from here on, also when it fails. False, with the
  // body empty, when a button of the menu does not play a clip, the menu has no button
  // group or the menu's clip is not in the description.
  bool Write(const CDVDInfo& info, const CDVDMenuInfo& menu, int menuFd, int titleFd, int parentPage);
  const wchar_t* GetScript() override { return m_script.c_str(); }

  // After Write: the chapter records in chapter order and the chapters text.
  const std::vector<Chapter>& GetChapters() const { return m_chapters; }
  const std::wstring& GetChaptersText() const { return m_chaptersText; }

private:
  bool ComputeChapters();
  bool CreateMenusTag(std::wstring& text);
  bool CreateTitlesTag(std::wstring& text);

  const CDVDInfo* m_info = nullptr;
  const CDVDMenuInfo* m_menu = nullptr;
  int m_menuFd = -1;
  int m_titleFd = -1;
  int m_parentPage = 0;
  std::wstring m_script;
  std::wstring m_chaptersText;
  std::vector<Chapter> m_chapters;
};
