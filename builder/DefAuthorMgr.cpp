#include "DefAuthorMgr.h"

uint32_t CDefAuthorMgr::CreateJobs(JobList&, uint32_t firstOperation) {
  // The title-set and video-manager jobs join the list here; until they exist a
  // build with menus only burns.
  return firstOperation;
}
