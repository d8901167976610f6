// Buffered reading of a byte source. Lorim's input is a pipe fed in small pieces; reading
// it through one large buffer keeps the number of read calls independent of the packet
// layout, and lets the resynchronisation scan look for a pack start inside the buffer.
#pragma once

#include <stdint.h>

#include <vector>

#include "ByteStreams.h"

class CBufferedInput {
 public:
  explicit CBufferedInput(CByteSource& source, size_t bufferSize = 65536);

  // Copies up to count bytes into dst and returns how many arrived: fewer than count when
  // the data ended or a read failed (Failed() tells which).
  int Read(void* dst, int count);

  // Makes up to count bytes visible without consuming them; returns how many are visible.
  int Peek(const uint8_t*& bytes, int count);
  void Skip(int count);

  // Hands every byte before the next 00 00 01 BA to the consumer and stops in front of
  // it (true), or hands over everything up to the end of the data (false).
  template <typename Consumer>
  bool CopyUntilPackStart(Consumer&& consume);

  bool Failed() const { return m_failed; }
  int ErrorNumber() const { return m_source.LastError(); }
  int SourceId() const { return m_source.Id(); }

 private:
  // Tries to have at least count bytes buffered; false when the data ended or failed first.
  bool Fill(int count);
  int Available() const { return (int)(m_end - m_pos); }

  CByteSource& m_source;
  std::vector<uint8_t> m_buf;
  size_t m_pos = 0;
  size_t m_end = 0;
  bool m_ended = false;
  bool m_failed = false;
};

template <typename Consumer>
bool CBufferedInput::CopyUntilPackStart(Consumer&& consume) {
  for (;;) {
    if (!Fill(4)) {
      if (Available() > 0) consume(&m_buf[m_pos], Available());
      m_pos = m_end;
      return false;
    }
    const uint8_t* p = &m_buf[m_pos];
    int n = Available();
    int i = 0;
    for (; i + 3 < n; ++i) {
      if (p[i + 3] == 0xBA && p[i + 2] == 0x01 && p[i + 1] == 0 && p[i] == 0) break;
    }
    if (i + 3 < n) {
      if (i > 0) consume(p, i);
      m_pos += (size_t)i;
      return true;
    }
    // Keep the last three bytes: the start code may continue in the next read.
    consume(p, n - 3);
    m_pos += (size_t)(n - 3);
  }
}
