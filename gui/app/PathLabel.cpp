/*
 * Measures text in a label's own font: ShowCompactPath passes its shortening step to FitToLabel,
 * which lends it a prepared context and the client width.
 */
#include "PathLabel.h"

#include <shlwapi.h>

#include <vector>

std::wstring FitToLabel(HWND label, const std::function<std::wstring(HDC dc, int width)>& fit) {
  if (!label) return std::wstring();
  RECT client = {};
  GetClientRect(label, &client);
  HDC dc = GetDC(label);
  if (!dc) return std::wstring();
  HGDIOBJ font = reinterpret_cast<HGDIOBJ>(SendMessageW(label, WM_GETFONT, 0, 0));
  // WM_GETFONT returns null for a label in the system font; the context then keeps its default
  // font.
  HGDIOBJ old = font ? SelectObject(dc, font) : nullptr;
  std::wstring text = fit(dc, int(client.right));
  if (old) SelectObject(dc, old);
  ReleaseDC(label, dc);
  return text;
}

void ShowCompactPath(HWND label, const std::wstring& path) {
  if (!label) return;
  std::wstring shown = FitToLabel(label, [&](HDC dc, int width) {
    std::vector<wchar_t> text(path.begin(), path.end());
    // PathCompactPathW rewrites the buffer in place and expects room for MAX_PATH characters; the
    // zeros also terminate the path.
    text.resize(text.size() + MAX_PATH + 1, 0);
    PathCompactPathW(dc, text.data(), UINT(width));
    return std::wstring(text.data());
  });
  SetWindowTextW(label, shown.c_str());
}
