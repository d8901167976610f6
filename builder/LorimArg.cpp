/*
 * Giving the descriptor away leaves -1 behind, so the destructor no longer closes it.
 */
#include "LorimArg.h"

#include "PipeBuilder.h"

LorimArg::~LorimArg() { CPipeBuilder::CloseFd(m_fd); }

int LorimArg::GetStream() {
  int fd = m_fd;
  m_fd = -1;
  return fd;
}
