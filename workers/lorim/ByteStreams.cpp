/*
 * Moves bytes through runtime-library descriptors or memory behind one pair of interfaces, so
 * callers must accept short reads from either kind.
 */
#include "ByteStreams.h"

#include <errno.h>
#include <io.h>
#include <string.h>

int CFdSource::Read(void* dst, int count) {
  int n = _read(m_fd, dst, (unsigned)count);
  if (n < 0) m_error = errno;
  return n;
}

int CFdSink::Write(const void* src, int count) {
  int n = _write(m_fd, src, (unsigned)count);
  if (n <= 0) {
    m_error = errno;
    return -1;
  }
  return n;
}

int CMemorySource::Read(void* dst, int count) {
  ++m_calls;
  size_t limit = m_bytes.size();
  if (m_failAt >= 0 && (size_t)m_failAt < limit) limit = (size_t)m_failAt;
  // At the failure position a read gives -1, at the plain end 0. With 10 bytes, chunk 3 and failAt
  // 4, large reads return 3, 1, then -1.
  if (m_pos >= limit) return (m_failAt >= 0 && m_pos >= (size_t)m_failAt) ? -1 : 0;
  size_t n = limit - m_pos;
  if (n > (size_t)count) n = (size_t)count;
  if (n > (size_t)m_chunk) n = (size_t)m_chunk;
  memcpy(dst, m_bytes.data() + m_pos, n);
  m_pos += n;
  return (int)n;
}

int CMemorySink::Write(const void* src, int count) {
  if (m_limit >= 0 && (int64_t)(m_bytes.size() + (size_t)count) > m_limit) return -1;
  m_bytes.append((const char*)src, (size_t)count);
  return count;
}
