#include "PathLabel.h"

#include <shlwapi.h>

#include <vector>

void ShowCompactPath(HWND label, const std::wstring& path) {
  if (!label) return;
  RECT client = {};
  GetClientRect(label, &client);
  std::vector<wchar_t> text(path.begin(), path.end());
  text.resize(text.size() + MAX_PATH + 1, 0);
  HDC dc = GetDC(label);
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0));
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  PathCompactPathW(dc, text.data(), UINT(client.right));
  if (old) SelectObject(dc, old);
  ReleaseDC(label, dc);
  SetWindowTextW(label, text.data());
}
