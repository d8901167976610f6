// The multiplexer of one Lorim process: copies a program stream pack by pack, keeps the
// copied packs' system clock references rising, learns the menu video's first PTS, and
// inserts the button-information pack and the subpicture packs of its menu record when
// the record comes due.
#pragma once

#include <stdint.h>

#include <deque>
#include <vector>

#include "BufferedInput.h"
#include "ByteStreams.h"
#include "CcMenuRecord.h"
#include "StepResult.h"

// The buffers of a run, allocated once per process.
struct LorimBuffers {
  std::vector<uint8_t> unit;    // one subpicture unit
  std::vector<uint8_t> packet;  // one copied packet's payload
  std::vector<uint8_t> pack;    // one pack being built
};

class CLorimMux {
 public:
  CLorimMux(CByteSink& out, int streamNumber, LorimBuffers& buffers,
            std::deque<CcMenuRecordPtr> records);

  // Takes the first usable record and gives it its first chance to go out.
  StepResult Start();
  // The copy loop over the whole input, the final emission and the last flush.
  StepResult Run(CByteSource& input);

  // Writes the record's packs when it is due (or whatever its time, with atEnd).
  StepResult EmitMenuPacks(bool atEnd);

  uint64_t BytesWritten() const { return m_bytesWritten; }
  bool HasPendingRecord() const { return m_current != nullptr; }

 private:
  StepResult HandlePackHeader(CBufferedInput& in, bool& stop);
  StepResult HandlePacket(CBufferedInput& in, uint8_t code, bool& stop);
  // Reads count bytes of the input; false (logged) when they do not all arrive.
  bool ReadInput(CBufferedInput& in, void* dst, int count);

  // Every byte goes through here: counted, gathered, written in large pieces.
  bool WriteOutput(const void* src, int count);
  bool Flush();
  // Raises the current SCR to the next one and advances the next one by a pack.
  int64_t TakePackScr();

  CByteSink& m_out;
  int m_substreamId;
  LorimBuffers& m_buffers;
  std::deque<CcMenuRecordPtr> m_records;
  CcMenuRecordPtr m_current;
  uint32_t m_muxRate;
  int64_t m_currentScr = 0;
  int64_t m_nextScr = 0;
  bool m_ptsKnown = false;
  uint32_t m_firstPts = 0;
  uint64_t m_bytesWritten = 0;
  std::vector<uint8_t> m_outBuf;
  size_t m_outUsed = 0;
  bool m_writeFailed = false;
};
