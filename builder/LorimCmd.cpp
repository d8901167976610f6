/*
 * Collects the three stream arguments of one process, turns them into descriptors at the last
 * moment and starts the process with them.
 */
#include "LorimCmd.h"

#include "LorimShare.h"
#include "PipeBuilder.h"

void CLorimCmd::SetArgs(uint32_t streamNumber, std::unique_ptr<LorimArg> cc, std::unique_ptr<LorimArg> input,
                        std::unique_ptr<LorimArg> output) {
  m_stream = streamNumber;
  m_cc = std::move(cc);
  m_input = std::move(input);
  m_output = std::move(output);
}

void CLorimCmd::Execute(const std::wstring& itemName) {
  int input = m_input ? m_input->GetStream() : -1;
  int output = m_output ? m_output->GetStream() : -1;
  int cc = m_cc ? m_cc->GetStream() : -1;
  CLorimShare item;
  item.SetName(itemName.c_str());
  item.streamNumber = (int32_t)m_stream;
  item.ccFd = cc;
  item.inputFd = input;
  item.outputFd = output;
  Start(&item, {itemName});
  // The child works with its inherited copies. A write end left open here would keep the reader of
  // that pipe from seeing its end.
  CPipeBuilder::CloseFd(input);
  CPipeBuilder::CloseFd(output);
  CPipeBuilder::CloseFd(cc);
}
