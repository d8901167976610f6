// Streams a disc image from its first sector to its last: the rendered
// file-system sectors from memory, the file data from their files.
#pragma once

#include "DiscImage.h"
#include "FileHandle.h"

#include <stdint.h>

#include <string>

class CDiscImageReader {
public:
  explicit CDiscImageReader(const CDiscImage& image) : m_image(image) {}

  // Fills up to capacity bytes; got is 0 at the end of the image. False when a
  // file cannot be read or no longer has the size it had when the image was built.
  bool Read(uint8_t* buffer, size_t capacity, size_t& got, std::wstring& error);
  uint64_t Position() const { return m_position; }

private:
  const CDiscImage& m_image;
  size_t m_piece = 0;
  uint64_t m_inPiece = 0;
  uint64_t m_position = 0;
  CFileHandle m_file;
};
