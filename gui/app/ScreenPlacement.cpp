/*
 * Computes window positions from plain sizes and rectangles; only NearestWorkArea asks the system.
 */
#include "ScreenPlacement.h"

#include <algorithm>

POINT CentredFramePosition(SIZE window, SIZE screen, const RECT& workArea) {
  int x = (screen.cx - window.cx) / 2;
  int c = (screen.cy - window.cy) / 2;
  // On a 1920 x 1080 screen a 1280 x 720 frame gets x = 320, c = 180 and y = 90.
  int y = c - c / 2;
  // The maximum is applied last, so the left edge wins when the frame is wider than the area.
  x = std::max(int(workArea.left), std::min(x, int(workArea.right - window.cx)));
  y = std::max(int(workArea.top), std::min(y, int(workArea.bottom - window.cy)));
  return {x, y};
}

int KeepInsideAcross(int x, const RECT& workArea) {
  return std::max(int(workArea.left), std::min(x, int(workArea.right - 1)));
}

RECT NearestWorkArea(POINT point) {
  MONITORINFO info = {sizeof(info)};
  HMONITOR monitor = MonitorFromPoint(point, MONITOR_DEFAULTTONEAREST);
  if (monitor && GetMonitorInfoW(monitor, &info)) return info.rcWork;
  // Without monitor information the primary screen's work area serves, or its full size if that
  // query fails too.
  RECT work = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  SystemParametersInfoW(SPI_GETWORKAREA, 0, &work, 0);
  return work;
}
