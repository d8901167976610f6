// Starts Ambrel on a job item "ambrel_%d_%d", reporting to the progress item "op%d".
#pragma once

#include <stdint.h>

#include "WorkerCmd.h"

class CAmbrelJobShare;

class CAmbrelCmd : public CWorkerCmd {
public:
  explicit CAmbrelCmd(CBuildContext& context) : CWorkerCmd(context, L"CAmbrelCmd", L"Ambrel.exe") {}
  // The item carries its own name; operation names the progress item.
  void Execute(CAmbrelJobShare& item, uint32_t operation);
};
