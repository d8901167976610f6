/*
 * Checks that the clips fit on a disc and turns them into jobs, one per clip and then the video
 * manager. Each job gets the next free operation number, and the jobs refer to m_info, which must
 * outlive them.
 */
#include "NoMenuAuthorMgr.h"

#include "DVDInfo.h"
#include "NoMenuJobVMGM.h"
#include "NoMenuJobVTS.h"
#include "Nollex.h"

HRESULT CNoMenu_AuthorMgr::Initialize() {
  HRESULT hr = CAuthorMgr::Initialize();
  if (hr < 0 || !m_info) return hr;
  if (m_info->clips.size() > kMaxTitleSets) {
    LogMsgW(L"CNoMenu_AuthorMgr::Initialize - %d title sets asked for, a disc holds at most %d.\n",
            (int)m_info->clips.size(), (int)kMaxTitleSets);
    m_info.reset();
    return E_FAIL;
  }
  return 0;
}

uint32_t CNoMenu_AuthorMgr::CreateJobs(JobList& jobs, uint32_t firstOperation) {
  if (!m_info) return firstOperation;
  uint32_t total = firstOperation;
  const size_t n = m_info->clips.size();
  for (size_t i = 0; i < n; ++i) {
    // Title sets count from 1, so clip i is number i + 1 and its successor i + 2: three clips get
    // 2, 3 and -1.
    int next = i + 1 < n ? (int)i + 2 : -1;
    auto job = std::make_unique<CNoMenu_JobVTS>(m_ctx, *m_info, m_info->clips[i], next);
    job->SetOpBase(total);
    total += job->GetOpCount();
    jobs.push_back(std::move(job));
  }
  auto vmgm = std::make_unique<CNoMenu_JobVMGM>(m_ctx, *m_info);
  vmgm->SetOpBase(total);
  total += vmgm->GetOpCount();
  jobs.push_back(std::move(vmgm));
  return total;
}
