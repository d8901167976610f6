#include "AspectRatio.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <cwctype>

#include "DibBitmap.h"

namespace {

// Leading blanks, an optional sign and leading digits, clamped to the 32-bit range; no
// digits give 0.
int64_t ReadNumber(const wchar_t* p, const wchar_t* end) {
  while (p < end && std::iswspace(*p)) ++p;
  bool negative = false;
  if (p < end && (*p == L'-' || *p == L'+')) negative = *p++ == L'-';
  int64_t v = 0;
  for (; p < end && *p >= L'0' && *p <= L'9'; ++p) {
    v = v * 10 + (*p - L'0');
    if (v > INT_MAX) v = INT_MAX;
  }
  return negative ? -v : v;
}

int ClampInt(int64_t v) { return v > INT_MAX ? INT_MAX : (v < INT_MIN ? INT_MIN : (int)v); }

}  // namespace

bool ParseAspectRatio(const wchar_t* text, AspectPair& pair) {
  if (!text) return false;
  const wchar_t* sep = wcschr(text, L':');
  if (!sep) sep = wcschr(text, L'x');
  if (!sep) return false;
  int64_t w = ReadNumber(text, sep);
  int64_t h = ReadNumber(sep + 1, sep + 1 + wcslen(sep + 1));
  // A negative part would turn every shape computed from the pair inside out.
  if (h == 0 || h < 0 || w < 0) return false;
  pair = AspectPair((int32_t)w, (int32_t)h);
  return true;
}

void FitRectToAspect(const AspectPair& aspect, const RECT& box, RECT& out) {
  out = box;
  const int64_t a = aspect.width, b = aspect.height;
  const int64_t W = (int64_t)box.right - box.left, H = (int64_t)box.bottom - box.top;
  if (a <= 0 || b <= 0 || W <= 0 || H <= 0) return;
  const double tolerance = W < 150 ? 0.04 : 0.01;
  if (std::fabs((double)a / b - (double)W / H) <= tolerance) return;
  if (H * a < W * b) {
    // Narrower than the box: bars left and right.
    const int64_t w = H * a / b;
    out.left = ClampInt(box.left + ((W - w) >> 1));
    out.right = ClampInt(std::min<int64_t>(out.left + w, box.right));
  } else {
    const int64_t h = W * b / a;
    out.top = ClampInt(box.top + ((H - h) >> 1));
    out.bottom = ClampInt(std::min<int64_t>(out.top + h, box.bottom));
  }
}

void AdjustSizeToAspect(const AspectPair& aspect, int& width, int& height) {
  const int64_t a = aspect.width, b = aspect.height;
  if (a == b || a <= 0 || b <= 0) return;
  // a / b < width / height, compared without division.
  if (a * height < (int64_t)width * b)
    height = ClampInt(b * width / a);
  else
    width = ClampInt(a * height / b);
}

AspectPair GetPictureAspect(const CDibBitmap* bitmap) {
  return bitmap ? AspectPair(bitmap->AspectX(), bitmap->AspectY()) : AspectPair();
}
