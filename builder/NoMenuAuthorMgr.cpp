#include "NoMenuAuthorMgr.h"

uint32_t CNoMenu_AuthorMgr::CreateJobs(JobList&, uint32_t firstOperation) {
  // The per-clip title-set jobs and the video-manager job join the list here; until
  // they exist a build without menus only burns.
  return firstOperation;
}
