/*
 * Writes a title set whose video comes from an inherited descriptor instead of a named file. Write
 * stores its arguments first, because CreateTitlesTag reads them from the fields.
 */
#include "NoMenuVtsItem.h"

#include "DVDInfo.h"
#include "PipeBuilder.h"
#include "ScriptText.h"
#include "DvdCodes.h"

using scripttext::Format;

CNoMenu_VtsItem::~CNoMenu_VtsItem() { CPipeBuilder::CloseFd(m_fd); }

bool CNoMenu_VtsItem::Write(const CDVDInfo& info, const CDVDClipInfo& clip, int fd, int nextTitle) {
  m_info = &info;
  m_clip = &clip;
  m_fd = fd;
  m_nextTitle = nextTitle;
  std::wstring titles;
  CreateTitlesTag(titles);
  m_script = L"<titleset>\n" + titles + L"</titleset>\n";
  return true;
}

bool CNoMenu_VtsItem::CreateTitlesTag(std::wstring& text) const {
  // A next title of 3 gives "call vmgm menu 3;", and CNoMenu_VmgmItem makes that menu jump to
  // title 3.
  std::wstring post = m_nextTitle == -1 ? std::wstring(L"exit;") : Format(L"call vmgm menu %d;", m_nextTitle);
  // The ampersand is escaped for XML, so descriptor 7 is read as the file name "&7".
  text = Format(L"<titles>\n<video format=\"%s\" aspect=\"%s\"/>\n<pgc>\n<vob file=\"&amp;%d\"/>\n<post>%s</post>\n"
                L"</pgc>\n</titles>\n",
                scripttext::TvFormat(*m_info), m_clip->aspect == kDvdAspect16x9 ? L"16:9" : L"4:3", m_fd, post.c_str());
  return true;
}
