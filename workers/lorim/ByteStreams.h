// The byte channels Lorim works over: a source it reads from and a sink it writes to.
// The program uses runtime-library descriptors (pipes inherited from Builder); the tests
// use memory. Only these interfaces are seen by the reader, the preparation and the
// multiplexer, so the whole chain can be exercised without processes.
#pragma once

#include <stdint.h>

#include <string>

class CByteSource {
 public:
  virtual ~CByteSource() = default;
  // Up to count bytes into dst: the number read, 0 at the end of the data, -1 on an
  // error (LastError() then holds the runtime-library error number).
  virtual int Read(void* dst, int count) = 0;
  virtual int LastError() const = 0;
  // The number shown in log lines (the descriptor).
  virtual int Id() const = 0;
};

class CByteSink {
 public:
  virtual ~CByteSink() = default;
  // Up to count bytes from src: the number written (at least 1), or -1 on an error.
  virtual int Write(const void* src, int count) = 0;
  virtual int LastError() const = 0;
  virtual int Id() const = 0;
};

// A runtime-library descriptor, read with _read.
class CFdSource : public CByteSource {
 public:
  explicit CFdSource(int fd) : m_fd(fd) {}
  int Read(void* dst, int count) override;
  int LastError() const override { return m_error; }
  int Id() const override { return m_fd; }

 private:
  int m_fd;
  int m_error = 0;
};

// A runtime-library descriptor, written with _write.
class CFdSink : public CByteSink {
 public:
  explicit CFdSink(int fd) : m_fd(fd) {}
  int Write(const void* src, int count) override;
  int LastError() const override { return m_error; }
  int Id() const override { return m_fd; }

 private:
  int m_fd;
  int m_error = 0;
};

// Bytes held in memory; a chunk limit makes it hand them out in small pieces as a
// pipe does, and a failure position makes it report a read error there.
class CMemorySource : public CByteSource {
 public:
  explicit CMemorySource(std::string bytes, int chunk = 1 << 30, int64_t failAt = -1)
      : m_bytes(std::move(bytes)), m_chunk(chunk), m_failAt(failAt) {}
  int Read(void* dst, int count) override;
  int LastError() const override { return m_failAt >= 0 ? 5 : 0; }
  int Id() const override { return 100; }
  int ReadCalls() const { return m_calls; }

 private:
  std::string m_bytes;
  size_t m_pos = 0;
  int m_chunk;
  int64_t m_failAt;
  int m_calls = 0;
};

// Collects everything written; a limit makes writes past it fail.
class CMemorySink : public CByteSink {
 public:
  explicit CMemorySink(int64_t limit = -1) : m_limit(limit) {}
  int Write(const void* src, int count) override;
  int LastError() const override { return 28; }
  int Id() const override { return 101; }
  const std::string& Bytes() const { return m_bytes; }

 private:
  std::string m_bytes;
  int64_t m_limit;
};
