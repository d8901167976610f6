// Starts Pyrix, which reads the build record itself, with the burn job's first
// operation number.
#pragma once

#include <stdint.h>

#include "WorkerCmd.h"

class CPyrixCmd : public CWorkerCmd {
public:
  explicit CPyrixCmd(CBuildContext& context) : CWorkerCmd(context, L"CPyrixCmd", L"Pyrix.exe") {}
  bool Execute(uint32_t operation);
};
