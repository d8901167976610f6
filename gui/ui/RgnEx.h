// A window region kept as a list of rectangles, so that the region of a skin piece can be
// stretched along the direction in which the piece repeats.
#pragma once

#include <windows.h>

#include <cstdint>
#include <vector>

class CRgnEx {
 public:
  enum Axis { kAxisNone = 0, kAxisVertical = 1, kAxisHorizontal = 2 };

  CRgnEx() = default;
  ~CRgnEx() { Clear(); }
  CRgnEx(const CRgnEx&) = delete;
  CRgnEx& operator=(const CRgnEx&) = delete;

  // Takes the region over (also when it fails; it is then deleted) and reads its
  // rectangles. Only rectangle data is accepted.
  bool SetBaseRgn(HRGN region, int axis);
  // Length 0 or 1: the base region (a copy when detached). Otherwise the base stretched
  // by length along the axis. A detached region belongs to the caller; one that is not
  // stays this object's until the next GetRng, SetBaseRgn or Clear.
  HRGN GetRng(int length, bool detach);
  void Clear();

  bool HasBase() const { return baseRgn_ != nullptr; }
  int Axis() const { return axis_; }

 private:
  std::vector<uint8_t> built_;  // the last stretched region's data
  std::vector<uint8_t> base_;   // the base region's data
  int axis_ = kAxisNone;
  HRGN baseRgn_ = nullptr;
  HRGN builtRgn_ = nullptr;
};
