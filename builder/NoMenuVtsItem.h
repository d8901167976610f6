// The "<titleset>" part of a build without menus: one title that plays its clip and
// then calls the video-manager menu of the next clip, or ends the disc after the last.
#pragma once

#include <string>

#include "ScriptItem.h"

class CDVDInfo;
class CDVDClipInfo;

class CNoMenu_VtsItem : public CScriptItem {
public:
  CNoMenu_VtsItem() = default;
  // Closes the title descriptor (Tessel has inherited it by then).
  ~CNoMenu_VtsItem() override;

  // nextTitle: the title-set number of the next clip, -1 for the last. The item owns
  // the descriptor from here on.
  bool Write(const CDVDInfo& info, const CDVDClipInfo& clip, int fd, int nextTitle);
  const wchar_t* GetScript() override { return m_script.c_str(); }

private:
  bool CreateTitlesTag(std::wstring& text) const;

  const CDVDInfo* m_info = nullptr;
  const CDVDClipInfo* m_clip = nullptr;
  int m_fd = -1;
  int m_nextTitle = -1;
  std::wstring m_script;
};
