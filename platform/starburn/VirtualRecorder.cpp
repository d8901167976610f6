/*
 * Simulates an optical recorder on top of an image file: each operation checks its preconditions,
 * works on that file and returns an SdkResult. Most state is a private copy of the settings, so
 * speeds and underrun protection belong to one object, while objects given the same image path
 * share the disc. The size of the image file decides how much counts as recorded, and the table of
 * contents, the track record and the write checks build on it. Methods here do not take the lock
 * themselves; the caller brackets them with Lock and Unlock. The cancel flag is never cleared, so
 * a cancelled object stays cancelled.
 */
#include "VirtualRecorder.h"

#include "ByteCursor.h"
#include "DiscImage.h"
#include "DiscImageReader.h"
#include "FileHandle.h"

#include <stdio.h>
#include <string.h>

#include <algorithm>
#include <vector>

namespace {

const uint32_t kBlock = 2048;
const size_t kChunk = 1 << 20;

// Types in this group can be written only while UsedBlocks is 0. A type that none of the three
// groups lists is treated as writable without that check, yet Blank refuses it.
bool WriteOnce(unsigned long t) {
  switch (t) {
    case STARBURN_DISC_CDR: case STARBURN_DISC_DDCDR: case STARBURN_DISC_DVDR: case STARBURN_DISC_DVDPLUSR:
    case STARBURN_DISC_DVDPLUSR_DL: case STARBURN_DISC_DVDR_DL: case STARBURN_DISC_BDR: case STARBURN_DISC_HDDVD_R:
      return true;
  }
  return false;
}

bool Erasable(unsigned long t) {
  switch (t) {
    case STARBURN_DISC_CDRW: case STARBURN_DISC_DDCDRW: case STARBURN_DISC_DVDRW_RO: case STARBURN_DISC_DVDRW_SR:
    case STARBURN_DISC_DVDPLUSRW: case STARBURN_DISC_BDRE: case STARBURN_DISC_HDDVD_RW:
      return true;
  }
  return false;
}

// Discs of this group offer no write mode and no valid track record, and TrackAtOnce refuses them.
bool Pressed(unsigned long t) {
  switch (t) {
    case STARBURN_DISC_CDROM: case STARBURN_DISC_DDCDROM: case STARBURN_DISC_DVDROM: case STARBURN_DISC_BDROM:
    case STARBURN_DISC_HDDVD_ROM:
      return true;
  }
  return false;
}

// A range test: it relies on the DVD constants being numbered without a gap for other media
// between these two.
bool IsDvd(unsigned long t) { return t >= STARBURN_DISC_DVDROM && t <= STARBURN_DISC_DVDPLUSRW; }

std::string Drive(char letter) { return std::string(1, letter) + ":"; }

}  // namespace

CVirtualRecorder::CVirtualRecorder(const CRecorderSettings& settings, STARBURN_CALLBACK callback, void* context,
                                   bool readOnly)
    : m_settings(settings), m_callback(callback), m_context(context), m_readOnly(readOnly) {
  InitializeCriticalSection(&m_lock);
  // Speeds must be sorted from slowest to fastest: the last entry is taken as the maximum here and
  // in GetSpeeds, and SetSpeeds relies on the same order.
  m_writeSpeed = m_settings.speeds.empty() ? 0 : m_settings.speeds.back();
  m_bupEnabled = m_settings.bupEnabled;
}

CVirtualRecorder::~CVirtualRecorder() {
  m_mark = 0;
  DeleteCriticalSection(&m_lock);
}

// The order matters: an earlier cancel wins over the delay, and a cancel during the delay wins
// over the injected failure. The call number indexes both settings arrays, so it must be in their
// range.
SdkResult CVirtualRecorder::Enter(unsigned call) const {
  if (m_cancel) return Cancelled();
  if (m_settings.delayMs[call] && !Pause(m_settings.delayMs[call])) return Cancelled();
  if (STARBURN_EXCEPTION e = m_settings.fail[call]) {
    return SdkResult::Device(e, Drive(m_settings.letter) + " injected failure of " + CRecorderSettings::CallName(call),
                             0x04, 0x44, 0x00);
  }
  return SdkResult::Success();
}

SdkResult CVirtualRecorder::Cancelled() const {
  return SdkResult::Fail(STARBURN_EXCEPTION_CANCELLED, Drive(m_settings.letter) + " operation cancelled");
}

SdkResult CVirtualRecorder::NeedDisc() const {
  if (!DiscPresent())
    return SdkResult::Device(STARBURN_EXCEPTION_NOT_READY, Drive(m_settings.letter) + " no disc in the drive", 0x02,
                             0x3A, 0x00);
  return SdkResult::Success();
}

// The read-only check comes first, so such an object gets the parameter error even when the drive
// is empty.
SdkResult CVirtualRecorder::NeedWriteAccess() const {
  if (m_readOnly)
    return SdkResult::Fail(STARBURN_EXCEPTION_INVALID_PARAMETER,
                           Drive(m_settings.letter) + " device object was opened for reading only");
  return NeedDisc();
}

// Without an image file the configured count applies. Otherwise the file size is rounded up to
// whole blocks: 2049 bytes count as 2 blocks, and an empty file gives 0, which means blank.
uint32_t CVirtualRecorder::UsedBlocks() const {
  WIN32_FILE_ATTRIBUTE_DATA a;
  if (!GetFileAttributesExW(m_settings.image.c_str(), GetFileExInfoStandard, &a)) return m_settings.usedBlocks;
  uint64_t size = (uint64_t(a.nFileSizeHigh) << 32) | a.nFileSizeLow;
  return uint32_t((size + kBlock - 1) / kBlock);
}

// Runs on the thread of the operation. The callers pass addresses of their local variables, so the
// callback must not keep the pointers after it returns.
void CVirtualRecorder::Notify(unsigned long code, void* a, void* b) const {
  if (m_callback) m_callback(code, m_context, a, b);
}

bool CVirtualRecorder::Pause(unsigned long ms) const {
  DWORD start = GetTickCount();
  // Unsigned subtraction keeps the elapsed time right when the tick counter wraps around.
  while (GetTickCount() - start < ms) {
    if (m_cancel) return false;
    // Should the time run out between the two clock readings, this wraps to a huge value, and the
    // cap below still limits the sleep to 10 ms.
    DWORD left = ms - (GetTickCount() - start);
    Sleep(left < 10 ? left : 10);
  }
  return !m_cancel;
}

// The log is opened and closed for each line and shared for reading and writing, so others can
// have it open meanwhile. A log that cannot be opened does not fail the operation.
void CVirtualRecorder::Journal(const std::string& line) const {
  CFileHandle h(CreateFileW((m_settings.image + L".log").c_str(), FILE_APPEND_DATA, FILE_SHARE_READ | FILE_SHARE_WRITE,
                            nullptr, OPEN_ALWAYS, 0, nullptr));
  if (!h.Valid()) return;
  std::string l = line + "\n";
  DWORD w = 0;
  WriteFile(h.Get(), l.data(), DWORD(l.size()), &w, nullptr);
}

// Each buffer must have room for STARBURN_DEVICE_TEXT_SIZE characters; longer texts are cut to fit
// and still end with a null character.
SdkResult CVirtualRecorder::DeviceInformation(char* vendor, char* product, char* revision) const {
  lstrcpynA(vendor, m_settings.vendor.c_str(), STARBURN_DEVICE_TEXT_SIZE);
  lstrcpynA(product, m_settings.product.c_str(), STARBURN_DEVICE_TEXT_SIZE);
  lstrcpynA(revision, m_settings.revision.c_str(), STARBURN_DEVICE_TEXT_SIZE);
  return SdkResult::Success();
}

// Describes the recorded part as a single track from block 0. With 100 used blocks the end field
// holds 100, one past the last recorded block.
SdkResult CVirtualRecorder::Toc(uint8_t* record) const {
  SdkResult r = NeedDisc();
  if (!r.Ok()) return r;
  memset(record, 0, STARBURN_TOC_RECORD_SIZE);
  uint32_t used = UsedBlocks();
  if (used == 0) return r;  // a blank disc has no tracks
  ByteWriter w(record, STARBURN_TOC_RECORD_SIZE);
  w.Seek(STARBURN_TOC_TRACK_COUNT_OFFSET);
  w.U8(1);
  w.Seek(STARBURN_TOC_FIRST_ENTRY_OFFSET + STARBURN_TOC_ENTRY_START_OFFSET);
  w.LE32(0);
  w.Seek(STARBURN_TOC_FIRST_ENTRY_OFFSET + STARBURN_TOC_ENTRY_END_OFFSET);
  w.LE32(used);
  w.Seek(STARBURN_TOC_FIRST_ENTRY_OFFSET + STARBURN_TOC_ENTRY_BLOCK_SIZE_OFFSET);
  w.LE32(kBlock);
  return r;
}

SdkResult CVirtualRecorder::Track(uint8_t* record) const {
  SdkResult r = NeedDisc();
  if (!r.Ok()) return r;
  memset(record, 0, STARBURN_TRACK_RECORD_SIZE);
  if (Pressed(m_settings.discType)) return r;  // no writable track: the counts are not valid
  // The image file can be larger than the configured disc. Without this limit the subtraction for
  // the free blocks would wrap: with capacity 1000 and 1200 used, the record says 1000 used and 0
  // free.
  uint32_t used = std::min(UsedBlocks(), Capacity());
  ByteWriter w(record, STARBURN_TRACK_RECORD_SIZE);
  w.Seek(STARBURN_TRACK_VALID_OFFSET);
  w.U8(1);
  w.Seek(STARBURN_TRACK_USED_BLOCKS_OFFSET);
  w.LE32(used);
  w.LE32(Capacity() - used);
  return r;
}

// Without a disc the four outputs are left untouched, so the caller must look at the result first.
SdkResult CVirtualRecorder::WriteModes(uint8_t* tao, uint8_t* sao, uint8_t* daoPQ, uint8_t* daoRaw) const {
  SdkResult r = NeedDisc();
  if (!r.Ok()) return r;
  bool writable = !Pressed(m_settings.discType);
  *tao = writable && m_settings.tao;
  *sao = writable && m_settings.sao;
  *daoPQ = writable && m_settings.daoPQ;
  *daoRaw = writable && m_settings.daoRaw;
  return r;
}

SdkResult CVirtualRecorder::SetSpeeds(unsigned long read, unsigned long write) {
  if (m_settings.speeds.empty())
    return SdkResult::Device(STARBURN_EXCEPTION_NOT_SUPPORTED, Drive(m_settings.letter) + " cannot set speeds", 0x05,
                             0x24, 0x00);
  // The recorder grants the fastest of its speeds that does not exceed the
  // request, or its slowest one.
  unsigned long granted = m_settings.speeds.front();
  // With speeds 1385, 2770 and 5540, a request for 4000 ends at 2770, and a request for 1000 keeps
  // the slowest, 1385.
  for (unsigned long s : m_settings.speeds)
    if (s <= write) granted = s;
  m_writeSpeed = granted;
  // Kept as requested; GetSpeeds applies the upper limit when it reports the value.
  m_readSpeed = read;
  return SdkResult::Success();
}

SdkResult CVirtualRecorder::GetSpeeds(unsigned long* maxRead, unsigned long* read, unsigned long* write,
                                      unsigned long* maxWrite) const {
  *maxRead = 22160;
  *read = m_readSpeed > 22160 ? 22160 : m_readSpeed;
  *write = m_writeSpeed;
  *maxWrite = m_settings.speeds.empty() ? 0 : m_settings.speeds.back();
  return SdkResult::Success();
}

SdkResult CVirtualRecorder::TestUnitReady() const { return NeedDisc(); }

// Only the log shows an eject: the disc stays present for later calls.
SdkResult CVirtualRecorder::Eject() {
  Journal("eject");
  return SdkResult::Success();
}

SdkResult CVirtualRecorder::SendOPC() {
  SdkResult r = NeedWriteAccess();
  if (r.Ok()) Journal("opc");
  return r;
}

SdkResult CVirtualRecorder::CloseSession() {
  SdkResult r = NeedWriteAccess();
  if (r.Ok()) Journal("close session");
  return r;
}

// Protection that the settings enable but do not support is reported as disabled.
SdkResult CVirtualRecorder::GetBup(uint8_t* enabled, uint8_t* supported) const {
  *supported = m_settings.bupSupported;
  *enabled = m_settings.bupSupported && m_bupEnabled;
  return SdkResult::Success();
}

SdkResult CVirtualRecorder::SetBup(bool enable) {
  if (!m_settings.bupSupported)
    return SdkResult::Device(STARBURN_EXCEPTION_NOT_SUPPORTED,
                             Drive(m_settings.letter) + " no buffer-underrun protection", 0x05, 0x24, 0x00);
  m_bupEnabled = enable;
  return SdkResult::Success();
}

// Quick and full blanking differ only in the log line; both wait eraseMs and empty the image.
SdkResult CVirtualRecorder::Blank(bool quick) {
  SdkResult r = NeedWriteAccess();
  if (!r.Ok()) return r;
  if (!Erasable(m_settings.discType))
    return SdkResult::Device(STARBURN_EXCEPTION_MEDIUM, Drive(m_settings.letter) + " the disc cannot be erased",
                             0x05, 0x30, 0x05);
  Journal(quick ? "blank quick" : "blank full");
  // The wait comes before the file is touched, so a cancelled blanking leaves the old contents in
  // place.
  if (!Pause(m_settings.eraseMs)) {
    Journal("blank cancelled");
    return Cancelled();
  }
  // A blank disc is an empty image file.
  CFileHandle h(CreateFileW(m_settings.image.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  if (!h.Valid())
    return SdkResult::Device(STARBURN_EXCEPTION_IO, Drive(m_settings.letter) + " cannot blank the disc image", 0x03,
                             0x0C, 0x00);
  Journal("blank done");
  return r;
}

// Checks run first, then the image is copied chunk by chunk, then zero blocks are appended as
// padding. A test write goes through the same reads, pacing and callbacks but leaves the disc
// image alone.
SdkResult CVirtualRecorder::TrackAtOnce(const CDiscImage& image, bool testWrite, bool padding) {
  SdkResult r = NeedWriteAccess();
  if (!r.Ok()) return r;
  const std::string drive = Drive(m_settings.letter);
  unsigned long type = m_settings.discType;
  if (Pressed(type) || !m_settings.tao)
    return SdkResult::Device(STARBURN_EXCEPTION_MEDIUM, drive + " the disc cannot be written track at once", 0x05,
                             0x30, 0x05);
  // Applies to test writes as well.
  if (WriteOnce(type) && UsedBlocks() > 0)
    return SdkResult::Device(STARBURN_EXCEPTION_MEDIUM, drive + " the write-once disc is not blank", 0x05, 0x21, 0x02);
  uint64_t total = image.SizeInBytes();
  uint32_t imageBlocks = uint32_t(total / kBlock);
  // Only DVDs are padded, up to a minimum size: with paddingBlocks 1000, an image of 400 blocks
  // gets 600 more and one of 1000 or more gets none.
  uint32_t padBlocks = padding && IsDvd(type) && m_settings.paddingBlocks > imageBlocks
                           ? m_settings.paddingBlocks - imageBlocks : 0;
  // The sum is made in 64 bits so it cannot wrap. It is compared with the whole disc, not the free
  // part, because writing replaces the old contents.
  if (uint64_t(imageBlocks) + padBlocks > Capacity())
    return SdkResult::Device(STARBURN_EXCEPTION_NO_SPACE, drive + " the image does not fit on the disc", 0x05, 0x21,
                             0x00);
  if (testWrite && !m_settings.testWrite) {
    Notify(STARBURN_CALLBACK_TEST_WRITE_DISABLED, nullptr, nullptr);
    // The callback may have cancelled the object, and then the cancel is reported instead of the
    // missing feature.
    if (m_cancel) return Cancelled();
    return SdkResult::Device(STARBURN_EXCEPTION_NOT_SUPPORTED, drive + " the recorder cannot test-write", 0x05, 0x24,
                             0x00);
  }

  CFileHandle out;
  // Opening empties the old image, so it must follow all the checks above. After a later cancel or
  // error the part already written remains and counts as used. In a test write the handle stays
  // invalid, which makes both loops skip their writes.
  if (!testWrite) {
    out.Reset(CreateFileW(m_settings.image.c_str(), GENERIC_WRITE, FILE_SHARE_READ, nullptr, CREATE_ALWAYS, 0,
                          nullptr));
    if (!out.Valid())
      return SdkResult::Device(STARBURN_EXCEPTION_IO, drive + " cannot open the disc image for writing", 0x03, 0x0C,
                               0x00);
  }
  char line[96];
  _snprintf(line, sizeof line, "write %I64u bytes%s", total, testWrite ? " (test)" : "");
  // _snprintf leaves out the terminator when the text fills the buffer.
  line[sizeof line - 1] = 0;
  Journal(line);

  // Writing at the speed in force takes its time; a chunk is a tenth of a
  // second of it then, so that a cancel is noticed quickly.
  double bytesPerMs = double(m_writeSpeed);  // 1 KB/s (1000 bytes) is one byte a millisecond
  size_t chunk = kChunk;
  if (m_settings.realTime && bytesPerMs > 0) {
    // Speed 1385 gives 138500 bytes, rounded down to 67 blocks or 137216 bytes. Both limits below
    // are multiples of the block size too, and the padding loop needs whole blocks.
    chunk = size_t(bytesPerMs * 100) / kBlock * kBlock;
    chunk = std::max<size_t>(32 * 1024, std::min(chunk, kChunk));
  }
  std::vector<uint8_t> buf(chunk);
  CDiscImageReader reader(image);
  DWORD start = GetTickCount();
  uint64_t written = 0;
  Notify(STARBURN_CALLBACK_WRITE_BEGIN, nullptr, nullptr);
  for (;;) {
    if (m_cancel) {
      Journal("write cancelled");
      return Cancelled();
    }
    size_t got = 0;
    std::wstring error;
    if (!reader.Read(buf.data(), buf.size(), got, error)) {
      int n = WideCharToMultiByte(CP_ACP, 0, error.c_str(), -1, nullptr, 0, nullptr, nullptr);
      // n includes the terminator, so the string gets one character less.
      std::string text(n > 0 ? n - 1 : 0, '\0');
      if (n > 1) WideCharToMultiByte(CP_ACP, 0, error.c_str(), -1, &text[0], n, nullptr, nullptr);
      return SdkResult::Fail(STARBURN_EXCEPTION_IO, drive + " " + text);
    }
    if (got == 0) break;
    if (out.Valid()) {
      DWORD w = 0;
      if (!WriteFile(out.Get(), buf.data(), DWORD(got), &w, nullptr) || w != got)
        return SdkResult::Device(STARBURN_EXCEPTION_IO, drive + " write error", 0x03, 0x0C, 0x00);
    }
    written += got;
    if (m_settings.realTime && bytesPerMs > 0) {
      // Due time is counted from the start of the write, so delays do not add up: 1385000 bytes at
      // speed 1385 are due after 1000 ms, and if 900 have passed the loop waits 100.
      DWORD due = DWORD(written / bytesPerMs);
      DWORD spent = GetTickCount() - start;
      if (due > spent && !Pause(due - spent)) continue;  // the loop's check reports the cancel
    }
    // The callback gets copies, so changing them cannot disturb the loop.
    uint64_t t = total, n = written;
    Notify(STARBURN_CALLBACK_WRITE_PROGRESS, &t, &n);
  }
  Notify(STARBURN_CALLBACK_WRITE_END, nullptr, nullptr);

  if (padBlocks) {
    uint64_t fileBlocks = 0;
    uint32_t trackBlocks = padBlocks;
    Notify(STARBURN_CALLBACK_PADDING_SIZES, &fileBlocks, &trackBlocks);
    Notify(STARBURN_CALLBACK_PADDING_BEGIN, nullptr, nullptr);
    std::fill(buf.begin(), buf.end(), 0);
    uint32_t left = padBlocks;
    while (left > 0) {
      if (m_cancel) {
        Journal("padding cancelled");
        return Cancelled();
      }
      // A buffer of 1 MiB holds 512 blocks, so 600 padding blocks go out as 512 and then 88.
      // Padding is not slowed to the writing speed.
      uint32_t n = std::min<uint32_t>(left, uint32_t(buf.size() / kBlock));
      if (out.Valid()) {
        DWORD w = 0;
        if (!WriteFile(out.Get(), buf.data(), n * kBlock, &w, nullptr) || w != n * kBlock)
          return SdkResult::Device(STARBURN_EXCEPTION_IO, drive + " write error", 0x03, 0x0C, 0x00);
      }
      left -= n;
      uint32_t remaining = left;
      Notify(STARBURN_CALLBACK_PADDING_PROGRESS, nullptr, &remaining);
    }
    Notify(STARBURN_CALLBACK_PADDING_END, nullptr, nullptr);
  }
  Journal(testWrite ? "write done (test)" : "write done");
  return r;
}
