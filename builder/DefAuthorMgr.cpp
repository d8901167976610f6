/*
 * Turns the loaded description into the job list. Initialize comes first and drops m_info when
 * there are too many title sets, after which CreateJobs adds no job. CreateJobs first links the
 * pages, then creates the jobs, handing each the operation number at which the one before it
 * ended.
 */
#include "DefAuthorMgr.h"

#include <map>
#include <set>
#include <vector>

#include "BuilderJobVMGM.h"
#include "BuilderJobVTS.h"
#include "DVDInfo.h"
#include "LorimArgCC.h"
#include "MenuChain.h"
#include "Nollex.h"

HRESULT CDefAuthorMgr::Initialize() {
  HRESULT hr = CAuthorMgr::Initialize();
  if (hr < 0 || !m_info) return hr;
  size_t titleSets = menuchain::TitleSetMenus(*m_info).size();
  if (titleSets > kMaxTitleSets) {
    LogMsgW(L"CDefAuthorMgr::Initialize - %d title sets asked for, a disc holds at most %d.\n", (int)titleSets,
            (int)kMaxTitleSets);
    m_info.reset();
    return E_FAIL;
  }
  return 0;
}

void CDefAuthorMgr::AddPageLinkButton(CDVDMenuInfo& page, int32_t targetMid, bool towardNext) {
  std::set<int32_t> taken;
  for (const CDVDButtonGroup& group : page.groups)
    for (const CDVDButtonInfo& button : group.buttons) taken.insert(button.bid);
  // The id names the button in the CC stream and the script: a real button of the same
  // name would be confused with the link.
  int32_t bid = towardNext ? kNextPageBid : kPreviousPageBid;
  if (taken.count(bid)) {
    // With 12, 0 and 1 taken, a link toward the next page gets id 2.
    bid = 0;
    while (taken.count(bid)) ++bid;
  }
  CDVDButtonInfo link(bid);
  InitPageLinkButton(targetMid, link);

  for (CDVDButtonGroup& group : page.groups) {
    for (CDVDButtonInfo& button : group.buttons) {
      CDVDActionList& edge = towardNext ? button.navigation.right : button.navigation.left;
      CDVDAction* first = edge.GetAt(0);
      if (first && first->GetType() == DvdActionMoveCursor) {
        auto* move = static_cast<CDVDActionMoveCursor*>(first);
        // A button whose edge move leads to itself is a dead end, and that move is turned to the
        // link. Moves to other buttons stay as they are.
        if (move->buttonId == button.bid) move->buttonId = bid;
      }
    }
    group.buttons.push_back(link);
  }
}

// Meant for one call per description, since each call appends link buttons to the pages.
uint32_t CDefAuthorMgr::CreateJobs(JobList& jobs, uint32_t firstOperation) {
  if (!m_info) return firstOperation;
  CDVDInfo& info = *m_info;

  // Each page and its right neighbour are linked both ways, in chain order.
  const std::vector<const CDVDMenuInfo*> chain = menuchain::PageChain(info);
  for (size_t i = 0; i + 1 < chain.size(); ++i) {
    CDVDMenuInfo* page = info.FindMenu(chain[i]->mid);
    CDVDMenuInfo* next = info.FindMenu(chain[i + 1]->mid);
    AddPageLinkButton(*page, next->mid, true);
    AddPageLinkButton(*next, page->mid, false);
  }

  std::vector<const CDVDMenuInfo*> titleSetMenus = menuchain::TitleSetMenus(info);
  // With firstOperation 0 and three title sets, the sets start at 0, 2 and 4, the video manager
  // takes 6, and 7 is returned.
  uint32_t total = firstOperation;
  for (const CDVDMenuInfo* menu : titleSetMenus) {
    auto job = std::make_unique<CBuilderJobVTS>(m_ctx, info, *menu, menuchain::NumberOf(chain, menu->parentId));
    job->SetOpBase(total);
    total += job->GetOpCount();
    jobs.push_back(std::move(job));
  }
  auto vmgm = std::make_unique<CBuilderJobVMGM>(m_ctx, info, chain, titleSetMenus);
  vmgm->SetOpBase(total);
  total += vmgm->GetOpCount();
  jobs.push_back(std::move(vmgm));
  return total;
}
