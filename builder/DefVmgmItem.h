// The "<vmgm>" part of the authoring script of a build with menus: the first-play
// command, one menu per page of the root chain (its stream, its buttons, its
// subpicture streams) and the splash, which plays first and then shows page 1.
#pragma once

#include <map>
#include <string>
#include <vector>

#include "ScriptItem.h"

class CDVDInfo;
class CDVDMenuInfo;

class CDefVmgmItem : public CScriptItem {
public:
  CDefVmgmItem() = default;
  // Closes the menu-stream descriptors (Tessel has inherited them by then).
  ~CDefVmgmItem() override;

  // splashFd is -1 without a splash; the item does not own it. The menu descriptors
  // (one per page, in chain order) become the item's. False when a page cannot be
  // written: a page without a button group, or a button that does not show a menu of
  // the disc.
  bool Write(const CDVDInfo& info, int splashFd, const std::vector<int>& menuFds,
             const std::vector<const CDVDMenuInfo*>& pages, const std::vector<const CDVDMenuInfo*>& titleSetMenus);
  const wchar_t* GetScript() override { return m_script.c_str(); }

private:
  bool WriteMenuPgc(const CDVDMenuInfo& page, int fd, std::wstring& text) const;
  bool WriteButtons(const CDVDMenuInfo& page, std::wstring& text) const;

  const CDVDInfo* m_info = nullptr;
  std::map<int, int> m_numbers;  // mid -> title-set number, or page number for pages
  std::wstring m_script;
  std::vector<int> m_fds;
};
