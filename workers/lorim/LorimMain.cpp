/*
 * Sets up the buffers and descriptors, reads the whole CC stream and then hands the resulting
 * queue to the multiplexer, which copies input to output. The menu record must be complete before
 * copying begins, since its packs are inserted on the way.
 */
#include "LorimMain.h"

#include <fcntl.h>
#include <io.h>
#include <stdlib.h>

#include <new>

#include "ByteStreams.h"
#include "CcStreamReader.h"
#include "LogLine.h"
#include "LorimMux.h"
#include "MenuPacks.h"
#include "SubpictureEncoder.h"

namespace {

// A packet's length field has 16 bits, so its payload of at most 65535 bytes always fits.
const int kPacketBuffer = 65536;

bool Allocate(std::vector<uint8_t>& buf, size_t size, int which) {
  try {
    buf.resize(size);
    return true;
  } catch (const std::bad_alloc&) {
    LogPrintf(stderr, "Lorim - not enough memory (%d)\n", which);
    return false;
  }
}

}  // namespace

int LorimMain(int argc, char** argv) {
  if (argc < 5) return (int)kLorimFatal;
  LorimBuffers buffers;
  if (!Allocate(buffers.unit, kUnitBufferSize, 1)) return (int)kLorimFatal;
  if (!Allocate(buffers.packet, kPacketBuffer, 2)) return (int)kLorimFatal;
  int streamNumber = atoi(argv[1]);
  int inFd = atoi(argv[3]);
  int outFd = atoi(argv[4]);
  // In text mode the runtime would alter line-end bytes and take 0x1A as the end of input, ruining
  // binary data.
  _setmode(inFd, _O_BINARY);
  _setmode(outFd, _O_BINARY);

  std::vector<CcMenuRecordPtr> records;
  if (ReadCcStream(argv[2], records) != 0) {
    LogPrintf(stderr, "Lorim - failed to parse CC stream\n");
    return -1;
  }
  if (!Allocate(buffers.pack, kPackSize, 3)) return (int)kLorimFatal;

  std::deque<CcMenuRecordPtr> queue;
  for (CcMenuRecordPtr& r : records) queue.push_back(std::move(r));
  CFdSink out(outFd);
  CFdSource in(inFd);
  CLorimMux mux(out, streamNumber, buffers, std::move(queue));
  if (mux.Start() != StepResult::kOk) return (int)kLorimFatal;
  if (mux.Run(in) != StepResult::kOk) return (int)kLorimFatal;
  return 0;
}
