// Writers for the descriptors of the UDF 1.02 file system that a DVD-Video disc
// carries beside ISO 9660: each fills one descriptor into a sector buffer through
// a checked cursor; FinishTag then stamps the common tag with checksum and CRC.
#pragma once

#include "ByteCursor.h"
#include "DiscTime.h"

#include <stdint.h>

#include <string>
#include <vector>

namespace udf {

enum Tag : uint16_t {
  kPrimaryVolume = 1,
  kAnchor = 2,
  kImplementationUse = 4,
  kPartition = 5,
  kLogicalVolume = 6,
  kUnallocatedSpace = 7,
  kTerminating = 8,
  kIntegrity = 9,
  kFileSet = 256,
  kFileIdentifier = 257,
  kFileEntry = 261,
};

const uint32_t kBlock = 2048;
const uint16_t kRevision = 0x0102;

// CRC of the descriptor bodies: x^16 + x^12 + x^5 + 1, initial value 0.
uint16_t Crc(const uint8_t* p, size_t n);

// Writes the 16-byte tag at the start of desc: identifier, version 2, checksum,
// serial 0, the CRC over the length - 16 bytes that follow the tag, location.
void FinishTag(uint8_t* desc, size_t length, uint16_t id, uint32_t location);

void Timestamp(ByteWriter& w, const DiscTime& t);
void OstaCharSet(ByteWriter& w);  // OSTA compressed Unicode
// Entity identifier; suffix kind: domain (revision + flags), UDF (revision + OS),
// or implementation (OS class and identifier).
enum class Suffix { kDomain, kUdf, kImplementation, kNone };
void EntityId(ByteWriter& w, const char* id, Suffix suffix);
// A d-string field: compression id, characters, used length in the last byte.
void DString(ByteWriter& w, const std::wstring& text, size_t field);
// d-characters of a file identifier: compression id followed by the characters.
std::vector<uint8_t> DChars(const std::wstring& text);
void ShortAd(ByteWriter& w, uint32_t length, uint32_t block);
void LongAd(ByteWriter& w, uint32_t length, uint32_t block);

const char* const kImplementation = "*StarBurn";

}  // namespace udf
