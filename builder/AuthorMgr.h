// An author manager turns the DVD description of the build record into the build's
// jobs. Both managers load and check the description the same way; they differ in the
// jobs they plan (title sets and video manager with menus, or one title set per clip
// and a chaining video manager without).
#pragma once

#include <windows.h>

#include <stdint.h>

#include <memory>

#include "BuilderJob.h"

class CBuildContext;
class CDVDInfo;

class CAuthorMgr {
public:
  virtual ~CAuthorMgr();
  CAuthorMgr(const CAuthorMgr&) = delete;
  CAuthorMgr& operator=(const CAuthorMgr&) = delete;

  // Parses and checks the description the build record carries. 0, also for a build
  // that only burns (an empty description: no description is held); E_FAIL with the
  // manager's log line when the text cannot be read or the description is unusable.
  virtual HRESULT Initialize();
  // Appends the manager's jobs, each told its first operation, and returns
  // firstOperation plus the number of operations they take.
  virtual uint32_t CreateJobs(JobList& jobs, uint32_t firstOperation) = 0;

  // Null until Initialize has loaded one.
  CDVDInfo* GetDescription() const { return m_info.get(); }

protected:
  CAuthorMgr(CBuildContext& context, const wchar_t* className, bool withMenus);

  CBuildContext& m_ctx;
  std::unique_ptr<CDVDInfo> m_info;

private:
  const wchar_t* m_className;
  bool m_withMenus;
};
