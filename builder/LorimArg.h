// One descriptor handed to a Lorim process (-1: none). GetStream gives it away; a
// descriptor never handed over is closed with the argument. The CC-stream argument
// makes its descriptor only when asked (it starts its writer thread then).
#pragma once

class LorimArg {
public:
  explicit LorimArg(int fd = -1) : m_fd(fd) {}
  virtual ~LorimArg();
  LorimArg(const LorimArg&) = delete;
  LorimArg& operator=(const LorimArg&) = delete;

  virtual int GetStream();

protected:
  int m_fd;
};
