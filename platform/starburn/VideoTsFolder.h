// The files of a "VIDEO_TS" folder in the order a DVD-Video disc holds them,
// checked to be a DVD-Video structure: a video manager, the title sets it
// announces (each with its information file and title objects), and nothing else.
// The information files are held in memory, so that the title-set sectors of the
// video manager can be rewritten for the disc's layout.
#pragma once

#include <stdint.h>

#include <string>
#include <vector>

class CVideoTsFolder {
public:
  struct File {
    std::string name;        // upper-case name on the disc, "VTS_01_1.VOB"
    std::wstring path;       // where its bytes come from
    uint64_t size = 0;
    int titleSet = 0;        // 0 for the video manager
    bool inMemory = false;   // information files: bytes below are what goes on the disc
    std::vector<uint8_t> bytes;
  };

  // Scans and checks the folder; false with a message in error otherwise.
  bool Scan(const std::wstring& folder, std::wstring& error);

  const std::vector<File>& Files() const { return m_files; }
  int TitleSetCount() const { return m_titleSets; }

  // Rewrites the start sector of every title in the video manager's title table
  // (in VIDEO_TS.IFO and VIDEO_TS.BUP) with vtsSector[n - 1], the sector of title
  // set n's information file counted from VIDEO_TS.IFO. False when the table
  // cannot be read.
  bool PatchTitleSetSectors(const std::vector<uint32_t>& vtsSector, std::wstring& error);

  static const uint32_t kSector = 2048;

private:
  bool LoadInfoFile(File& f, const char* identifier, std::wstring& error);

  std::vector<File> m_files;
  int m_titleSets = 0;
};
