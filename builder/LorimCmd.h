// Starts Lorim on the item "lorim_%d_%d": the subpicture stream (button group) and
// three inherited descriptors, the CC stream, the input and the output.
#pragma once

#include <stdint.h>

#include <memory>
#include <string>

#include "LorimArg.h"
#include "WorkerCmd.h"

class CLorimCmd : public CWorkerCmd {
public:
  explicit CLorimCmd(CBuildContext& context) : CWorkerCmd(context, L"CLorimCmd", L"Lorim.exe") {}

  void SetArgs(uint32_t streamNumber, std::unique_ptr<LorimArg> cc, std::unique_ptr<LorimArg> input,
               std::unique_ptr<LorimArg> output);
  // Takes the input, output and CC descriptors (in this order), starts Lorim and then
  // closes all three in Builder, whether Lorim started or not.
  void Execute(const std::wstring& itemName);

private:
  uint32_t m_stream = 0;
  std::unique_ptr<LorimArg> m_cc;
  std::unique_ptr<LorimArg> m_input;
  std::unique_ptr<LorimArg> m_output;
};
