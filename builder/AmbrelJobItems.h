// The three kinds of Ambrel job the jobs build: a menu background (the page picture
// looped over the menu sound), the splash, and a title (a clip fitted into the DVD
// frame). Element 0 is the output, "rpipe:%d" with the inheritable write end that leads
// to the next process; the inputs follow in order.
#pragma once

#include <string>

class CAmbrelJobShare;
class CDVDInfo;
class CDVDMenuInfo;
class CDVDSplash;
class CDVDClipInfo;

namespace ambreljob {

constexpr unsigned kMenuFrames = 300;
constexpr unsigned kSplashFrames = 600;
constexpr unsigned kKindPipe = 3;

std::wstring PipeName(int fd);

// Each fills a job item that holds no element yet; false when an element could not
// be added (no memory).
bool MakeMenuBackground(const CDVDInfo& info, const CDVDMenuInfo& menu, int writeFd, CAmbrelJobShare& job);
bool MakeSplash(const CDVDInfo& info, const CDVDSplash& splash, int writeFd, CAmbrelJobShare& job);
bool MakeTitle(const CDVDInfo& info, const CDVDClipInfo& clip, int writeFd, CAmbrelJobShare& job);

}  // namespace ambreljob
