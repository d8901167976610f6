// The burn job: Pyrix erases the disc first when asked and burns the finished folder.
// It has one operation, or two when erasing (erase, then burn). Pyrix reports both
// operations' progress and watches the stop word itself.
#pragma once

#include <string>

#include "BuilderJob.h"

class CBuilderJobBurn : public CBuilderJob {
public:
  // Copies the burn target drive and the erase-first flag from the build record.
  explicit CBuilderJobBurn(CBuildContext& context);

  HRESULT Run() override;
  bool SetOpBase(uint32_t firstOperation) override;
  uint32_t GetOpCount() const override { return m_erase ? 2 : 1; }

private:
  std::wstring m_drive;
  bool m_erase;
  uint32_t m_first = 0;
};
