// A file path in a label, shortened with an ellipsis in its middle to the label's width
// in the label's font (the clip dialog's path, the menu style dialogs' picture file).
#pragma once

#include <windows.h>

#include <functional>
#include <string>

void ShowCompactPath(HWND label, const std::wstring& path);

// What fit makes of the label's device context (with the label's font selected) and its
// client width: the text to show there. Without a label or a context, fit is not called
// and the result is empty.
std::wstring FitToLabel(HWND label, const std::function<std::wstring(HDC dc, int width)>& fit);
