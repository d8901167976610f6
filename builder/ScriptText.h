// The pieces that Builder's authoring-script items share: fixed-format lines, the
// video attributes of a domain, the subpicture element of a menu and the time text of
// a chapter.
#pragma once

#include <stdint.h>

#include <string>

class CDVDInfo;
class CDVDMenuInfo;

namespace scripttext {

// The runtime's wide printf (with "%s" for wide strings); formats are literals of the
// script items only, never outside text.
std::wstring Format(const wchar_t* format, ...);

// "ntsc" for videoSystem 1, else "pal".
const wchar_t* TvFormat(const CDVDInfo& info);
// The menus' video element attributes: aspect "4:3" and no extra attribute, or "16:9"
// with widescreen="nopanscan" when the disc is 16:9 (tvType 3).
void MenuVideo(const CDVDInfo& info, const wchar_t*& aspect, const wchar_t*& extra);
// "<subpicture>\n", one "<stream .../>" per button group, "</subpicture>\n".
std::wstring SubpictureTag(const CDVDMenuInfo& menu);
// A play start in whole seconds as "%02d:%02d:%02d" (hours not wrapped); an unset or
// negative start is the clip's beginning.
std::wstring ChapterTime(int64_t start);

}  // namespace scripttext
