// Writers for the ISO 9660 records of a disc image: the primary volume
// descriptor, directory records, path-table records and the date forms.
#pragma once

#include "ByteCursor.h"
#include "DiscTime.h"

#include <stdint.h>

#include <string>

namespace iso {

const uint32_t kSector = 2048;

struct Volume {
  std::string volumeId;   // d-characters
  std::string publisher;  // a-characters
  std::string preparer;   // a-characters
  uint32_t sectors = 0;
  uint32_t pathTableSize = 0;
  uint32_t pathTableL = 0, pathTableM = 0;
  uint32_t rootExtent = 0, rootLength = 0;
  DiscTime time;
};

void PrimaryDescriptor(ByteWriter& w, const Volume& v);
void Terminator(ByteWriter& w);
// A volume recognition descriptor of the extended area ("BEA01", "NSR02", "TEA01").
void RecognitionDescriptor(ByteWriter& w, const char* id);

// Bytes of a directory record with an identifier of n bytes (always even).
size_t DirRecordLength(size_t n);
// id: the identifier bytes ("\0" for the directory itself, "\1" for its parent).
void DirRecord(ByteWriter& w, const std::string& id, uint32_t extent, uint32_t length, bool directory,
               const DiscTime& t);
size_t PathRecordLength(size_t n);
void PathRecord(ByteWriter& w, bool bigEndian, const std::string& id, uint32_t extent, uint16_t parent);

// The characters the standard allows in a volume identifier (upper-case letters,
// digits, "_"): everything else becomes "_"; cut to max characters.
std::string DCharacters(const std::wstring& text, size_t max);
std::string ACharacters(const std::string& text, size_t max);

// Directory order: by name, then extension, each padded with blanks.
bool IdentifierLess(const std::string& a, const std::string& b);

}  // namespace iso
