// What the preview player's tests share beside the window driver: the clips made for
// them, waiting for the player while this thread keeps dispatching its messages, and how
// many colours the screen shows of a window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace playertest {

// A file of make_player_clips.sh (the folder comes in ORV_PLAYER_CLIPS).
std::wstring Clip(const wchar_t* name);

// Dispatches this thread's messages until done() holds or ms pass; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);


// The number of distinct colours the screen shows inside the window's client area: one
// for a plain background, hundreds for a picture.
int ScreenColours(HWND window);

// Seconds in the player's 100-ns units.
constexpr long long Seconds(double s) { return (long long)(s * 10000000.0); }

}  // namespace playertest
