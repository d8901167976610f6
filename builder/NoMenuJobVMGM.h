// The video manager of a build without menus: it only chains the title sets that the
// clips' jobs wrote. Its operation shows "finalizing..." and moves while Tessel runs.
#pragma once

#include <memory>

#include "BuilderJob.h"

class CDVDInfo;
class CProgressShare;
class CTesselCmd;

class CNoMenu_JobVMGM : public CBuilderJob {
public:
  CNoMenu_JobVMGM(CBuildContext& context, const CDVDInfo& info);
  ~CNoMenu_JobVMGM() override;

  HRESULT OnObjectFinished(HRESULT exitCode, JobTag tag) override;
  void AbortObject(JobTag tag) override;
  HRESULT Run() override;
  bool SetOpBase(uint32_t firstOperation) override;
  uint32_t GetOpCount() const override { return 1; }

private:
  std::unique_ptr<CTesselCmd> WriteScript();

  const CDVDInfo& m_info;
  uint32_t m_first = 0;
  std::unique_ptr<CProgressShare> m_progress;
};
