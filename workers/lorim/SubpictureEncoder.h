// Subpicture encoding: the prepared record's 2-bit image, run-length coded in two fields,
// and the display control sequences that show it from the record's start and hide it at
// its end, as one subpicture unit.
#pragma once

#include <stdint.h>

#include <vector>

#include "CcMenuRecord.h"
#include "StepResult.h"

const int kUnitBufferSize = 54244;
const int kUnitLimit = 53220;   // a unit must stay below it
const int kRowCodeLimit = 180;  // bytes a coded row must stay below

// Writes bits most significant first into the unit buffer; writes past the unit limit are
// dropped (the unit is refused by its size afterwards).
class CBitWriter {
 public:
  explicit CBitWriter(uint8_t* buf) : m_buf(buf) {}
  void Write(unsigned value, int bits);
  void AlignToByte();
  int Position() const { return m_pos; }  // the byte being written (or the next one)
  void PutByte(unsigned v) { Write(v & 0xFF, 8); }
  void Put16(unsigned v) { Write(v & 0xFFFF, 16); }
  // Rewrites a 16-bit big-endian field at a byte position already passed.
  void Patch16(int pos, unsigned v);

 private:
  uint8_t* m_buf;
  int m_pos = 0;
  int m_freeBits = 8;
};

// Codes one row; kFatal (logged) when its code takes kRowCodeLimit bytes or more.
StepResult EncodeRow(CBitWriter& bits, const uint8_t* row, int width);

// Writes the unit into unit (at least kUnitBufferSize bytes) and sets size. kDropped when
// the unit would reach kUnitLimit; kFatal for a row that does not compress.
StepResult EncodeSubpicture(CcMenuRecord& rec, uint8_t* unit, int& size);
