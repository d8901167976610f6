/*
 * Copies the pieces of a built disc image, in order, into caller buffers of whatever size. The
 * position within the current piece and its open file persist between calls, so one Read may end
 * mid-piece and the next resumes there.
 */
#include "DiscImageReader.h"

#include <string.h>

#include <algorithm>

bool CDiscImageReader::Read(uint8_t* buffer, size_t capacity, size_t& got, std::wstring& error) {
  got = 0;
  const auto& pieces = m_image.Pieces();
  while (got < capacity && m_piece < pieces.size()) {
    const CDiscImage::Piece& p = pieces[m_piece];
    if (m_inPiece == p.bytes) {
      m_file.Close();
      ++m_piece;
      m_inPiece = 0;
      continue;
    }
    size_t want = size_t(std::min<uint64_t>(capacity - got, p.bytes - m_inPiece));
    // With fileBytes 3000 and bytes 4096, the last 1096 bytes are written as zeros, keeping the
    // next piece on its sector boundary.
    if (m_inPiece >= p.fileBytes) {  // the rest of the last sector
      memset(buffer + got, 0, want);
    } else {
      want = size_t(std::min<uint64_t>(want, p.fileBytes - m_inPiece));
      if (p.memory) {
        memcpy(buffer + got, p.memory + m_inPiece, want);
      } else {
        if (!m_file.Valid()) {
          m_file.Reset(CreateFileW(p.path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING,
                                   FILE_FLAG_SEQUENTIAL_SCAN, nullptr));
          if (!m_file.Valid()) {
            error = L"cannot open '" + p.path + L"'";
            return false;
          }
        }
        DWORD read = 0;
        // A short read means the file ended before its recorded size; continuing would shift all
        // later data.
        if (!ReadFile(m_file.Get(), buffer + got, DWORD(want), &read, nullptr) || read != want) {
          error = L"cannot read '" + p.path + L"' (has it changed?)";
          return false;
        }
      }
    }
    got += want;
    m_inPiece += want;
    m_position += want;
  }
  return true;
}
