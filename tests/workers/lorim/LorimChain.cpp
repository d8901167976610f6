/*
 * Links count processes with count + 1 pipes, tells a child its descriptors through an item in the
 * shared block, and then moves the data. Writer threads feed the CC streams and the first input
 * while the calling thread drains the last output; the two sides must run at once, because a full
 * pipe blocks its writer. Exit codes are gathered after the output has ended and the writers have
 * been joined.
 */
#include "LorimChain.h"

#include <fcntl.h>
#include <io.h>
#include <process.h>

#include <thread>

#include "LorimShare.h"
#include "SMLayer.h"

namespace lorimtest {

namespace {

const unsigned kPipeBuffer = 10240;

struct Pipe {
  int read = -1, write = -1;
  bool Make() {
    int fds[2];
    // Without _O_NOINHERIT a child could inherit a stray write end, and the reader of that pipe
    // would then wait for an end that does not come.
    if (_pipe(fds, kPipeBuffer, _O_BINARY | _O_NOINHERIT) != 0) return false;
    read = fds[0];
    write = fds[1];
    return true;
  }
  void CloseRead() {
    if (read >= 0) _close(read);
    read = -1;
  }
  void CloseWrite() {
    if (write >= 0) _close(write);
    write = -1;
  }
};

// Takes the bytes by value, so the thread owns its copy, and closes the descriptor itself: that
// close is what the reader sees as the end of the stream.
void WriteAll(int fd, std::string bytes) {
  size_t done = 0;
  while (done < bytes.size()) {
    size_t piece = bytes.size() - done < kPipeBuffer ? bytes.size() - done : kPipeBuffer;
    int n = _write(fd, bytes.data() + done, (unsigned)piece);
    if (n <= 0) break;  // the reader has gone
    done += (size_t)n;
  }
  _close(fd);
}

}  // namespace

ChainResult RunLorimChain(const std::wstring& lorimExe, const std::string& input,
                          const std::vector<std::string>& ccStreams, DWORD timeoutMs) {
  ChainResult result;
  CSMLayer block;
  if (block.Create() != 0) return result;
  wchar_t blockName[CSMLayer::kNameUnits];
  block.GetName(blockName);

  size_t count = ccStreams.size();
  std::vector<Pipe> links(count + 1);  // links[i] feeds process i; links[count] is the end
  for (Pipe& p : links)
    if (!p.Make()) return result;
  std::vector<std::thread> writers;
  std::vector<intptr_t> processes;

  std::wstring quoted = L"\"" + lorimExe + L"\"";
  for (size_t i = 0; i < count; ++i) {
    Pipe cc;
    int ccChild = -1;
    if (!ccStreams[i].empty()) {
      if (!cc.Make()) break;
      ccChild = _dup(cc.read);
      cc.CloseRead();
    }
    int inChild = _dup(links[i].read);
    links[i].CloseRead();
    int outChild = _dup(links[i + 1].write);
    links[i + 1].CloseWrite();

    CLorimShare item;
    wchar_t itemName[32];
    _snwprintf(itemName, 31, L"lorim_1_%d", (int)i);
    itemName[31] = 0;
    item.SetName(itemName);
    item.streamNumber = (int32_t)i;
    item.ccFd = ccChild;
    item.inputFd = inChild;
    item.outputFd = outChild;
    // Must come before the start, since the child looks the item up by the name on its command
    // line.
    block.WriteObject(item);
    const wchar_t* argv[] = {quoted.c_str(), blockName, itemName, nullptr};
    intptr_t h = _wspawnv(_P_NOWAIT, lorimExe.c_str(), argv);
    if (ccChild >= 0) _close(ccChild);
    _close(inChild);
    _close(outChild);
    if (h == -1) {
      cc.CloseWrite();
      break;
    }
    processes.push_back(h);
    if (cc.write >= 0) writers.emplace_back(WriteAll, cc.write, ccStreams[i]);
  }
  result.started = processes.size() == count;
  // Ends meant for processes that did not start: closing them lets the others end.
  for (size_t i = processes.size(); i < count; ++i) {
    links[i].CloseRead();
    links[i + 1].CloseWrite();
  }
  // The first process's input, fed from a thread; the last one's output, read here.
  writers.emplace_back(WriteAll, links[0].write, result.started ? input : std::string());
  // The thread now owns and closes this descriptor; -1 keeps the last loop from closing it again.
  links[0].write = -1;
  char buf[65536];
  for (;;) {
    int n = _read(links[count].read, buf, sizeof(buf));
    if (n <= 0) break;
    result.output.append(buf, (size_t)n);
  }
  links[count].CloseRead();
  for (std::thread& t : writers) t.join();
  for (intptr_t h : processes) {
    // Stays as the reported code when the wait times out and the process is terminated.
    DWORD code = 0xFFFFFFFE;
    if (WaitForSingleObject((HANDLE)h, timeoutMs) == WAIT_OBJECT_0) {
      GetExitCodeProcess((HANDLE)h, &code);
    } else {
      TerminateProcess((HANDLE)h, 0xDEAD);
    }
    CloseHandle((HANDLE)h);
    result.exitCodes.push_back(code);
  }
  for (Pipe& p : links) {
    p.CloseRead();
    p.CloseWrite();
  }
  return result;
}

}  // namespace lorimtest
