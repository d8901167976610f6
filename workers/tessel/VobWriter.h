// The VOB files of one domain: packs are numbered in the order they arrive (the domain's
// sectors), gathered in memory and written in blocks; a title domain moves on to the next
// numbered file when one holds 524272 packs, a menu domain refuses to. Packs can be held
// back (a subpicture unit whose colours are rewritten once all of it has arrived).
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

const uint32_t kMaxPacksPerVob = 0x7FFF0;  // keeps every file below 1 GiB

enum ImportMode { kImportTitles = 0, kImportTitleMenus = 1, kImportVmgMenus = 2 };

// "%s_%d.VOB" for title-set domains, the base name itself for the video manager (UTF-8).
std::string VobFileName(const std::string& base, int mode, int number);

class VobWriter {
 public:
  // `maxPacks` is the size at which a file is full (smaller only in tests).
  VobWriter(const std::string& base, int mode, uint32_t maxPacks = kMaxPacksPerVob);
  ~VobWriter();
  VobWriter(const VobWriter&) = delete;
  VobWriter& operator=(const VobWriter&) = delete;

  // Takes a copy of one 2048-byte pack. Returns 0 or the error number it logged.
  int Append(const uint8_t* pack, uint32_t* sector, uint32_t* fileSector, int* fileNumber);
  // The pack with this domain sector while it is still in memory, else null.
  uint8_t* HeldPack(uint32_t sector);
  void Hold() { ++holds_; }
  int Release();
  // Writes out what is pending and closes the file. Returns 0 or the error number.
  int Finish();
  uint32_t packs() const { return nextSector_; }
  uint32_t pendingPacks() const { return (uint32_t)pendingFiles_.size(); }

 private:
  int Flush();
  int OpenFile(int number);
  void CloseFile();

  std::string base_;
  int mode_;
  uint32_t maxPacks_;
  int fd_ = -1;
  int openNumber_ = -1;
  int fileNumber_;
  uint32_t packsInFile_ = 0;
  uint32_t nextSector_ = 0;
  uint32_t firstPendingSector_ = 0;
  std::vector<uint8_t> pending_;
  std::vector<int> pendingFiles_;
  int holds_ = 0;
};
