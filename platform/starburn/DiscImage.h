// The disc image of a DVD-Video folder: ISO 9660 and the UDF 1.02 bridge over
// the same file data. Building lays the volume out and renders every file-system
// sector into memory; the file data stay in their files and are streamed from
// there (CDiscImageReader), so an image costs about as much as one copy of the
// folder.
//
// Layout (sectors): 16 ISO primary descriptor, 17 terminator, 18-20 extended
// area (BEA01, NSR02, TEA01), 32 and 48 the main and reserve UDF volume
// descriptor sequences, 64 the integrity sequence, then the ISO path tables and
// directories, 256 the anchor; the UDF partition starts at 257 with the file-set
// descriptor, the directories and the file entries, followed by the files of
// VIDEO_TS in DVD-Video order, each in one run of sectors; the last sector holds
// the second anchor.
#pragma once

#include "DiscTime.h"
#include "VideoTsFolder.h"

#include <stdint.h>

#include <string>
#include <vector>

struct DiscImageOptions {
  std::wstring label;     // volume label (UDF keeps it as given, ISO in d-characters)
  std::string publisher;  // ISO publisher identifier
  std::string preparer;   // ISO data preparer identifier
  DiscTime time;
  bool patch = false;     // rewrite the video manager's title-set sectors
};

class CDiscImage {
public:
  struct Piece {
    const uint8_t* memory = nullptr;  // rendered sectors, or null for a file
    std::wstring path;                // the file streamed into this piece
    uint64_t bytes = 0;               // bytes on the disc (whole sectors)
    uint64_t fileBytes = 0;           // bytes that come from memory or the file
  };
  struct Placed {
    std::string name;  // "VIDEO_TS/VIDEO_TS.IFO"
    uint32_t sector;
    uint64_t size;
  };

  CDiscImage() = default;
  // The pieces point into the image's own buffers: it stays where it was built.
  CDiscImage(const CDiscImage&) = delete;
  CDiscImage& operator=(const CDiscImage&) = delete;

  bool Build(CVideoTsFolder folder, const DiscImageOptions& options, std::wstring& error);

  uint32_t Sectors() const { return m_sectors; }
  uint64_t SizeInBytes() const { return uint64_t(m_sectors) * kSector; }
  const std::vector<Piece>& Pieces() const { return m_pieces; }
  const std::vector<Placed>& Layout() const { return m_layout; }

  static const uint32_t kSector = 2048;

private:
  CVideoTsFolder m_folder;
  std::vector<uint8_t> m_head;  // sectors 0 up to the first file
  std::vector<uint8_t> m_tail;  // the closing anchor
  std::vector<Piece> m_pieces;
  std::vector<Placed> m_layout;
  uint32_t m_sectors = 0;
};
