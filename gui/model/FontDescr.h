// The font of a caption: one LOGFONTW (92 bytes), as the project file stores it.
#pragma once

#include <windows.h>

class CFontDescr {
 public:
  CFontDescr() : font_() {}
  void GetLogFont(LOGFONTW& out) const { out = font_; }
  void SetLogFont(const LOGFONTW& font) { font_ = font; }
  const LOGFONTW& LogFont() const { return font_; }

 private:
  LOGFONTW font_;
};
