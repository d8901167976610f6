// One clip of a build without menus: its own title set with one title. Tessel and the
// title encode run at the same time; one operation.
#pragma once

#include <memory>

#include "BuilderJob.h"

class CAmbrelCmd;
class CDVDClipInfo;
class CDVDInfo;
class CTesselCmd;

class CNoMenu_JobVTS : public CBuilderJob {
public:
  // nextTitle: the title-set number of the next clip, -1 for the last clip.
  CNoMenu_JobVTS(CBuildContext& context, const CDVDInfo& info, const CDVDClipInfo& clip, int nextTitle);
  ~CNoMenu_JobVTS() override;

  HRESULT OnObjectFinished(HRESULT exitCode, JobTag tag) override;
  HRESULT Run() override;
  bool SetOpBase(uint32_t firstOperation) override;
  uint32_t GetOpCount() const override { return 1; }

private:
  std::unique_ptr<CTesselCmd> WriteScript(int readFd);
  std::unique_ptr<CAmbrelCmd> ExecuteTitleAmbrel(int writeFd);

  const CDVDInfo& m_info;
  const CDVDClipInfo& m_clip;
  int m_nextTitle;
  uint32_t m_first = 0;
  uint32_t m_ambrelCounter = 0;
};
