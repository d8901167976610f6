// A growable byte buffer behind a small stream interface: the CC stream is built into
// it whole on the main thread and read out by the writer thread that feeds Lorim.
#pragma once

#include <stddef.h>
#include <stdint.h>

class CMemStream {
public:
  CMemStream() = default;
  virtual ~CMemStream();
  CMemStream(const CMemStream&) = delete;
  CMemStream& operator=(const CMemStream&) = delete;

  // Copies up to n bytes from the read position on; 0 at the end.
  virtual size_t Read(void* buffer, size_t n);
  // Appends n bytes and returns n. Running out of memory ends the whole process with
  // exit code 1: a CC stream cut short would give Lorim a menu it cannot read.
  virtual size_t Write(const void* bytes, size_t n);
  // Neither is offered by a memory stream.
  virtual int64_t Seek(int64_t, int) { return -1; }
  virtual int64_t Length() { return -1; }

  const uint8_t* Data() const { return m_buffer; }
  size_t Size() const { return m_length; }

private:
  static constexpr size_t kGrowStep = 4096;

  uint8_t* m_buffer = nullptr;
  size_t m_capacity = 0;
  size_t m_length = 0;
  size_t m_readPos = 0;
};
