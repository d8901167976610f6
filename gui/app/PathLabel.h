// A file path in a label, shortened with an ellipsis in its middle to the label's width
// in the label's font (the clip dialog's path, the menu style dialogs' picture file).
#pragma once

#include <windows.h>

#include <string>

void ShowCompactPath(HWND label, const std::wstring& path);
