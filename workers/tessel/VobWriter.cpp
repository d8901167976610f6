/*
 * Buffers a domain's packs in memory and writes them to numbered files in runs that share a file
 * number. Append assigns the sector numbers and queues the pack, and Flush later opens whichever
 * file each run belongs to. While a hold is open, queued packs stay in memory and can be changed
 * through HeldPack. Finish must be called at the end, because the destructor closes the file
 * without writing what is still queued.
 */
#include "VobWriter.h"

#include <errno.h>
#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <string.h>
#include <sys/stat.h>

#include "BackErrors.h"
#include "PsTiming.h"
#include "StreamName.h"

namespace {

const uint32_t kFlushPacks = 16;
// A held subpicture unit is at most 64 KiB; this leaves room for the packs a multiplexer
// may interleave with it and bounds what a stream that never completes a unit can cost.
const uint32_t kMaxHeldPacks = 4096;

}  // namespace

std::string VobFileName(const std::string& base, int mode, int number) {
  if (mode == kImportVmgMenus) return base;
  char name[32];
  _snprintf(name, sizeof name, "_%d.VOB", number);
  return base + name;
}

VobWriter::VobWriter(const std::string& base, int mode, uint32_t maxPacks)
    : base_(base), mode_(mode), maxPacks_(maxPacks), fileNumber_(mode == kImportTitles ? 1 : 0) {
  pending_.reserve(kFlushPacks * kPackSize);
}

VobWriter::~VobWriter() { CloseFile(); }

int VobWriter::Append(const uint8_t* pack, uint32_t* sector, uint32_t* fileSector,
                      int* fileNumber) {
  // Checked before the pack is placed, so a following file is begun only when there is a pack to
  // put in it.
  if (packsInFile_ == maxPacks_) {
    if (mode_ != kImportTitles) {
      ReportError(kErrMenuVobTooLarge, "%s", VobFileName(base_, mode_, fileNumber_).c_str());
      return kErrMenuVobTooLarge;
    }
    ++fileNumber_;
    packsInFile_ = 0;
  }
  // Open holds suspend flushing, so the queue can grow to 4096 packs, or 8 MiB, before this stops
  // it.
  if (pendingFiles_.size() >= kMaxHeldPacks) {
    ReportError(kErrSubpictureHeld, "%u packs", (unsigned)pendingFiles_.size());
    return kErrSubpictureHeld;
  }
  *sector = nextSector_++;
  *fileSector = packsInFile_++;
  *fileNumber = fileNumber_;
  pending_.insert(pending_.end(), pack, pack + kPackSize);
  pendingFiles_.push_back(fileNumber_);
  if (holds_ == 0 && pendingFiles_.size() >= kFlushPacks) return Flush();
  return 0;
}

// The pointer is good only until the next Append or flush, which may move or empty the buffer.
// With the first pending sector at 32, sector 35 lies at byte 3 * 2048 = 6144.
uint8_t* VobWriter::HeldPack(uint32_t sector) {
  if (sector < firstPendingSector_ || sector >= nextSector_) return nullptr;
  return pending_.data() + (size_t)(sector - firstPendingSector_) * kPackSize;
}

int VobWriter::Release() {
  if (holds_ > 0) --holds_;
  if (holds_ == 0 && pendingFiles_.size() >= kFlushPacks) return Flush();
  return 0;
}

int VobWriter::OpenFile(int number) {
  CloseFile();
  std::string name = VobFileName(base_, mode_, number);
  fd_ = _wopen(Utf8ToWide(name).c_str(), _O_WRONLY | _O_CREAT | _O_TRUNC | _O_BINARY,
               _S_IREAD | _S_IWRITE);
  if (fd_ < 0) {
    ReportError(kErrVobCreate, "%s, %s", name.c_str(), strerror(errno));
    return kErrVobCreate;
  }
  openNumber_ = number;
  return 0;
}

void VobWriter::CloseFile() {
  if (fd_ >= 0) _close(fd_);
  fd_ = -1;
  openNumber_ = -1;
}

int VobWriter::Flush() {
  size_t i = 0, count = pendingFiles_.size();
  while (i < count) {
    // The queue may straddle a file change: file numbers 1, 1, 1, 2, 2 give a 6144-byte run for
    // file 1, then 4096 bytes for file 2.
    size_t run = i;
    while (run < count && pendingFiles_[run] == pendingFiles_[i]) ++run;
    if (pendingFiles_[i] != openNumber_)
      if (int err = OpenFile(pendingFiles_[i])) return err;
    const uint8_t* data = pending_.data() + i * kPackSize;
    size_t bytes = (run - i) * kPackSize;
    while (bytes > 0) {
      // _write takes an int-sized count and may accept less than asked, hence the cap and the
      // loop.
      int chunk = bytes > 0x40000000 ? 0x40000000 : (int)bytes;
      int n = _write(fd_, data, chunk);
      if (n <= 0) {
        ReportError(kErrVobWrite, "%s, %s", VobFileName(base_, mode_, openNumber_).c_str(),
                    n < 0 ? strerror(errno) : "short write");
        return kErrVobWrite;
      }
      data += n;
      bytes -= n;
    }
    i = run;
  }
  firstPendingSector_ = nextSector_;
  pending_.clear();
  pendingFiles_.clear();
  return 0;
}

int VobWriter::Finish() {
  holds_ = 0;
  int err = Flush();
  // A failed close is reported too, unless Flush already failed, whose error is kept.
  if (fd_ >= 0 && _close(fd_) != 0 && !err) {
    ReportError(kErrVobWrite, "%s, %s", VobFileName(base_, mode_, openNumber_).c_str(),
                strerror(errno));
    err = kErrVobWrite;
  }
  fd_ = -1;
  openNumber_ = -1;
  return err;
}
