/*
 * Appends at m_length and reads from m_readPos, so both ends move independently over one buffer.
 */
#include "MemStream.h"

#include <stdio.h>
#include <stdlib.h>
#include <string.h>

CMemStream::~CMemStream() { free(m_buffer); }

size_t CMemStream::Read(void* buffer, size_t n) {
  size_t left = m_length - m_readPos;
  if (n > left) n = left;
  if (n == 0) return 0;
  memcpy(buffer, m_buffer + m_readPos, n);
  m_readPos += n;
  return n;
}

size_t CMemStream::Write(const void* bytes, size_t n) {
  if (n == 0) return 0;
  if (m_capacity - m_length < n) {
    // Growth is the larger of the request and 4096: with capacity 4096 and length 10, writing 5000
    // bytes makes the capacity 9096.
    size_t grow = n > kGrowStep ? n : kGrowStep;
    uint8_t* bigger = (uint8_t*)realloc(m_buffer, m_capacity + grow);
    if (!bigger) {
      printf("No enough memory\n");
      fflush(stdout);
      exit(1);
    }
    m_buffer = bigger;
    m_capacity += grow;
  }
  memcpy(m_buffer + m_length, bytes, n);
  m_length += n;
  return n;
}
