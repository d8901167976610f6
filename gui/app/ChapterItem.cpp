/*
 * Formats a chapter's start for display, with negative times shown as zero.
 */
#include "ChapterItem.h"

#include <cstdio>
#include <vector>

#include "MenuButton.h"

namespace {

constexpr int64_t kTicksPerSecond = 10000000;

}  // namespace

CChapterItem::CChapterItem(int32_t id, const MediaPosition& at, std::wstring text, bool timeCaption)
    : buttonId(id), position(at), caption(std::move(text)), timeAsCaption(timeCaption) {}

std::wstring CChapterItem::TimeText() const { return FormatPlayTime(Time() < 0 ? 0 : Time()); }

std::wstring CChapterItem::RowText() const {
  const int64_t time = Time() < 0 ? 0 : Time();
  const int64_t seconds = time / kTicksPerSecond;
  // Works on the ticks left after whole seconds: 615000000 ticks give 61 seconds and 5000000 ticks
  // over, so 500 ms and "00:01:01.500".
  const int millis = int(time % kTicksPerSecond * 1000 / kTicksPerSecond);
  std::vector<wchar_t> text(caption.size() + 64);
  _snwprintf(text.data(), text.size() - 1, L"%02d:%02d:%02d.%03d - %s", int(seconds / 3600), int((seconds / 60) % 60),
             int(seconds % 60), millis, caption.c_str());
  // _snwprintf writes no terminator when the text fills its limit, so the last element is kept for
  // one.
  text.back() = 0;
  return text.data();
}
