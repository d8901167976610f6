/*
 * Turns values of the disc description into text for the authoring script. No function keeps state
 * between calls; the subpicture and chapter texts are put together through Format, which grows its
 * own buffer.
 */
#include "ScriptText.h"

#include <stdarg.h>
#include <stdio.h>

#include <vector>

#include "DVDInfo.h"
#include "DvdCodes.h"

namespace scripttext {

std::wstring Format(const wchar_t* format, ...) {
  std::vector<wchar_t> buffer(256);
  for (;;) {
    va_list args;
    // A va_list is used up by one call, so every round starts it anew.
    va_start(args, format);
    int n = _vsnwprintf(buffer.data(), buffer.size() - 1, format, args);
    va_end(args);
    // A negative or exactly full count means the text may be cut, so the buffer doubles (256, 512,
    // ...) and the line is formatted again.
    if (n >= 0 && (size_t)n < buffer.size() - 1) return std::wstring(buffer.data(), (size_t)n);
    buffer.resize(buffer.size() * 2);
  }
}

const wchar_t* TvFormat(const CDVDInfo& info) { return info.general.videoSystem == kDvdNtsc ? L"ntsc" : L"pal"; }

void MenuVideo(const CDVDInfo& info, const wchar_t*& aspect, const wchar_t*& extra) {
  if (info.general.tvType == kDvdAspect16x9) {
    aspect = L"16:9";
    extra = L"widescreen=\"nopanscan\"";
  } else {
    aspect = L"4:3";
    extra = L"";
  }
}

std::wstring SubpictureTag(const CDVDMenuInfo& menu) {
  static const wchar_t* const kModes[4] = {L"normal", L"widescreen", L"letterbox", L"panscan"};
  std::wstring text = L"<subpicture>\n";
  int id = 0;
  for (const CDVDButtonGroup& group : menu.groups) {
    const wchar_t* mode = group.mode < 4 ? kModes[group.mode] : kModes[0];
    text += Format(L"<stream id=\"%d\" mode=\"%s\"/>\n", id++, mode);
  }
  text += L"</subpicture>\n";
  return text;
}

std::wstring ChapterTime(int64_t start) {
  // Start is in 100-ns units: 37250000000 gives 3725 seconds, written as 01:02:05.
  int64_t seconds = start > 0 ? start / 10000000 : 0;
  return Format(L"%02d:%02d:%02d", (int)(seconds / 3600), (int)((seconds / 60) % 60), (int)(seconds % 60));
}

}  // namespace scripttext
