/*
 * Copies an MPEG program stream while inserting the packs of menu records once they are due. Run
 * looks at the next start code and passes pack headers and packets to their handlers, which let
 * EmitMenuPacks decide whether a record may go out; that needs a clock from a pack header and the
 * first video PTS. Inserted packs take up clock time, so TakePackScr hands out the references for
 * them and for copied headers alike, keeping them rising. Output is gathered by WriteOutput, and
 * Run flushes the rest at the end.
 */
#include "LorimMux.h"

#include <string.h>

#include "LogLine.h"
#include "MenuPacks.h"
#include "MenuPreparation.h"
#include "SubpictureEncoder.h"

namespace {

const size_t kOutputBuffer = 65536;
const int64_t kDueLead = 13500;  // the packs go out 150 ms before the subpicture starts

}  // namespace

CLorimMux::CLorimMux(CByteSink& out, int streamNumber, LorimBuffers& buffers,
                     std::deque<CcMenuRecordPtr> records)
    : m_out(out), m_substreamId(0x20 + streamNumber), m_buffers(buffers),
      m_records(std::move(records)), m_muxRate(kDefaultMuxRate), m_outBuf(kOutputBuffer) {}

bool CLorimMux::WriteOutput(const void* src, int count) {
  if (m_writeFailed) return false;
  // Counts bytes accepted for the buffer, not those flushed; EmitMenuPacks uses the total to find
  // pack boundaries.
  m_bytesWritten += (uint64_t)count;
  const uint8_t* p = (const uint8_t*)src;
  while (count > 0) {
    size_t room = m_outBuf.size() - m_outUsed;
    size_t n = (size_t)count < room ? (size_t)count : room;
    memcpy(&m_outBuf[m_outUsed], p, n);
    m_outUsed += n;
    p += n;
    count -= (int)n;
    if (m_outUsed == m_outBuf.size() && !Flush()) return false;
  }
  return true;
}

bool CLorimMux::Flush() {
  size_t done = 0;
  while (done < m_outUsed) {
    int n = m_out.Write(&m_outBuf[done], (int)(m_outUsed - done));
    if (n <= 0) {
      LogPrintf(stderr, "Lorim - failed to write to %d, num: %d, err:%d", m_out.Id(),
                (int)(m_outUsed - done), m_out.LastError());
      LogPrintf(stderr, "\n");
      m_writeFailed = true;
      return false;
    }
    done += (size_t)n;
  }
  m_outUsed = 0;
  return true;
}

bool CLorimMux::ReadInput(CBufferedInput& in, void* dst, int count) {
  int n = in.Read(dst, count);
  if (in.Failed()) {
    LogPrintf(stderr, "Lorim - failed to read from %d, num:%d, err:%d\n", in.SourceId(), count - n,
              in.ErrorNumber());
    return false;
  }
  // Input that ends exactly between two reads is normal and stays silent; only a partial piece is
  // logged. The handlers take false as the end of the input, not as a fatal error.
  if (n < count) {
    if (n > 0) LogPrintf(stderr, "Lorim - read %d, requested %d\n", n, count);
    return false;
  }
  return true;
}

int64_t CLorimMux::TakePackScr() {
  // The clock is lifted to the first free slot, never lowered. With m_nextScr at 5000, a current
  // value of 4000 becomes 5000 while 6000 stays.
  if (m_currentScr < m_nextScr) m_currentScr = m_nextScr;
  m_nextScr = m_currentScr + kPackTicks;
  return m_currentScr;
}

StepResult CLorimMux::Start() {
  StepResult r = NextMenuRecord(m_records, m_ptsKnown, m_firstPts, m_current);
  if (r != StepResult::kOk) return r;
  m_bytesWritten = 0;
  m_currentScr = 0;
  m_nextScr = 0;
  m_ptsKnown = false;
  return EmitMenuPacks(false);
}

StepResult CLorimMux::EmitMenuPacks(bool atEnd) {
  // Menu packs may go in only between whole packs, once a clock and the first PTS are known. At
  // the end of the input alignment no longer matters, but the other two conditions still hold.
  if (m_currentScr == 0 || !m_ptsKnown || (!atEnd && m_bytesWritten % kPackSize != 0))
    return StepResult::kOk;
  while (m_current) {
    // Signed 64-bit: a start close to the first PTS gives a negative due time.
    int64_t due = (m_current->start - kDueLead) * 300;
    if (due < 0) due = 0;
    if (due > m_currentScr && !atEnd) return StepResult::kOk;

    // The next record is fetched first, so that each continue below drops only this one and moves
    // on.
    CcMenuRecordPtr rec = std::move(m_current);
    StepResult r = NextMenuRecord(m_records, m_ptsKnown, m_firstPts, m_current);
    if (r != StepResult::kOk) return r;

    int unitSize = 0;
    r = EncodeSubpicture(*rec, m_buffers.unit.data(), unitSize);
    if (r == StepResult::kFatal) return r;
    if (r == StepResult::kDropped) continue;
    // The record is checked whole before anything of it is written.
    uint8_t* pack = m_buffers.pack.data();
    if (!BuildButtonInfoRecord(*rec, m_substreamId, pack + 20)) continue;

    // Going back to the due time lets the packs start there, unless TakePackScr finds that slot
    // already used.
    m_currentScr = due;
    WritePackHeader(pack, TakePackScr(), m_muxRate);
    static const uint8_t kPaddingHead[6] = {0, 0, 1, 0xBE, kButtonInfoPayload >> 8,
                                            kButtonInfoPayload & 0xFF};
    memcpy(pack + kPackHeaderSize, kPaddingHead, 6);
    if (!WriteOutput(pack, kPackSize)) return StepResult::kFatal;

    uint32_t pts = (uint32_t)rec->start;
    int done = 0;
    while (done < unitSize) {
      int64_t scr = TakePackScr();
      done += BuildSubpicturePack(pack, scr, m_muxRate, done == 0, pts, m_substreamId,
                                  m_buffers.unit.data() + done, unitSize - done);
      if (!WriteOutput(pack, kPackSize)) return StepResult::kFatal;
    }
  }
  return StepResult::kOk;
}

StepResult CLorimMux::HandlePackHeader(CBufferedInput& in, bool& stop) {
  uint8_t head[10 + 7];
  in.Skip(4);
  const uint8_t* peek = nullptr;
  // An MPEG-1 pack header is 8 bytes; reading 10 would swallow the next start code.
  int length = in.Peek(peek, 1) == 1 && (peek[0] & 0xF0) == 0x20 ? 8 : 10;
  if (!ReadInput(in, head, length)) {
    stop = true;
    return StepResult::kOk;
  }
  int64_t scr = 0;
  uint32_t muxRate = 0;
  int stuffing = 0;
  if (length == 10 && ParsePackHeader(head, scr, muxRate, stuffing)) {
    // The stuffing bytes stay with their header, so the pack keeps its length.
    if (stuffing > 0 && !ReadInput(in, head + 10, stuffing)) {
      stop = true;
      return StepResult::kOk;
    }
    // The incoming clock decides what is due, and those packs go out before this header and still
    // with the previous mux rate.
    m_currentScr = scr;
    StepResult r = EmitMenuPacks(false);
    if (r != StepResult::kOk) return r;
    // A pack keeps its own clock reference unless that would not rise far enough.
    m_currentScr = scr;
    TakePackScr();
    m_muxRate = muxRate;
  } else {
    // An MPEG-1 or unparsable header is replaced by a newly built one, using the next clock slot
    // and the last known mux rate.
    stuffing = 0;
    m_currentScr = m_nextScr;
    TakePackScr();
  }
  uint8_t out[kPackHeaderSize];
  WritePackHeader(out, m_currentScr, m_muxRate, stuffing);
  if (!WriteOutput(out, kPackHeaderSize)) return StepResult::kFatal;
  if (stuffing > 0 && !WriteOutput(head + 10, stuffing)) return StepResult::kFatal;
  return StepResult::kOk;
}

StepResult CLorimMux::HandlePacket(CBufferedInput& in, uint8_t code, bool& stop) {
  uint8_t head[6] = {0, 0, 1, code};
  in.Skip(4);
  if (!ReadInput(in, head + 4, 2)) {
    stop = true;
    return StepResult::kOk;
  }
  int length = (head[4] << 8) | head[5];
  uint8_t* payload = m_buffers.packet.data();
  // Nothing is written until the payload is whole, so a packet cut off by the end of the input
  // leaves no fragment in the output.
  if (!ReadInput(in, payload, length)) {
    stop = true;
    return StepResult::kOk;
  }
  if (!WriteOutput(head, 6) || !WriteOutput(payload, length)) return StepResult::kFatal;
  uint32_t pts = 0;
  if (code == 0xE0 && !m_ptsKnown && ParseVideoPts(payload, length, pts)) {
    // This record was taken before the PTS was known, so its start is shifted here; NextMenuRecord
    // receives the PTS for later ones.
    if (m_current) m_current->start += pts;
    m_firstPts = pts;
    m_ptsKnown = true;
  }
  return EmitMenuPacks(false);
}

StepResult CLorimMux::Run(CByteSource& input) {
  CBufferedInput in(input);
  for (;;) {
    const uint8_t* p = nullptr;
    int n = in.Peek(p, 4);
    if (n < 4) {
      if (in.Failed())
        LogPrintf(stderr, "Lorim - failed to read from %d, num:%d, err:%d\n", in.SourceId(), 4 - n,
                  in.ErrorNumber());
      else if (n > 0)
        LogPrintf(stderr, "Lorim - read %d, requested %d\n", n, 4);
      break;
    }
    bool stop = false;
    StepResult r = StepResult::kOk;
    uint8_t code = p[3];
    bool startCode = p[0] == 0 && p[1] == 0 && p[2] == 1;
    if (startCode && code == 0xBA) {
      r = HandlePackHeader(in, stop);
    } else if (startCode && code >= 0xBB && code <= 0xEF) {
      r = HandlePacket(in, code, stop);
    } else if (startCode && code == 0xB9) {
      in.Skip(4);
      static const uint8_t kEnd[4] = {0, 0, 1, 0xB9};
      r = WriteOutput(kEnd, 4) ? EmitMenuPacks(false) : StepResult::kFatal;
    } else {
      // Bytes that begin no known start code are copied as they stand up to the next pack.
      bool failed = false;
      bool found = in.CopyUntilPackStart([&](const uint8_t* bytes, int count) {
        if (!failed && !WriteOutput(bytes, count)) failed = true;
      });
      if (failed) return StepResult::kFatal;
      if (!found) {
        if (in.Failed())
          LogPrintf(stderr, "Lorim - failed to read from %d, num:%d, err:%d\n", in.SourceId(), 1,
                    in.ErrorNumber());
        break;
      }
    }
    if (r != StepResult::kOk) return r;
    if (stop) break;
  }
  // Records not yet due are written now rather than lost, before the last flush empties the
  // buffer.
  StepResult r = EmitMenuPacks(true);
  if (r != StepResult::kOk) return r;
  return Flush() ? StepResult::kOk : StepResult::kFatal;
}
