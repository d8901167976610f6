// One title set of a build with menus: its chapter menu and its title. Tessel, the
// menu encode (Ambrel through a chain of Lorim processes) and the title encode run at
// the same time; Tessel reads both streams and writes the title set's files. Two
// operations: the menu, then the title.
#pragma once

#include <memory>

#include "BuilderJob.h"

class CAmbrelCmd;
class CDVDClipInfo;
class CDVDInfo;
class CDVDMenuInfo;
class CTesselCmd;

class CBuilderJobVTS : public CBuilderJob {
public:
  // parentPage: the video-manager page number of the menu's parent.
  CBuilderJobVTS(CBuildContext& context, const CDVDInfo& info, const CDVDMenuInfo& menu, int parentPage);
  ~CBuilderJobVTS() override;

  HRESULT OnObjectFinished(HRESULT exitCode, JobTag tag) override;
  HRESULT Run() override;
  bool SetOpBase(uint32_t firstOperation) override;
  uint32_t GetOpCount() const override { return 2; }

private:
  // The started Tessel, or null when the script could not be written or Tessel could
  // not be made; both descriptors are closed in every case.
  std::unique_ptr<CTesselCmd> WriteScript(int menuFd, int titleFd);
  std::unique_ptr<CAmbrelCmd> ExecuteMenuAmbrel(int writeFd);
  std::unique_ptr<CAmbrelCmd> ExecuteTitleAmbrel(int writeFd);

  const CDVDInfo& m_info;
  const CDVDMenuInfo& m_menu;
  const CDVDClipInfo* m_clip;
  int m_parentPage;
  uint32_t m_ambrelCounter = 0;
  uint32_t m_lorimCounter = 0;
  uint32_t m_first = 0;
};
