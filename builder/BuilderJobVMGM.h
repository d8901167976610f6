// The video manager of a build with menus: one menu stream per page of the root chain
// and, when the disc has a splash picture, the splash, which plays first. One Tessel
// reads all the streams, in chain order and the splash last, and writes the
// VIDEO_TS files; the streams are encoded one after another from a task queue, each
// started when the encode before it has ended. One operation.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "BuilderJob.h"

class CAmbrelCmd;
class CDVDInfo;
class CDVDMenuInfo;
class CDVDSplash;
class CTesselCmd;
class CWorkerCmd;

// One stream to make: the pipe Tessel reads it from, and a page or the splash.
struct CVmgmTask {
  CVmgmTask() = default;
  ~CVmgmTask();
  CVmgmTask(const CVmgmTask&) = delete;
  CVmgmTask& operator=(const CVmgmTask&) = delete;

  int readFd = -1;
  int writeFd = -1;
  const CDVDMenuInfo* page = nullptr;
  const CDVDSplash* splash = nullptr;
};

class CBuilderJobVMGM : public CBuilderJob {
public:
  // A splash record without a picture is no splash: there is nothing to encode.
  CBuilderJobVMGM(CBuildContext& context, const CDVDInfo& info, const std::vector<const CDVDMenuInfo*>& pages,
                  const std::vector<const CDVDMenuInfo*>& titleSetMenus);
  ~CBuilderJobVMGM() override;

  HRESULT OnObjectFinished(HRESULT exitCode, JobTag tag) override;
  void AbortObject(JobTag tag) override;
  HRESULT Run() override;
  bool SetOpBase(uint32_t firstOperation) override;
  uint32_t GetOpCount() const override { return 1; }

  bool HasSplash() const { return m_splash != nullptr; }

private:
  std::unique_ptr<CTesselCmd> WriteScript();
  HRESULT ExecuteHeadTask();
  std::unique_ptr<CAmbrelCmd> ExecuteMenuAmbrel(int writeFd, const CDVDMenuInfo& page);
  std::unique_ptr<CAmbrelCmd> ExecuteSplashAmbrel(int writeFd, const CDVDSplash& splash);

  const CDVDInfo& m_info;
  const CDVDSplash* m_splash;
  std::vector<const CDVDMenuInfo*> m_pages;
  std::vector<const CDVDMenuInfo*> m_titleSetMenus;
  uint32_t m_first = 0;
  std::deque<std::unique_ptr<CVmgmTask>> m_tasks;
  uint32_t m_taskCounter = 0;
  uint32_t m_lorimCounter = 0;
};
