// An anonymous pipe of runtime-library descriptors. Both ends are made
// non-inheritable; an end meant for a worker is duplicated (the duplicate inherits)
// right before that worker starts, so that a write end lives only in its one writer
// and the reader sees the end of its input as soon as the writer ends.
#pragma once

class CPipeBuilder {
public:
  static constexpr unsigned kBufferBytes = 10240;

  CPipeBuilder() = default;
  ~CPipeBuilder();
  CPipeBuilder(const CPipeBuilder&) = delete;
  CPipeBuilder& operator=(const CPipeBuilder&) = delete;

  bool CreatePipe();

  // An inheritable duplicate of the end, the end itself closed at once; -1 when the
  // end is missing or the duplicate fails.
  int DupReadEnd();
  int DupWriteEnd();
  // The end itself, which the caller then owns (-1 when missing).
  int TakeReadEnd() { return Take(m_read); }
  int TakeWriteEnd() { return Take(m_write); }
  int ReadEnd() const { return m_read; }
  int WriteEnd() const { return m_write; }
  void Close();

  // Closes a descriptor when it is not -1 and sets it to -1.
  static void CloseFd(int& fd);
  // An inheritable duplicate of fd, fd closed; -1 on failure (fd closed all the same).
  static int DupAndClose(int& fd);

private:
  static int Take(int& fd) {
    int out = fd;
    fd = -1;
    return out;
  }
  int m_read = -1;
  int m_write = -1;
};
