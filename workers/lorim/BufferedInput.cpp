/*
 * Keeps the unread bytes of the source between m_pos and m_end; Fill is where the source is read,
 * while Read, Peek and Skip consume or show what is buffered.
 */
#include "BufferedInput.h"

#include <string.h>

CBufferedInput::CBufferedInput(CByteSource& source, size_t bufferSize)
    : m_source(source), m_buf(bufferSize < 16 ? 16 : bufferSize) {}

// count must not exceed the buffer size. Bytes already buffered are still served after the end or
// a failure, but the source is not asked again.
bool CBufferedInput::Fill(int count) {
  if (Available() >= count) return true;
  if (m_ended || m_failed) return false;
  // Unread bytes move to the front to make room, which invalidates a pointer handed out by an
  // earlier Peek.
  if (m_pos > 0) {
    memmove(&m_buf[0], &m_buf[m_pos], (size_t)Available());
    m_end -= m_pos;
    m_pos = 0;
  }
  while (Available() < count) {
    int n = m_source.Read(&m_buf[m_end], (int)(m_buf.size() - m_end));
    if (n < 0) {
      m_failed = true;
      return false;
    }
    if (n == 0) {
      m_ended = true;
      return false;
    }
    m_end += (size_t)n;
  }
  return true;
}

int CBufferedInput::Read(void* dst, int count) {
  uint8_t* out = (uint8_t*)dst;
  int done = 0;
  while (done < count) {
    if (Available() == 0 && !Fill(1)) break;
    int n = Available();
    if (n > count - done) n = count - done;
    memcpy(out + done, &m_buf[m_pos], (size_t)n);
    m_pos += (size_t)n;
    done += n;
  }
  return done;
}

int CBufferedInput::Peek(const uint8_t*& bytes, int count) {
  if ((size_t)count > m_buf.size()) count = (int)m_buf.size();
  Fill(count);
  bytes = m_buf.data() + m_pos;
  int n = Available();
  return n < count ? n : count;
}

void CBufferedInput::Skip(int count) {
  if (count > Available()) count = Available();
  m_pos += (size_t)count;
}
