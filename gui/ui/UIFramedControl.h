// The thin frame that the skinned edit and list view draw instead of the system's: a
// non-client area one pixel wide on every side, drawn with a pen of the skin's colour.
#pragma once

#include <windows.h>

// WM_NCCALCSIZE: shrinks the proposed client rectangle by one pixel on every side.
LRESULT UIFrameCalcSize(LPARAM lParam);
// WM_NCPAINT: the frame over the whole window rectangle.
void UIFramePaint(HWND window, HPEN pen);
