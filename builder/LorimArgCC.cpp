/*
 * Turns one button group of a menu into a byte stream and feeds it to another process through a
 * pipe. SetMenuInfo has to run first: it writes a header, three outline images and the button
 * records into a memory buffer, and marks the argument ready only after the last field. GetStream
 * then moves the buffer into a context owned by a new thread and returns the pipe's read end, so
 * one built stream can be given out once. The thread copies the buffer into the pipe in pieces and
 * closes the write end.
 */
#include "LorimArgCC.h"

#include <io.h>
#include <process.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "ByteCursor.h"
#include "CcStreamLayout.h"
#include "DVDInfo.h"
#include "Nollex.h"
#include "PipeBuilder.h"
#include "DvdCodes.h"

namespace {

constexpr size_t kPieceBytes = 10240;

// The stream's little-endian fields (CcStreamLayout.h), appended in order.
class CcWriter {
public:
  explicit CcWriter(CMemStream& stream) : m_stream(stream) {}
  void U8(uint8_t v) { m_stream.Write(&v, 1); }
  void S16(int32_t v) {
    uint8_t b[2];
    ByteWriter(b, 2).LE16((uint32_t)v);
    m_stream.Write(b, 2);
  }
  void U32(uint32_t v) {
    uint8_t b[4];
    ByteWriter(b, 4).LE32(v);
    m_stream.Write(b, 4);
  }
  // A 16-bit length that counts the NUL, then the text and the NUL.
  void String(const std::string& text) {
    // The text "12" becomes length 3 and the bytes 31 32 00, five bytes in all.
    S16((int32_t)text.size() + 1);
    m_stream.Write(text.c_str(), text.size() + 1);
  }
  void Bytes(const uint8_t* bytes, size_t n) { m_stream.Write(bytes, n); }

private:
  // The writer keeps no position of its own, so several writers on one stream append in call
  // order; WriteActionSet relies on this when it makes a temporary one.
  CMemStream& m_stream;
};

std::string Decimal(int32_t value) { return std::to_string(value); }

int Clamp(int v, int low, int high) { return v < low ? low : (v > high ? high : v); }

struct WriterContext {
  std::unique_ptr<CMemStream> stream;
  int writeFd;
};

}  // namespace

LorimArgCC::~LorimArgCC() = default;

void LorimArgCC::DrawFrame(uint8_t* image, int stride, int height, int x0, int y0, int x1, int y1, uint8_t index) {
  const int w = x1 - x0;
  const int h = y1 - y0;
  if (w > 0) {
    // The stride also serves as the image width. With x0 = -5 and x1 = 10 the rows fill columns 0
    // to 9, and the left edge at column -5 is skipped below.
    const int from = Clamp(x0, 0, stride);
    const int to = Clamp(x1, 0, stride);
    for (int row : {y0, y1 - 1})
      if (row >= 0 && row < height && to > from) memset(image + (size_t)row * stride + from, index, to - from);
  }
  if (h > 0) {
    const int from = Clamp(y0, 0, height);
    const int to = Clamp(y1, 0, height);
    for (int column : {x0, x1 - 1})
      if (column >= 0 && column < stride)
        for (int row = from; row < to; ++row) image[(size_t)row * stride + column] = index;
  }
}

void LorimArgCC::WriteActionSet(CMemStream& stream, const CDVDActionList& actions, int32_t ownBid) {
  // Lorim reads exactly one neighbour per direction, so exactly one name is written:
  // the first move-cursor target, or the button itself when the list names none.
  bool written = false;
  // Targets 3 and then 7 write only "3". Other action kinds are logged and leave written false, so
  // a list of them alone ends with the button's own id.
  for (const auto& action : actions) {
    switch (action->GetType()) {
      case DvdActionMoveCursor:
        if (!written) CcWriter(stream).String(Decimal(static_cast<CDVDActionMoveCursor&>(*action).buttonId));
        written = true;
        break;
      case DvdActionPlayClip:
        LogMsgW(L"LorimArgCC::WriteActionSet - PlayClip action isn't implemented\n");
        break;
      case DvdActionShowMenu:
        LogMsgW(L"LorimArgCC::WriteActionSet - ShowMenu action isn't implemented\n");
        break;
      default:
        LogMsgW(L"LorimArgCC::WriteActionSet - unknown action detected\n");
        break;
    }
  }
  if (!written) CcWriter(stream).String(Decimal(ownBid));
}

void LorimArgCC::SetMenuInfo(uint32_t videoSystem, const CDVDMenuInfo& menu, size_t groupIndex) {
  // Cleared first, so that each early return below leaves the argument not ready, even after an
  // earlier successful call.
  m_ready = false;
  m_stream = std::make_unique<CMemStream>();
  // The low three bytes are kept and the top byte is forced to FF: 0x00336699 becomes 0xFF336699.
  const uint32_t colourA = (menu.actColor & 0x00FFFFFF) | 0xFF000000;
  const uint32_t colourB = (menu.hltColor & 0x00FFFFFF) | 0xFF000000;

  int height = 0;
  if (videoSystem == kDvdNtsc || videoSystem == kDvdPal) height = DvdFrameHeight(videoSystem);
  else {
    LogMsgW(L"LorimArgCC::SetMenuInfo - unknown video format, %d\n", (int)videoSystem);
    return;
  }
  if (groupIndex >= menu.groups.size()) {
    LogMsgW(L"LorimArgCC::SetMenuInfo - menu %d has no button group %d\n", (int)menu.mid, (int)groupIndex);
    return;
  }
  const CDVDButtonGroup& group = menu.groups[groupIndex];

  const size_t pixels = (size_t)kFrameWidth * height;
  std::unique_ptr<uint8_t, void (*)(void*)> scratch((uint8_t*)malloc(pixels), free);
  if (!scratch) {
    LogMsgW(L"LorimArgCC::SetMenuInfo - failed to allocate %d bytes of memory.\n", (int)pixels);
    return;
  }

  // Only as many buttons as the one-byte count can tell are drawn and written.
  const size_t count = group.buttons.size() & 0xFF;
  // Rectangles from the description are kept inside the frame, so that the outlines
  // never write outside the image and Lorim gets rectangles it accepts. A page-link
  // button's rectangle (-1 everywhere) becomes empty and draws nothing.
  struct Rect {
    int x0, y0, x1, y1;
  };
  std::vector<Rect> rects;
  for (size_t b = 0; b < count; ++b) {
    const CDVDButtonInfo& button = group.buttons[b];
    Rect r;
    r.x0 = Clamp(button.x0, 0, kFrameWidth);
    r.y0 = Clamp(button.y0, 0, height);
    // The lower bound is the clamped x0, so a reversed rectangle gets width 0, not a negative one:
    // x0 = 100, x1 = 80 gives 100 and 100, while x0 = 700, x1 = 900 gives 700 and 720.
    r.x1 = Clamp(button.x1, r.x0, kFrameWidth);
    r.y1 = Clamp(button.y1, r.y0, height);
    rects.push_back(r);
  }

  CcWriter out(*m_stream);
  out.U8(kCcMarker);
  out.U32(1);           // one menu record
  out.U32(0);           // highlights from the menu's start
  out.U32(kCcOpenEnd);  // to its end
  out.U8(1);            // forced display
  out.U8(0);            // rectangles given, not detected
  out.S16(0);
  out.U8(0);

  for (int k = 0; k < 3; ++k) {
    memset(scratch.get(), 0, pixels);
    for (const Rect& r : rects) {
      DrawFrame(scratch.get(), kFrameWidth, height, r.x0, r.y0, r.x1, r.y1, (uint8_t)(k + 1));
      // The inset second outline makes the border two pixels thick: for (100, 50) to (200, 90) the
      // first call sets rows 50 and 89, the second rows 51 and 88.
      DrawFrame(scratch.get(), kFrameWidth, height, r.x0 + 1, r.y0 + 1, r.x1 - 1, r.y1 - 1, (uint8_t)(k + 1));
    }
    out.String(kCcImageNames[k]);
    out.U8(4);
    out.U32(0);
    out.U32(0);
    out.U32(colourA);
    out.U32(colourB);
    out.S16(kFrameWidth);
    out.S16(height);
    out.Bytes(scratch.get(), pixels);
  }

  out.U8((uint8_t)count);
  for (size_t b = 0; b < count; ++b) {
    const CDVDButtonInfo& button = group.buttons[b];
    out.String(Decimal(button.bid));
    // An automatic button's record ends after this 1; neighbours and rectangle follow only a 0, so
    // the reader has to branch on this byte.
    if (button.navigation.autoAction) {
      out.U8(1);
      continue;
    }
    out.U8(0);
    WriteActionSet(*m_stream, button.navigation.up, button.bid);
    WriteActionSet(*m_stream, button.navigation.down, button.bid);
    WriteActionSet(*m_stream, button.navigation.left, button.bid);
    WriteActionSet(*m_stream, button.navigation.right, button.bid);
    out.S16(rects[b].x0);
    out.S16(rects[b].y0);
    out.S16(rects[b].x1);
    out.S16(rects[b].y1);
  }
  m_ready = true;
}

int LorimArgCC::GetStream() {
  if (!m_ready || !m_stream) {
    LogMsgW(L"LorimArgCC::GetStream - argument isn't ready\n");
    return -1;
  }
  CPipeBuilder pipe;
  if (!pipe.CreatePipe()) return -1;
  int readFd = pipe.DupReadEnd();
  if (readFd == -1) {
    LogMsgW(L"LorimArgCC::GetStream - failed to get read end of pipe\n");
    return -1;  // the pipe closes its write end
  }
  auto context = std::make_unique<WriterContext>();
  context->writeFd = pipe.TakeWriteEnd();
  context->stream = std::move(m_stream);
  m_ready = false;
  // Ownership is given up before the start, as the thread may finish and delete the context before
  // _beginthread returns.
  WriterContext* raw = context.release();
  if (_beginthread(&LorimArgCC::WriterThread, 0, raw) == (uintptr_t)-1L) {
    LogMsgW(L"LorimArgCC::GetStream - failed to create thread\n");
    // No thread owns the context here, so both descriptors and the context are released by hand;
    // writeFd has to be read before the delete.
    CPipeBuilder::CloseFd(raw->writeFd);
    CPipeBuilder::CloseFd(readFd);
    delete raw;
    return -1;
  }
  return readFd;
}

void LorimArgCC::WriterThread(void* param) {
  std::unique_ptr<WriterContext> context(static_cast<WriterContext*>(param));
  std::vector<uint8_t> piece(kPieceBytes);
  size_t n;
  // Each Read moves on whether or not the piece was written, so the loop ends even when every
  // write fails.
  while ((n = context->stream->Read(piece.data(), piece.size())) > 0) {
    size_t done = 0;
    while (done < n) {
      int w = _write(context->writeFd, piece.data() + done, (unsigned)(n - done));
      if (w <= 0) break;  // Lorim has gone: the rest of this piece is dropped
      done += (size_t)w;
    }
  }
  // The reader sees the end of the stream only once the write end is closed.
  CPipeBuilder::CloseFd(context->writeFd);
}

void InitPageLinkButton(int32_t targetMenuId, CDVDButtonInfo& button) {
  CDVDNavigation& nav = button.navigation;
  // The lists are emptied first, so a second call still leaves one action in each. The button's
  // bid must already be set, because the arrows point to it.
  nav.enter.RemoveAll();
  nav.enter.AddShowMenu(targetMenuId, -1);
  for (CDVDActionList* list : {&nav.up, &nav.down, &nav.left, &nav.right}) {
    list->RemoveAll();
    list->AddMoveCursor(button.bid);
  }
  nav.autoAction = true;
}
