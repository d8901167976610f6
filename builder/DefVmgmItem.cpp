/*
 * Assembles the video manager's script from top to bottom: first play, the pages, then the splash.
 * Write fills m_numbers before any page is written, because WriteButtons looks up each target menu
 * there. The text is complete only when Write returns true.
 */
#include "DefVmgmItem.h"

#include "DVDInfo.h"
#include "PipeBuilder.h"
#include "ScriptText.h"

using scripttext::Format;

CDefVmgmItem::~CDefVmgmItem() {
  for (int& fd : m_fds) CPipeBuilder::CloseFd(fd);
}

bool CDefVmgmItem::Write(const CDVDInfo& info, int splashFd, const std::vector<int>& menuFds,
                         const std::vector<const CDVDMenuInfo*>& pages,
                         const std::vector<const CDVDMenuInfo*>& titleSetMenus) {
  m_info = &info;
  // Taken over before anything can fail, so the destructor closes the descriptors after a failed
  // Write too.
  m_fds.insert(m_fds.end(), menuFds.begin(), menuFds.end());

  // Title sets are numbered in list order, the order in which the author manager queues their
  // jobs. Pages count from 1 again in the same map, which works because menu ids are unique across
  // both kinds.
  int n = 1;
  for (const CDVDMenuInfo* menu : titleSetMenus) m_numbers[menu->mid] = n++;
  n = 1;
  for (const CDVDMenuInfo* page : pages) m_numbers[page->mid] = n++;
  // The splash comes after the pages.
  const int splashMenu = (int)pages.size() + 1;

  const wchar_t* aspect;
  const wchar_t* extra;
  scripttext::MenuVideo(info, aspect, extra);
  // With three pages and a splash, the disc starts at menu 4, whose post command leads to menu 1;
  // without a splash it starts at menu 1.
  std::wstring firstPlay = Format(L"jump vmgm menu %d;\n", splashFd != -1 ? splashMenu : 1);
  m_script = Format(L"<vmgm>\n<fpc>%s</fpc>\n<menus>\n<video format=\"%s\" aspect=\"%s\" %s/>\n", firstPlay.c_str(),
                    scripttext::TvFormat(info), aspect, extra);

  for (size_t i = 0; i < pages.size() && i < m_fds.size(); ++i) {
    std::wstring pgc;
    if (!WriteMenuPgc(*pages[i], m_fds[i], pgc)) return false;
    m_script += pgc;
  }
  if (splashFd != -1)
    m_script += Format(L"<pgc>\n<vob file=\"&amp;%d\"/>\n<post>jump menu 1;</post>\n</pgc>\n", splashFd);
  m_script += L"</menus>\n</vmgm>\n";
  return true;
}

bool CDefVmgmItem::WriteMenuPgc(const CDVDMenuInfo& page, int fd, std::wstring& text) const {
  std::wstring buttons;
  if (!WriteButtons(page, buttons)) return false;
  // The stream is named by its descriptor number, with the ampersand escaped for XML, so Tessel
  // must have the descriptor under the same number.
  text = Format(L"<pgc>\n<pre>s8=1024;</pre>\n<vob file=\"&amp;%d\" pause=\"inf\"/>\n", fd);
  text += buttons;
  text += L"<post>jump program 1;</post>\n";
  text += scripttext::SubpictureTag(page);
  text += L"</pgc>\n";
  return true;
}

bool CDefVmgmItem::WriteButtons(const CDVDMenuInfo& page, std::wstring& text) const {
  // The groups of a page share their bids; the first one names the buttons.
  if (page.groups.empty()) return false;
  for (const CDVDButtonInfo& button : page.groups.front().buttons) {
    const CDVDAction* action = button.navigation.enter.GetAt(0);
    if (!action || action->GetType() != DvdActionShowMenu) return false;
    auto number = m_numbers.find(static_cast<const CDVDActionShowMenu*>(action)->menuId);
    if (number == m_numbers.end()) return false;
    // The flag decides how the number is read: 2 becomes page 2 when autoAction is set, otherwise
    // title set 2, entered at the "ptt" menu that CDefVtsItem writes.
    if (button.navigation.autoAction)
      text += Format(L"<button name=\"%d\">jump menu %d;</button>\n", (int)button.bid, number->second);
    else
      text += Format(L"<button name=\"%d\">jump titleset %d menu entry ptt;</button>\n", (int)button.bid,
                     number->second);
  }
  return true;
}
