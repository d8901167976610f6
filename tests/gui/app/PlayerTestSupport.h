// What the preview player's tests share: the clips made for them, message pumping while
// something is awaited, and reading back what the screen shows of a window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace playertest {

// A clip of make_player_clips.sh (the folder comes in ORV_PLAYER_CLIPS).
std::wstring Clip(const wchar_t* name);

// Dispatches the thread's messages for ms milliseconds.
void Pump(DWORD ms);
// Dispatches messages until done() holds or ms pass; done()'s last answer.
bool PumpUntil(const std::function<bool()>& done, DWORD ms);
// Runs work on another thread (input a person would give) while this thread keeps
// dispatching messages; returns when the work has ended.
void WhilePumping(const std::function<void()>& work);

// The number of distinct colours the screen shows inside the window's client area.
int ScreenColours(HWND window);

// Seconds as the player's 100-ns units.
constexpr long long Seconds(double s) { return (long long)(s * 10000000.0); }

}  // namespace playertest
