/*
 * Keeps a region as rectangle data and makes longer versions of it on request. SetBaseRgn takes
 * over the region and reads its rectangles into base_; GetRng copies them to built_, moves the far
 * edges and creates a region from the result. Both buffers hold a region data header with the
 * rectangles right behind it.
 */
#include "RgnEx.h"

#include <cstring>
#include <new>

#include "Nollex.h"

namespace {

// Grows a buffer to at least n bytes; false when memory runs out.
bool Reserve(std::vector<uint8_t>& buffer, size_t n) {
  try {
    if (buffer.size() < n) buffer.resize(n);
    return true;
  } catch (const std::bad_alloc&) {
    return false;
  }
}

}  // namespace

void CRgnEx::Clear() {
  if (baseRgn_) DeleteObject(baseRgn_);
  if (builtRgn_) DeleteObject(builtRgn_);
  baseRgn_ = builtRgn_ = nullptr;
  // Swapping with an empty vector gives the memory back, which clear() need not do.
  std::vector<uint8_t>().swap(built_);
  std::vector<uint8_t>().swap(base_);
  axis_ = kAxisNone;
}

bool CRgnEx::SetBaseRgn(HRGN region, int axis) {
  Clear();
  baseRgn_ = region;
  axis_ = axis;
  DWORD size = GetRegionData(region, 0, nullptr);
  if (!Reserve(base_, size_t(size) + sizeof(RGNDATAHEADER))) {
    LogMsgW(L"CRgnEx::SetBaseRgn - failed to allocate %d bytes", int(size + sizeof(RGNDATAHEADER)));
    Clear();
    return false;
  }
  DWORD got = size ? GetRegionData(region, DWORD(base_.size()), reinterpret_cast<RGNDATA*>(base_.data())) : 0;
  if (size == 0 || got != size) {
    LogMsgW(L"CRgnEx::SetBaseRgn - failed to get region data, size: %d, dwRet: %d, err: %d", int(base_.size()),
            int(got), int(GetLastError()));
    Clear();
    return false;
  }
  const RGNDATAHEADER& h = reinterpret_cast<const RGNDATA*>(base_.data())->rdh;
  // The count in the header must fit in the bytes received, because GetRng later copies and walks
  // that many rectangles.
  if (h.iType != RDH_RECTANGLES || sizeof(RGNDATAHEADER) + size_t(h.nCount) * sizeof(RECT) > size) {
    LogMsgW(L"CRgnEx::SetBaseRgn - unsupported region elements\n");
    Clear();
    return false;
  }
  return true;
}

HRGN CRgnEx::GetRng(int length, bool detach) {
  if (!baseRgn_) return nullptr;
  const RGNDATA* base = reinterpret_cast<const RGNDATA*>(base_.data());
  DWORD count = base->rdh.nCount;
  DWORD bytes = DWORD(sizeof(RGNDATAHEADER) + count * sizeof(RECT));
  if (length == 0 || length == 1) return detach ? ExtCreateRegion(nullptr, bytes, base) : baseRgn_;

  if (builtRgn_) DeleteObject(builtRgn_);
  builtRgn_ = nullptr;
  // Reserve does not shrink a buffer, so built_ can be longer than this region needs; bytes is the
  // length that counts.
  if (!Reserve(built_, bytes)) {
    LogMsgW(L"CRgnEx::GetRng - failed to allocate %d bytes\n", int(bytes));
    return nullptr;
  }
  std::memcpy(built_.data(), base_.data(), bytes);
  RGNDATA* data = reinterpret_cast<RGNDATA*>(built_.data());
  RECT* rects = reinterpret_cast<RECT*>(data->Buffer);
  if (axis_ == kAxisHorizontal) {
    // The far edge moves and the near one stays: a rectangle from 0 to 10 with length 20 ends at
    // 30. The bounds in the header must grow by the same amount.
    for (DWORD i = 0; i < count; ++i) rects[i].right += length;
    data->rdh.rcBound.right += length;
  } else if (axis_ == kAxisVertical) {
    for (DWORD i = 0; i < count; ++i) rects[i].bottom += length;
    data->rdh.rcBound.bottom += length;
  }
  HRGN region = ExtCreateRegion(nullptr, bytes, data);
  if (detach) return region;
  builtRgn_ = region;
  return region;
}
