/*
 * Writes menu k as a jump to title k: two clips give two menus, for titles 1 and 2.
 */
#include "NoMenuVmgmItem.h"

#include "DVDInfo.h"
#include "ScriptText.h"

bool CNoMenu_VmgmItem::Write(const CDVDInfo& info) {
  m_script = L"<vmgm>\n<fpc>jump vmgm menu 1;</fpc>\n<menus>\n";
  for (size_t k = 1; k <= info.clips.size(); ++k)
    m_script += scripttext::Format(L"<pgc><pre>jump title %d;</pre></pgc>\n", (int)k);
  m_script += L"</menus>\n</vmgm>";
  return true;
}
