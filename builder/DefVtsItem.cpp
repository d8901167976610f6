/*
 * Writes the title set's script in three dependent steps. ComputeChapters sorts the start times of
 * the menu's buttons and numbers them, CreateMenusTag turns the numbers into jumps, and
 * CreateTitlesTag lists the times as the title's chapters. Both tags therefore need
 * ComputeChapters to run first, and m_script is filled only when all three steps succeed.
 */
#include "DefVtsItem.h"

#include <algorithm>
#include <map>

#include "DVDInfo.h"
#include "Nollex.h"
#include "PipeBuilder.h"
#include "ScriptText.h"
#include "DvdCodes.h"

using scripttext::Format;

CDefVtsItem::~CDefVtsItem() {
  CPipeBuilder::CloseFd(m_menuFd);
  CPipeBuilder::CloseFd(m_titleFd);
}

bool CDefVtsItem::Write(const CDVDInfo& info, const CDVDMenuInfo& menu, int menuFd, int titleFd, int parentPage) {
  m_info = &info;
  m_menu = &menu;
  m_menuFd = menuFd;
  m_titleFd = titleFd;
  m_parentPage = parentPage;
  m_script.clear();
  std::wstring menus, titles;
  if (!ComputeChapters() || !CreateMenusTag(menus) || !CreateTitlesTag(titles)) return false;
  m_script = L"<titleset>\n" + menus + titles + L"</titleset>\n";
  return true;
}

bool CDefVtsItem::ComputeChapters() {
  m_chapters.clear();
  m_chaptersText.clear();
  if (m_menu->groups.empty()) return false;
  // The sort compares times as text, which matches their real order while the fields have a fixed
  // width; the description check keeps the hours within two digits for this reason.
  std::vector<Chapter> records;
  for (const CDVDButtonInfo& button : m_menu->groups.front().buttons) {
    const CDVDAction* action = button.navigation.enter.GetAt(0);
    if (!action || action->GetType() != DvdActionPlayClip) return false;
    records.push_back(
        Chapter{button.bid, 0, scripttext::ChapterTime(static_cast<const CDVDActionPlayClip*>(action)->start)});
  }
  // Equal times keep the order of their buttons.
  std::stable_sort(records.begin(), records.end(),
                   [](const Chapter& a, const Chapter& b) { return a.time < b.time; });
  std::map<std::wstring, int32_t> numbers;
  // Tessel makes the title's start a chapter of its own when no chapter time is 0, so
  // the buttons' chapters are counted from 2 then.
  int32_t next = records.empty() || records.front().time == scripttext::ChapterTime(0) ? 1 : 2;
  // Buttons with the same time share one chapter. Starts at 5:00, 0:30 and 5:00 are sorted to
  // 0:30, 5:00, 5:00; none is 0, so they get the numbers 2, 3 and 3, and the chapters text holds
  // two times.
  for (Chapter& record : records) {
    auto found = numbers.find(record.time);
    if (found != numbers.end()) {
      record.number = found->second;
      continue;
    }
    if (!m_chaptersText.empty()) m_chaptersText += L",";
    m_chaptersText += record.time;
    record.number = next;
    numbers[record.time] = next++;
  }
  m_chapters = std::move(records);
  return true;
}

bool CDefVtsItem::CreateMenusTag(std::wstring& text) {
  const wchar_t* aspect;
  const wchar_t* extra;
  scripttext::MenuVideo(*m_info, aspect, extra);
  std::wstring buttons;
  // The buttons come out in chapter order, not menu order; the name attribute, not the position,
  // ties each one to its bid.
  for (const Chapter& record : m_chapters)
    buttons += Format(L"<button name=\"%d\">jump title 1 chapter %d;</button>\n", (int)record.bid, (int)record.number);
  // The "root" entry has no picture and only jumps back to the parent page. The "ptt" entry is the
  // visible chapter menu, which the buttons of the video manager open.
  text = Format(
      L"<menus>\n<video format=\"%s\" aspect=\"%s\" %s/>\n<pgc entry=\"root\">\n<pre>jump vmgm menu %d;</pre>\n"
      L"</pgc>\n<pgc entry=\"ptt\">\n<vob file=\"&amp;%d\" pause=\"inf\"/>\n",
      scripttext::TvFormat(*m_info), aspect, extra, m_parentPage, m_menuFd);
  text += buttons;
  text += L"<post>jump program 1;</post>\n";
  text += scripttext::SubpictureTag(*m_menu);
  text += L"</pgc>\n</menus>\n";
  return true;
}

bool CDefVtsItem::CreateTitlesTag(std::wstring& text) {
  const CDVDClipInfo* clip = m_info->FindClip(m_menu->refClipId);
  if (!clip) {
    LogMsgW(L"CDefVtsItem::CreateTitlesTag - clip info not found menu=%d clip:%d!\n", (int)m_menu->mid,
            (int)m_menu->refClipId);
    return false;
  }
  // The aspect is the clip's own, and any value other than 16:9 is written as 4:3. When the title
  // ends, it calls the "root" entry and so returns to the parent page.
  text = Format(
      L"<titles>\n<video format=\"%s\" aspect=\"%s\"/>\n<pgc>\n<vob file=\"&amp;%d\" chapters=\"%s\"/>\n"
      L"<post>call menu entry root;</post>\n</pgc>\n</titles>\n",
      scripttext::TvFormat(*m_info), clip->aspect == kDvdAspect16x9 ? L"16:9" : L"4:3", m_titleFd, m_chaptersText.c_str());
  return true;
}
