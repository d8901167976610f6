/*
 * Makes an anonymous pipe and gives out its ends. The value -1 marks an end that is closed or
 * handed over, so Close can run repeatedly.
 */
#include "PipeBuilder.h"

#include <fcntl.h>
#include <io.h>

#include "Nollex.h"

CPipeBuilder::~CPipeBuilder() { Close(); }

bool CPipeBuilder::CreatePipe() {
  // Ends left from an earlier pipe would leak if they were overwritten below.
  Close();
  int fds[2] = {-1, -1};
  if (_pipe(fds, kBufferBytes, _O_BINARY | _O_NOINHERIT) != 0) {
    LogMsgW(L"CPipeBuilder::CreatePipe - failed to create pipes\n");
    return false;
  }
  m_read = fds[0];
  m_write = fds[1];
  return true;
}

void CPipeBuilder::Close() {
  CloseFd(m_read);
  CloseFd(m_write);
}

void CPipeBuilder::CloseFd(int& fd) {
  if (fd != -1) _close(fd);
  fd = -1;
}

int CPipeBuilder::DupAndClose(int& fd) {
  if (fd == -1) return -1;
  int dup = _dup(fd);
  CloseFd(fd);
  return dup;
}

int CPipeBuilder::DupReadEnd() { return DupAndClose(m_read); }
int CPipeBuilder::DupWriteEnd() { return DupAndClose(m_write); }
